#pragma once

#include "ui_ScrTbl.h"

#include "Form.h"

#include <QWidget>

// "Справка: правила подсчета очков": every category with what it wants and what it gives.
class Tscoretable : public ui::Form<QWidget> {
    Q_OBJECT

public:
    explicit Tscoretable(QWidget* parent = nullptr);

protected:
    void FormShow() override;

private:
    Ui::Tscoretable ui;
};

extern Tscoretable* scoretable;
