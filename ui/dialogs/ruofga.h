#pragma once

#include "ui_ruofga.h"

#include <QWidget>

// "Справка: техника игры": how a turn is played. A reference window beside the game.
class Trulezzz : public QWidget {
    Q_OBJECT

public:
    explicit Trulezzz(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

private:
    Ui::Trulezzz ui;
    bool placed = false;
};

extern Trulezzz* rulezzz;
