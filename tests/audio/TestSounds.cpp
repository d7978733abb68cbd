#include "TestSounds.h"

#include <QCoreApplication>

#include <cmath>
#include <fstream>
#include <numbers>
#include <random>
#include <stdexcept>
#include <thread>

namespace testsounds {

namespace {

void put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
}

void put32le(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void put32be(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift & 0xFF));
    }
}

void tag(Bytes& out, const char* t) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(t[i]));
    }
}

} // namespace

Bytes toneWav(double seconds, double freq, double amp) {
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    Bytes out;
    tag(out, "RIFF");
    put32le(out, 36 + frames * 2);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put32le(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32le(out, kRate);
    put32le(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    tag(out, "data");
    put32le(out, frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double s = amp * std::sin(2 * std::numbers::pi * freq * i / kRate);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767))));
    }
    return out;
}

Bytes shortMidi(std::uint32_t ticks) {
    Bytes track{0x00, 0xC0, 0x00,       // piano
                0x00, 0x90, 60,   100}; // note on, middle C
    // Delta of the note-off as a variable-length number.
    std::vector<std::uint8_t> delta;
    std::uint32_t v = ticks;
    delta.insert(delta.begin(), static_cast<std::uint8_t>(v & 0x7F));
    while ((v >>= 7) != 0) {
        delta.insert(delta.begin(), static_cast<std::uint8_t>((v & 0x7F) | 0x80));
    }
    track.insert(track.end(), delta.begin(), delta.end());
    track.insert(track.end(), {0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00});

    Bytes out;
    tag(out, "MThd");
    put32be(out, 6);
    out.insert(out.end(), {0, 0, 0, 1, 0, 96});
    tag(out, "MTrk");
    put32be(out, static_cast<std::uint32_t>(track.size()));
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

TempDir::TempDir() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("zorviki-audio-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, const Bytes& bytes) const {
    const auto file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file.string();
}

Bytes readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace testsounds
