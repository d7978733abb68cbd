#pragma once

#include "game/Game.h"

#include <functional>
#include <string>
#include <vector>

// Records what the rules ask of the windows, in order, as short strings.
class RecordingView : public game::View {
public:
    std::vector<std::string> calls;
    int winnerDialogs = 0;
    int announcersShown = 0;
    bool musicEnded = false;
    // Runs inside runWinnerDialog(), as the dialog's buttons would.
    std::function<void()> onWinnerDialog;

    void sound(game::Sound player, game::SoundOp op) override {
        calls.push_back(name(player) + "." + name(op));
    }
    bool musicAtEnd() override { return musicEnded; }
    void dieLanded(int die) override { calls.push_back("land " + std::to_string(die)); }
    void pause(int ms) override { calls.push_back("pause " + std::to_string(ms)); }
    void dieMoved(int) override { ++moves; }
    void prepareAnnouncer(int player) override {
        calls.push_back("prepare " + std::to_string(player));
    }
    void showAnnouncer() override {
        ++announcersShown;
        calls.push_back("announcer");
    }
    void runWinnerDialog() override {
        ++winnerDialogs;
        calls.push_back("winner");
        if (onWinnerDialog) {
            onWinnerDialog();
        }
    }

    int moves = 0;

    std::vector<std::string> take() {
        auto out = std::move(calls);
        calls.clear();
        return out;
    }

    static std::string name(game::Sound p) {
        switch (p) {
        case game::Sound::mplayer:
            return "mplayer";
        case game::Sound::putplayer:
            return "putplayer";
        case game::Sound::musplayer:
            return "musplayer";
        case game::Sound::MediaPlayer1:
            return "MediaPlayer1";
        case game::Sound::fanfare:
            return "fanfare";
        }
        return "?";
    }
    static std::string name(game::SoundOp op) {
        switch (op) {
        case game::SoundOp::play:
            return "play";
        case game::SoundOp::stop:
            return "stop";
        case game::SoundOp::rewind:
            return "rewind";
        case game::SoundOp::togglePause:
            return "togglePause";
        }
        return "?";
    }
};
