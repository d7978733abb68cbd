#pragma once

#include "ui_Enames.h"

#include "Form.h"

#include <QDialog>

namespace game {
class Game;
}

// "Ввод имен игроков": every game begins here.
class Tenternames : public ui::Form<QDialog> {
    Q_OBJECT

public:
    explicit Tenternames(game::Game& game, QWidget* parent = nullptr);

    // It is left only through "Играть !" or by ending the program: Escape does nothing.
    void reject() override;

signals:
    // The names are in the model: the table shows them.
    void tableChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormShow() override;
    void FormHide() override;

private:
    void Button1Click();
    void BitBtn1Click();
    void BitBtn2Click();

    game::Game& game_;
    Ui::Tenternames ui;
};

extern Tenternames* enternames;
