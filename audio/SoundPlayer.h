#pragma once

#include "Error.h"

#include <cstdint>
#include <memory>
#include <string>

namespace audio {

class OutputDevice;
class Voice;

// One sound file with its own playback position. Every open player sounds through the one shared
// output device, so any number of them can sound at once. All calls come from one thread, which
// runs a Qt event loop: the output closes there after a silence.
class SoundPlayer {
public:
    // Opens and decodes the file (WAV decoded once here; MIDI loaded for live synthesis) and
    // registers the player with the shared output device, opening that device on first use.
    // Throws audio::Error (missing file, unreadable, not a valid WAV/MIDI, no output device).
    explicit SoundPlayer(const std::string& path);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // At the end, rewinds first; then plays on from the position. Returns at once.
    void play();
    // Stops and keeps the position; the output has taken the change when it returns.
    void stop();
    // Back to the start; a playback in progress stops.
    void rewind();
    // Playing -> paused (waits); paused -> playing (returns at once); otherwise nothing.
    void togglePause();
    // Sample frames for WAV, ticks for MIDI.
    std::int64_t position() const;
    std::int64_t length() const;
    bool playing() const;

private:
    std::shared_ptr<OutputDevice> device_;
    std::unique_ptr<Voice> voice_;
};

} // namespace audio
