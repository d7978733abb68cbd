#pragma once

#include "ExitUnit.h"
#include "ui_Ex2Unit.h"

// "Выход из программы", asked from the names and the end-of-game dialogs. It leaves the music
// alone: the tune is already stopped under those dialogs.
class Texiter2 : public ExitQuestion {
    Q_OBJECT

public:
    explicit Texiter2(game::Game& game, QWidget* parent = nullptr);

private:
    Ui::Texiter2 ui;
};

extern Texiter2* exiter2;
