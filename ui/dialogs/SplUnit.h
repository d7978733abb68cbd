#pragma once

#include "ui_SplUnit.h"

#include "Form.h"

#include <QDialog>
#include <QTimer>

namespace game {
class Game;
}

// The splash screen: at start-up it closes by itself or on a click and then starts the first
// game; shown again from the menu it stays until clicked.
class TForm2 : public ui::Form<QDialog> {
    Q_OBJECT

public:
    explicit TForm2(game::Game& game, QWidget* parent = nullptr);

    Ui::TForm2 ui;
    QTimer Timer1;

    void Image1Click();
    void Timer1Timer();

    // Neither Escape nor a window-manager close dismisses the splash: only the picture or the
    // timer do, so that the first game always starts.
    void reject() override {}

signals:
    // The start-up splash has gone: the first game's names are due.
    void startupSplashClosed();

private:
    void closeSplash();

    game::Game& game_;
};

extern TForm2* Form2;
