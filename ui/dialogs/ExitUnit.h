#pragma once

#include "Confirmation.h"
#include "ui_ExitUnit.h"

// "Выход из программы", asked when the main window is to be closed. The tune pauses meanwhile.
class Texiter1 : public Confirmation {
    Q_OBJECT

public:
    explicit Texiter1(game::Game& game, QWidget* parent = nullptr);

private:
    void BitBtn1Click() override;
    void yesClick() override;

    Ui::Texiter1 ui;
};

extern Texiter1* exiter1;
