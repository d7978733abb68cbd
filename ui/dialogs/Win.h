#pragma once

#include "ui_Win.h"

#include "Form.h"

#include "audio/SoundPlayer.h"

#include <QDialog>

#include <functional>

namespace game {
class Game;
}

// "Победа !!!": the end of a game, with another game or leaving the program on offer.
class TWinner : public ui::Form<QDialog> {
    Q_OBJECT

public:
    // Opens the fanfare; throws audio::Error when it cannot be opened.
    explicit TWinner(game::Game& game, QWidget* parent = nullptr);

    audio::SoundPlayer& fanfarePlayer() { return musplayer; }

    void done(int result) override;

    // In a network game "&Еще раз" asks the other side first: `ask` runs instead of the reset,
    // and againAgreed() comes once both sides agree. An empty function puts the reset back.
    void setAskFirst(std::function<void()> ask);
    // While the other side is asked, "&Еще раз" waits.
    void setAsking(bool asking);
    // Both sides agreed to another game: the dialog closes and the play-again reset runs, without
    // the names dialog (the names stay).
    void againAgreed();
    // Left only through its two buttons: Escape and the window manager's close do nothing.
    void reject() override;

signals:
    // "&Еще раз" has reset the model: the table shows it and stays disabled under the names.
    void tableChanged();
    void tableEnabled(bool enabled);

protected:
    void FormShow() override;

private:
    void FormClose();
    void BitBtn1Click();
    void BitBtn2Click();

    game::Game& game_;
    std::function<void()> askFirst_;
    audio::SoundPlayer musplayer;
    Ui::TWinner ui;
};

extern TWinner* Winner;
