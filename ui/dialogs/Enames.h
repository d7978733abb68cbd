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
    void CheckBox1Click(bool checked);

    game::Game& game_;
    Ui::Tenternames ui;
    // What player 2's field held before the computer took the place.
    QString typedName2_;
};

extern Tenternames* enternames;
