#pragma once

#include "ui_abun.h"

#include "Form.h"

#include <QDialog>

// "О программе".
class Taboutbox1 : public ui::Form<QDialog> {
    Q_OBJECT

public:
    explicit Taboutbox1(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Button1Click();

    Ui::Taboutbox1 ui;
};

extern Taboutbox1* aboutbox1;
