#pragma once

#include "ui_abun.h"

#include <QDialog>

// "О программе".
class Taboutbox1 : public QDialog {
    Q_OBJECT

public:
    explicit Taboutbox1(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Button1Click();

    Ui::Taboutbox1 ui;
    bool placed = false;
};

extern Taboutbox1* aboutbox1;
