#include "WavFile.h"

#include "Error.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace audio {

namespace {

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
constexpr double kMaxSeconds = 15 * 60;

std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

int le16(const std::uint8_t* p) {
    return p[0] | p[1] << 8;
}

bool tagIs(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

std::string sdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// The format chunk's fields, checked for what the player can decode.
WavFormat formatChunk(const std::uint8_t* f, std::uint32_t chunkSize) {
    WavFormat format;
    format.formatTag = le16(f);
    format.channels = le16(f + 2);
    format.rate = static_cast<int>(std::min<std::uint32_t>(le32(f + 4), 0x7fffffff));
    format.blockAlign = le16(f + 12);
    format.bitsPerSample = le16(f + 14);
    int tag = format.formatTag;
    if (tag == kFormatExtensible) {
        if (chunkSize < 40) {
            throw Error("damaged WAV file (short extensible format chunk)");
        }
        // The first two bytes of the sub-format GUID carry the plain format tag.
        tag = le16(f + 24);
    }
    if (tag != kFormatPcm && tag != kFormatFloat) {
        throw Error("unsupported WAV encoding " + std::to_string(format.formatTag) +
                    " (only PCM and float)");
    }
    const int bits = format.bitsPerSample;
    const bool bitsOk =
        tag == kFormatPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32) : bits == 32;
    if (!bitsOk) {
        throw Error("unsupported WAV sample size of " + std::to_string(bits) + " bits");
    }
    if (format.channels < 1 || format.channels > kMaxChannels) {
        throw Error("damaged WAV file (" + std::to_string(format.channels) + " channels)");
    }
    if (format.rate < kMinRate || format.rate > kMaxRate) {
        throw Error("damaged WAV file (sample rate " + std::to_string(format.rate) + ")");
    }
    if (format.blockAlign != format.channels * bits / 8) {
        throw Error("damaged WAV file (block size " + std::to_string(format.blockAlign) +
                    " does not match the format)");
    }
    return format;
}

} // namespace

WavFormat checkWav(const std::vector<std::uint8_t>& bytes) {
    const std::size_t size = bytes.size();
    if (size == 0) {
        throw Error("the file is empty");
    }
    if (size < 12 || !tagIs(bytes.data(), "RIFF") || !tagIs(bytes.data() + 8, "WAVE")) {
        throw Error("not a WAV file (no RIFF/WAVE header)");
    }
    WavFormat format;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= size) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t chunkSize = le32(chunk + 4);
        const std::size_t bodyAt = at + 8;
        if (tagIs(chunk, "fmt ")) {
            if (chunkSize < 16 || chunkSize > size - bodyAt) {
                throw Error("damaged WAV file (bad format chunk)");
            }
            format = formatChunk(chunk + 8, chunkSize);
            haveFormat = true;
        } else if (tagIs(chunk, "data")) {
            if (!haveFormat) {
                throw Error("damaged WAV file (sound data before the format)");
            }
            if (chunkSize > size - bodyAt) {
                throw Error("truncated WAV file (the data chunk runs past the end)");
            }
            format.dataBytes = chunkSize;
            // Decoded at a higher rate, a small file could take gigabytes.
            const double seconds =
                static_cast<double>(format.dataBytes /
                                    static_cast<std::uint32_t>(format.blockAlign)) /
                format.rate;
            if (seconds > kMaxSeconds) {
                throw Error("too long for a sound (" + std::to_string(static_cast<long>(seconds)) +
                            " seconds)");
            }
            return format;
        }
        if (chunkSize > size - bodyAt) {
            throw Error("truncated WAV file (a chunk runs past the end)");
        }
        at = bodyAt + chunkSize + (chunkSize & 1u);
    }
    throw Error(haveFormat ? "damaged WAV file (no sound data)"
                           : "damaged WAV file (no format chunk)");
}

WavSound decodeWav(const std::vector<std::uint8_t>& bytes, int rate) {
    checkWav(bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        throw Error(sdlError("cannot read the WAV file"));
    }
    SDL_AudioSpec source{};
    Uint8* raw = nullptr;
    Uint32 rawBytes = 0;
    if (SDL_LoadWAV_RW(rw, 1, &source, &raw, &rawBytes) == nullptr) {
        throw Error(sdlError("cannot decode the WAV file"));
    }
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(raw, &SDL_FreeWAV);

    WavSound sound;
    sound.channels = source.channels == 1 ? 1 : 2;
    SDL_AudioStream* stream = SDL_NewAudioStream(source.format, source.channels, source.freq,
                                                 AUDIO_S16SYS, sound.channels, rate);
    if (stream == nullptr) {
        throw Error(sdlError("cannot convert the WAV file"));
    }
    std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> streamOwned(
        stream, &SDL_FreeAudioStream);
    const int frameBytes = SDL_AUDIO_BITSIZE(source.format) / 8 * source.channels;
    const Uint32 whole = rawBytes - rawBytes % static_cast<Uint32>(frameBytes);
    if (whole == 0) {
        return sound; // a WAV file may hold no sound at all
    }
    if (SDL_AudioStreamPut(stream, raw, static_cast<int>(whole)) != 0 ||
        SDL_AudioStreamFlush(stream) != 0) {
        throw Error(sdlError("cannot convert the WAV file"));
    }
    // The stream holds its own copy now; freeing SDL's before the samples are made lowers the peak.
    owned.reset();
    sound.samples.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) /
                         sizeof(std::int16_t));
    const int got =
        SDL_AudioStreamGet(stream, sound.samples.data(),
                           static_cast<int>(sound.samples.size() * sizeof(std::int16_t)));
    if (got < 0) {
        throw Error(sdlError("cannot convert the WAV file"));
    }
    const auto channels = static_cast<std::size_t>(sound.channels);
    sound.samples.resize(static_cast<std::size_t>(got) / sizeof(std::int16_t) / channels *
                         channels);
    sound.samples.shrink_to_fit();
    return sound;
}

} // namespace audio
