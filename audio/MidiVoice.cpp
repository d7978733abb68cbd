#include "MidiVoice.h"

#include "Error.h"
#include "MidiFile.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <string_view>
#include <unistd.h>

namespace audio {

namespace {

constexpr std::array<const char*, 2> kSoundFonts = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

// The synthesiser reports its faults through its log, also from the output thread; the last
// error becomes our error text.
std::mutex fluidErrorLock;
std::string fluidErrorText;

void logError(int, const char* message, void*) {
    const std::lock_guard lock(fluidErrorLock);
    fluidErrorText = message;
}

void clearFluidError() {
    const std::lock_guard lock(fluidErrorLock);
    fluidErrorText.clear();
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
    const std::lock_guard lock(fluidErrorLock);
    if (!fluidErrorText.empty()) {
        text += ": " + fluidErrorText;
    }
    return text;
}

// The first sound font that is readable; null when there is none.
const char* findSoundFont() {
    for (const char* candidate : kSoundFonts) {
        if (access(candidate, R_OK) == 0) {
            return candidate;
        }
    }
    return nullptr;
}

} // namespace

MidiVoice::MidiVoice(const std::vector<std::uint8_t>& bytes, int rate, Instruments instruments)
    : bytes_(bytes), rate_(rate), reverbTail_(2 * rate) {
    total_ = checkMidi(bytes_).totalTicks;
    if (instruments == Instruments::None) {
        makeSynth(nullptr);
        return;
    }
    font_ = findSoundFont();
    if (font_ == nullptr) {
        throw Error(std::string("no General MIDI sound font (") + kSoundFonts[1] + ")");
    }
}

MidiVoice::~MidiVoice() {
    if (player_ != nullptr) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
    }
    if (synth_ != nullptr) {
        delete_fluid_synth(synth_);
    }
    if (settings_ != nullptr) {
        delete_fluid_settings(settings_);
    }
}

// Made whole before the output thread may see it. Throws audio::Error.
void MidiVoice::makeSynth(const char* font) {
    quietFluidLog();
    clearFluidError();
    fluid_settings_t* settings = new_fluid_settings();
    if (settings == nullptr) {
        throw Error(fluidError("cannot set up the synthesiser"));
    }
    fluid_settings_setnum(settings, "synth.sample-rate", rate_);
    // The tune sits about 20 dB under full scale, below the effects, and never clips.
    fluid_settings_setnum(settings, "synth.gain", 0.7);
    fluid_settings_setint(settings, "synth.polyphony", 96);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    // Only the instruments the tune picks are read from the sound font, not all of them.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_player_t* player = nullptr;
    try {
        if (synth == nullptr) {
            throw Error(fluidError("cannot start the synthesiser"));
        }
        // A font that is there but damaged leaves the tune silent, as a failed play does.
        if (font != nullptr) {
            fluid_synth_sfload(synth, font, 1);
        }
        player = checkedPlayer(synth);
    } catch (...) {
        if (synth != nullptr) {
            delete_fluid_synth(synth);
        }
        delete_fluid_settings(settings);
        throw;
    }
    settings_ = settings;
    player_ = player;
    synth_ = synth;
}

// The player reads the file only on its first step: take one, silently (nothing may reach the
// reverb either), to know that the synthesiser reads it as we do; with instruments, the tune's
// first programs read their samples there rather than on the output thread. Then a fresh player
// at the start. Throws audio::Error.
fluid_player_t* MidiVoice::checkedPlayer(fluid_synth_t* synth) {
    fluid_player_t* player = newPlayer(synth);
    if (player == nullptr || fluid_player_play(player) != FLUID_OK) {
        if (player != nullptr) {
            delete_fluid_player(player);
        }
        throw Error(fluidError("cannot load the MIDI file"));
    }
    const float gain = fluid_synth_get_gain(synth);
    fluid_synth_set_gain(synth, 0.0f);
    fluid_synth_write_float(synth, kChunk, left_.data(), 0, 1, right_.data(), 0, 1);
    fluid_synth_set_gain(synth, gain);
    const bool loaded = fluid_player_get_status(player) == FLUID_PLAYER_PLAYING;
    const int ticks = fluid_player_get_total_ticks(player);
    fluid_player_stop(player);
    delete_fluid_player(player);
    if (!loaded) {
        throw Error(fluidError("cannot load the MIDI file"));
    }
    if (ticks != total_) {
        throw Error("damaged MIDI file (the synthesiser reads " + std::to_string(ticks) +
                    " ticks, not " + std::to_string(total_) + ")");
    }
    player = newPlayer(synth);
    if (player == nullptr) {
        throw Error(fluidError("cannot load the MIDI file"));
    }
    return player;
}

