#pragma once

#include "ui_Enames.h"

#include <QDialog>

// "Ввод имен игроков": every game begins here.
class Tenternames : public QDialog {
    Q_OBJECT

public:
    explicit Tenternames(QWidget* parent = nullptr);

    // It is left only through "Играть !" or by ending the program: Escape does nothing.
    void reject() override;
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormHide();
    void Button1Click();
    void BitBtn1Click();
    void BitBtn2Click();

    Ui::Tenternames ui;
};

extern Tenternames* enternames;
