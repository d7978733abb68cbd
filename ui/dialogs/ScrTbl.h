#pragma once

#include "ui_ScrTbl.h"

#include <QWidget>

// "Справка: правила подсчета очков": every category with what it wants and what it gives.
class Tscoretable : public QWidget {
    Q_OBJECT

public:
    explicit Tscoretable(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    Ui::Tscoretable ui;
    bool placed = false;
};

extern Tscoretable* scoretable;