// A new player at the very start, null when it cannot be made. Seeking an old one back to tick 0
// would skip the notes that start there.
fluid_player_t* MidiVoice::newPlayer(fluid_synth_t* synth) const {
    fluid_synth_all_sounds_off(synth, -1);
    fluid_player_t* player = new_fluid_player(synth);
    if (player == nullptr) {
        return nullptr;
    }
    if (fluid_player_add_mem(player, bytes_.data(), bytes_.size()) != FLUID_OK) {
        delete_fluid_player(player);
        return nullptr;
    }
    return player;
}

void MidiVoice::freshPlayer() {
    if (player_ != nullptr) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        player_ = nullptr;
    }
    if (synth_ != nullptr) {
        player_ = newPlayer(synth_);
    }
}

void MidiVoice::render(float* out, int frames) {
    fluid_synth_t* synth = synth_;
    if (synth == nullptr) {
        return;
    }
    if (!playing_) {
        // Idle costs nothing, once the last notes and then the reverb have died away.
        if (fluid_synth_get_active_voice_count(synth) > 0) {
            tailFrames_ = reverbTail_;
        } else if (tailFrames_ <= 0) {
            return;
        }
        tailFrames_ -= frames;
    }
    for (int done = 0; done < frames;) {
        const int n = std::min(kChunk, frames - done);
        fluid_synth_write_float(synth, n, left_.data(), 0, 1, right_.data(), 0, 1);
        float* o = out + done * 2;
        for (int i = 0; i < n; ++i) {
            o[2 * i] += left_[static_cast<std::size_t>(i)];
            o[2 * i + 1] += right_[static_cast<std::size_t>(i)];
        }
        done += n;
    }
    // The player's own end comes seconds after the last tick; the tick count is the end.
    if (playing_ && position() >= total_) {
        halt();
    }
}

void MidiVoice::halt() {
    if (player_ != nullptr) {
        fluid_player_stop(player_);
    }
    if (synth_ != nullptr) {
        fluid_synth_all_notes_off(synth_, -1);
    }
    playing_ = false;
    paused_ = false;
}

void MidiVoice::prepare() {
    if (font_ == nullptr) {
        return;
    }
    const char* font = font_;
    font_ = nullptr;
    try {
        makeSynth(font);
    } catch (const Error&) {
        // The synthesiser cannot be made, or reads the tune otherwise than our check: the tune
        // stays silent for good, as a failed play does.
    }
}

void MidiVoice::play() {
    if (position() >= total_) {
        rewind();
    }
    if (!playing_ && player_ != nullptr) {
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
    freshPlayer();
}

void MidiVoice::togglePause() {
    if (playing_) {
        halt();
        paused_ = true;
    } else if (paused_) {
        play();
    }
}

bool MidiVoice::sounding() const {
    fluid_synth_t* synth = synth_;
    return synth != nullptr &&
           (playing_ || tailFrames_ > 0 || fluid_synth_get_active_voice_count(synth) > 0);
}

std::int64_t MidiVoice::position() const {
    if (player_ == nullptr) {
        return 0;
    }
    return std::clamp<std::int64_t>(fluid_player_get_current_tick(player_), 0, total_);
}

} // namespace audio
