#include "SoundRouter.h"

SoundRouter::SoundRouter()
    : mplayer_("sound/druck.wav"), putplayer_("sound/Put.wav"), musplayer_("sound/SL.mid"),
      MediaPlayer1_("sound/type.wav") {}

audio::SoundPlayer& SoundRouter::player(game::Sound which) {
    switch (which) {
    case game::Sound::mplayer:
        return mplayer_;
    case game::Sound::putplayer:
        return putplayer_;
    case game::Sound::musplayer:
        return musplayer_;
    case game::Sound::MediaPlayer1:
        return MediaPlayer1_;
    case game::Sound::fanfare:
        break;
    }
    return *fanfare_;
}

void SoundRouter::apply(game::Sound which, game::SoundOp op) {
    audio::SoundPlayer& p = player(which);
    switch (op) {
    case game::SoundOp::play:
        p.play();
        break;
    case game::SoundOp::stop:
        p.stop();
        break;
    case game::SoundOp::rewind:
        p.rewind();
        break;
    case game::SoundOp::togglePause:
        p.togglePause();
        break;
    }
}

bool SoundRouter::musicAtEnd() const {
    return musplayer_.position() == musplayer_.length();
}
