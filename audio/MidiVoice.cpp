#include "MidiVoice.h"

#include "MidiFile.h"
#include "SoundPlayer.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unistd.h>

namespace audio {

namespace {

constexpr std::array<const char*, 2> kSoundFonts = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

// The synthesiser reports its faults through its log; the last error becomes our error text.
std::string& lastFluidError() {
    static std::string text;
    return text;
}

void logError(int, const char* message, void*) {
    lastFluidError() = message;
}

void quietFluidLog() {
    static const bool once = [] {
        fluid_set_log_function(FLUID_PANIC, &logError, nullptr);
        fluid_set_log_function(FLUID_ERR, &logError, nullptr);
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
        return true;
    }();
    (void)once;
}

std::string fluidError(std::string_view what) {
    std::string text(what);
    if (!lastFluidError().empty()) {
        text += ": " + lastFluidError();
    }
    return text;
}

} // namespace

MidiVoice::MidiVoice(const std::vector<std::uint8_t>& bytes, int rate, Instruments instruments) {
    const MidiInfo info = checkMidi(bytes);
    quietFluidLog();
    lastFluidError().clear();

    const char* font = nullptr;
    for (const char* candidate : kSoundFonts) {
        if (access(candidate, R_OK) == 0) {
            font = candidate;
            break;
        }
    }
    if (font == nullptr && instruments == Instruments::GeneralMidi) {
        throw Error(std::string("no General MIDI sound font (") + kSoundFonts[1] + ")");
    }

    try {
        settings_ = new_fluid_settings();
        if (settings_ == nullptr) {
            throw Error(fluidError("cannot set up the synthesiser"));
        }
        fluid_settings_setnum(settings_, "synth.sample-rate", rate);
        fluid_settings_setnum(settings_, "synth.gain", 0.5);
        fluid_settings_setint(settings_, "synth.polyphony", 96);
        fluid_settings_setint(settings_, "synth.cpu-cores", 1);
        fluid_settings_setstr(settings_, "player.timing-source", "sample");
        synth_ = new_fluid_synth(settings_);
        if (synth_ == nullptr) {
            throw Error(fluidError("cannot start the synthesiser"));
        }
        if (instruments == Instruments::GeneralMidi &&
            fluid_synth_sfload(synth_, font, 1) == FLUID_FAILED) {
            throw Error(fluidError(std::string("cannot load the sound font ") + font));
        }
        player_ = new_fluid_player(synth_);
        if (player_ == nullptr ||
            fluid_player_add_mem(player_, bytes.data(), bytes.size()) != FLUID_OK) {
            throw Error(fluidError("cannot load the MIDI file"));
        }
        // The player parses the file and counts its ticks when it starts.
        if (fluid_player_play(player_) != FLUID_OK) {
            throw Error(fluidError("cannot load the MIDI file"));
        }
        total_ = fluid_player_get_total_ticks(player_);
        fluid_player_stop(player_);
        fluid_player_seek(player_, 0);
        seekPending_ = true;
        if (total_ <= 0) {
            total_ = info.totalTicks;
        }
    } catch (...) {
        release();
        throw;
    }
}

MidiVoice::~MidiVoice() {
    release();
}

void MidiVoice::release() {
    if (player_ != nullptr) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        player_ = nullptr;
    }
    if (synth_ != nullptr) {
        delete_fluid_synth(synth_);
        synth_ = nullptr;
    }
    if (settings_ != nullptr) {
        delete_fluid_settings(settings_);
        settings_ = nullptr;
    }
}

void MidiVoice::render(float* out, int frames) {
    if (!playing_ && fluid_synth_get_active_voice_count(synth_) == 0) {
        return;
    }
    for (int done = 0; done < frames;) {
        const int n = std::min(kChunk, frames - done);
        fluid_synth_write_float(synth_, n, left_.data(), 0, 1, right_.data(), 0, 1);
        float* o = out + done * 2;
        for (int i = 0; i < n; ++i) {
            o[2 * i] += left_[static_cast<std::size_t>(i)];
            o[2 * i + 1] += right_[static_cast<std::size_t>(i)];
        }
        done += n;
    }
    if (playing_) {
        seekPending_ = false;
        // The player's own end comes seconds after the last tick; the tick count is the end.
        if (fluid_player_get_current_tick(player_) >= total_) {
            halt();
        }
    }
}

void MidiVoice::halt() {
    fluid_player_stop(player_);
    fluid_synth_all_notes_off(synth_, -1);
    playing_ = false;
    paused_ = false;
}

void MidiVoice::play() {
    if (position() >= total_) {
        rewind();
    }
    if (!playing_) {
        fluid_player_play(player_);
        playing_ = true;
    }
    paused_ = false;
}

void MidiVoice::stop() {
    halt();
}

void MidiVoice::rewind() {
    halt();
    fluid_player_seek(player_, 0);
    seekPending_ = true;
}

void MidiVoice::togglePause() {
    if (playing_) {
        halt();
        paused_ = true;
    } else if (paused_) {
        play();
    }
}

std::int64_t MidiVoice::position() const {
    if (seekPending_) {
        return 0;
    }
    return std::clamp<std::int64_t>(fluid_player_get_current_tick(player_), 0, total_);
}

} // namespace audio
