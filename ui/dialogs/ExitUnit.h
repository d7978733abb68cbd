#pragma once

#include "Confirmation.h"
#include "ui_ExitUnit.h"

#include <QPushButton>

// "Выход из программы": "&Да" ends the program; "&Нет", Escape and the window manager's close go
// back. Two windows ask it, each with its own form.
class ExitQuestion : public Confirmation {
    Q_OBJECT

protected:
    ExitQuestion(game::Game& game, Tune tune, QWidget* parent);

    template <typename Form> void setUp(Form& form) {
        form.setupUi(this);
        setGlyphs(form.BitBtn1, form.yes);
        bind(form.BitBtn1, form.yes, form.Dice6, form.Label1);
    }

private:
    static void setGlyphs(QPushButton* no, QPushButton* yes);
    void BitBtn1Click() override;
    void yesClick() override;
};

// Asked when the main window is to be closed. The tune pauses meanwhile.
class Texiter1 : public ExitQuestion {
    Q_OBJECT

public:
    explicit Texiter1(game::Game& game, QWidget* parent = nullptr);

private:
    Ui::Texiter1 ui;
};

extern Texiter1* exiter1;
