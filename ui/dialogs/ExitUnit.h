#pragma once

#include "ui_ExitUnit.h"

#include <QDialog>

// "Выход из программы", asked when the main window is to be closed.
class Texiter1 : public QDialog {
    Q_OBJECT

public:
    explicit Texiter1(QWidget* parent = nullptr);

    void done(int result) override;
    void reject() override;
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void FormClose();
    void BitBtn1Click();
    void yesClick();

    Ui::Texiter1 ui;
};

extern Texiter1* exiter1;
