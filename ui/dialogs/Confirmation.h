#pragma once

#include "Form.h"

#include <QDialog>

class PictureBox;
class QLabel;
class QPushButton;

namespace game {
class Game;
}

// What the yes/no questions share: always on top without a close box, centred when shown, a die
// face drawn afresh and the focus on "&Нет" at every showing, and Escape or a close request from
// the window manager answering "&Нет". Some pause the tune while they are open.
class Confirmation : public ui::Form<QDialog> {
    Q_OBJECT

public:
    enum class Tune : bool { LeftAlone, Paused };

    void reject() override;
    void done(int result) override;

protected:
    Confirmation(game::Game& game, Tune tune, QWidget* parent);
    // The dialog's own controls, once its form is set up.
    void bind(QPushButton* no, QPushButton* yes, PictureBox* dice, QLabel* question);

    void FormShow() override;
    virtual void BitBtn1Click() = 0;
    virtual void yesClick() = 0;

private:
    game::Game& game_;
    Tune tune_;
    QPushButton* no_ = nullptr;
    PictureBox* dice_ = nullptr;
};
