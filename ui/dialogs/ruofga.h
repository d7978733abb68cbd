#pragma once

#include "ui_ruofga.h"

#include "Form.h"

#include <QWidget>

// "Справка: техника игры": how a turn is played. A reference window beside the game.
class Trulezzz : public ui::Form<QWidget> {
    Q_OBJECT

public:
    explicit Trulezzz(QWidget* parent = nullptr);

private:
    Ui::Trulezzz ui;
};

extern Trulezzz* rulezzz;
