#pragma once

#include "ui_Ex2Unit.h"

#include <QDialog>

// "Выход из программы", asked from the names and the end-of-game dialogs.
class Texiter2 : public QDialog {
    Q_OBJECT

public:
    explicit Texiter2(QWidget* parent = nullptr);

    void reject() override;
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void BitBtn1Click();
    void yesClick();

    Ui::Texiter2 ui;
};

extern Texiter2* exiter2;
