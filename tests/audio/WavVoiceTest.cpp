// What a WAV voice plays, against SDL's own conversion of the file to float stereo at the
// output's rate: the voice keeps its sound as 16-bit samples in the file's channels.
#include "TestSounds.h"

#include "audio/WavFile.h"
#include "audio/WavVoice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

struct Format {
    const char* name;
    int tag; // 1 PCM, 3 float
    int channels;
    int rate;
    int bits;
    int storedChannels; // what the voice keeps
};

void putLe(testsounds::Bytes& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i) & 0xFF));
    }
}

void putTag(testsounds::Bytes& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// A quarter of a second: a different tone in each channel, loud enough to reach full scale.
testsounds::Bytes wavFile(const Format& f) {
    const int frames = f.rate / 4;
    const int block = f.channels * f.bits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(frames * block);
    testsounds::Bytes out;
    putTag(out, "RIFF");
    putLe(out, 36 + dataBytes, 4);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putLe(out, 16, 4);
    putLe(out, static_cast<std::uint32_t>(f.tag), 2);
    putLe(out, static_cast<std::uint32_t>(f.channels), 2);
    putLe(out, static_cast<std::uint32_t>(f.rate), 4);
    putLe(out, static_cast<std::uint32_t>(f.rate * block), 4);
    putLe(out, static_cast<std::uint32_t>(block), 2);
    putLe(out, static_cast<std::uint32_t>(f.bits), 2);
    putTag(out, "data");
    putLe(out, dataBytes, 4);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < f.channels; ++c) {
            const double v =
                std::sin(2 * std::numbers::pi * (300.0 + 170.0 * c) * i / f.rate) * 1.05;
            const double clipped = std::clamp(v, -1.0, 1.0);
            if (f.tag == 3) {
                const auto x = static_cast<float>(clipped);
                std::uint32_t word = 0;
                std::memcpy(&word, &x, 4);
                putLe(out, word, 4);
            } else if (f.bits == 8) {
                putLe(out, static_cast<std::uint32_t>(std::lround(128 + clipped * 127)), 1);
            } else {
                const double full = std::ldexp(1.0, f.bits - 1) - 1;
                putLe(out, static_cast<std::uint32_t>(std::lround(clipped * full)), f.bits / 8);
            }
        }
    }
    return out;
}

std::vector<float> sdlFloatStereo(const testsounds::Bytes& bytes, int rate) {
    SDL_AudioSpec source{};
    Uint8* raw = nullptr;
    Uint32 rawBytes = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (SDL_LoadWAV_RW(rw, 1, &source, &raw, &rawBytes) == nullptr) {
        ADD_FAILURE() << SDL_GetError();
        return {};
    }
    SDL_AudioStream* stream =
        SDL_NewAudioStream(source.format, source.channels, source.freq, AUDIO_F32SYS, 2, rate);
    SDL_AudioStreamPut(stream, raw, static_cast<int>(rawBytes));
    SDL_AudioStreamFlush(stream);
    std::vector<float> out(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / 4);
    const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * 4));
    out.resize(static_cast<std::size_t>(std::max(got, 0)) / 4);
    SDL_FreeAudioStream(stream);
    SDL_FreeWAV(raw);
    return out;
}

TEST(WavVoice, PlaysWhatSdlDecodesWithin16BitPrecision) {
    const Format formats[] = {
        {"16-bit mono", 1, 1, 44100, 16, 1},      {"16-bit stereo", 1, 2, 44100, 16, 2},
        {"8-bit mono", 1, 1, 44100, 8, 1},        {"24-bit stereo", 1, 2, 44100, 24, 2},
        {"32-bit PCM mono", 1, 1, 44100, 32, 1},  {"float stereo", 3, 2, 44100, 32, 2},
        {"mono at 22050 Hz", 1, 1, 22050, 16, 1}, {"stereo at 48000 Hz", 1, 2, 48000, 16, 2},
        {"four channels", 1, 4, 44100, 16, 2},    {"six channels, float", 3, 6, 44100, 32, 2},
    };
    constexpr float kTolerance = 2.0f / 32768;
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        const testsounds::Bytes bytes = wavFile(f);
        const std::vector<float> expected = sdlFloatStereo(bytes, testsounds::kRate);
        audio::WavSound sound = audio::decodeWav(bytes, testsounds::kRate);
        EXPECT_EQ(sound.channels, f.storedChannels);
        audio::WavVoice voice(std::move(sound));
        ASSERT_EQ(static_cast<std::size_t>(voice.length()) * 2, expected.size());

        // Played in odd-sized periods onto a signal already there: the voice adds to the mix.
        std::vector<float> out(expected.size() + 2 * 300, 0.25f);
        voice.play();
        for (std::size_t at = 0; voice.playing(); at += 2 * 301) {
            ASSERT_LT(at, out.size());
            voice.render(out.data() + at, 301);
        }
        float worst = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Resampling overshoots full scale a little; 16 bits hold no more than full scale.
            const float want = std::clamp(expected[i], -1.0f, 1.0f);
            worst = std::max(worst, std::abs(out[i] - 0.25f - want));
        }
        EXPECT_LE(worst, kTolerance);
        EXPECT_EQ(out[expected.size()], 0.25f) << "wrote past the sound's end";
    }
}

} // namespace
