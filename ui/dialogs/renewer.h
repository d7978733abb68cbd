#pragma once

#include "ui_renewer.h"

#include <QDialog>

// "Рестарт": asks whether the game in progress may be abandoned.
class Texiter3 : public QDialog {
    Q_OBJECT

public:
    // The answers exec() gives.
    static constexpr int Yes = 6;
    static constexpr int No = 7;

    explicit Texiter3(QWidget* parent = nullptr);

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

    Ui::Texiter3 ui;
};

extern Texiter3* exiter3;
