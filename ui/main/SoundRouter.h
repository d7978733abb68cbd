#pragma once

#include "audio/SoundPlayer.h"

#include "game/Game.h"

// Carries out the model's sound requests on the players it names: the table's four, opened here,
// and the end-of-game dialog's fanfare, which that dialog owns.
class SoundRouter {
public:
    // Opens the table's players in this order; throws audio::Error at the first that fails.
    SoundRouter();

    audio::SoundPlayer& player(game::Sound which);
    void setFanfare(audio::SoundPlayer& player) { fanfare_ = &player; }

    void apply(game::Sound which, game::SoundOp op);
    // Whether the tune has played to its end.
    bool musicAtEnd() const;

private:
    audio::SoundPlayer mplayer_;
    audio::SoundPlayer putplayer_;
    audio::SoundPlayer musplayer_;
    audio::SoundPlayer MediaPlayer1_;
    audio::SoundPlayer* fanfare_ = nullptr;
};
