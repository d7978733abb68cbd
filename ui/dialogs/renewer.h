#pragma once

#include "Confirmation.h"
#include "ui_renewer.h"

// "Рестарт": asks whether the game in progress may be abandoned. The tune pauses meanwhile.
class Texiter3 : public Confirmation {
    Q_OBJECT

public:
    // The answers exec() gives.
    static constexpr int Yes = 6;
    static constexpr int No = 7;

    explicit Texiter3(game::Game& game, QWidget* parent = nullptr);

private:
    void BitBtn1Click() override;
    void yesClick() override;

    Ui::Texiter3 ui;
};

extern Texiter3* exiter3;
