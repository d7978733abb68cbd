#pragma once

#include "ui_SplUnit.h"

#include <QDialog>
#include <QTimer>

class QKeyEvent;

// The splash screen: at start-up it closes by itself or on a click and then starts the first
// game; shown again from the menu it stays until clicked.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    Ui::TForm2 ui;
    QTimer Timer1;

    void Image1Click();
    void Timer1Timer();

    void setVisible(bool visible) override;
    // Neither Escape nor a window-manager close dismisses the splash: only the picture or the
    // timer do, so that the first game always starts.
    void reject() override {}

private:
    void closeSplash();
};

extern TForm2* Form2;
