#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsounds {

inline constexpr int kRate = 44100;

using Bytes = std::vector<std::uint8_t>;

// A 16-bit mono PCM WAV file at kRate: a sine of `freq` Hz at `amp` of full scale.
Bytes toneWav(double seconds, double freq, double amp);

// A format 0 MIDI file: one piano note of `ticks` ticks at 120 bpm, 96 ticks a beat.
Bytes shortMidi(std::uint32_t ticks);

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes the bytes into a file of that name and returns its path.
    std::string write(const std::string& name, const Bytes& bytes) const;

private:
    std::filesystem::path path_;
};

Bytes readBytes(const std::filesystem::path& path);

// Runs the thread's event loop, where the output's timer runs, until the condition holds; false if
// it still does not after `limit`.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit);

} // namespace testsounds
