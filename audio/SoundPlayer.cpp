#include "SoundPlayer.h"

#include "MidiVoice.h"
#include "OpenAhead.h"
#include "OutputDevice.h"
#include "Voice.h"
#include "WavFile.h"
#include "WavVoice.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace audio {

namespace {

// Larger than any sound of ours by far; a bigger file is not worth decoding into memory.
constexpr off_t kMaxFileBytes = 64 * 1024 * 1024;

std::vector<std::uint8_t> readFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw Error(path + ": " + std::strerror(errno));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        throw Error(path + ": " + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        throw Error(path + ": not a regular file");
    }
    if (info.st_size > kMaxFileBytes) {
        throw Error(path + ": the file is too large for a sound");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw Error(path + ": " + std::strerror(errno));
        }
        if (got == 0) {
            bytes.resize(done); // shrank while we read
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

bool isMidiName(const std::string& path) {
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos) {
        return false;
    }
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == "mid" || ext == "midi";
}

} // namespace

std::vector<std::uint8_t> checkSound(const std::string& path) {
    std::vector<std::uint8_t> bytes = readFile(path);
    try {
        if (isMidiName(path)) {
            MidiVoice::check(bytes);
        } else {
            checkWav(bytes);
        }
    } catch (const Error& e) {
        throw Error(path + ": " + e.what());
    }
    return bytes;
}

void acquireOutput(const std::string& path, std::shared_ptr<OutputDevice>& device) {
    if (device != nullptr) {
        return;
    }
    try {
        device = OutputDevice::acquire();
    } catch (const Error& e) {
        throw Error(path + ": " + e.what());
    }
}

std::unique_ptr<Voice> openChecked(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                   const OutputDevice& device) {
    try {
        // Decoded to the device's rate.
        if (isMidiName(path)) {
            return std::make_unique<MidiVoice>(bytes, device.rate());
        }
        return std::make_unique<WavVoice>(decodeWav(bytes, device.rate()));
    } catch (const Error& e) {
        throw Error(path + ": " + e.what());
    }
}

std::unique_ptr<Voice> openSound(const std::string& path, std::shared_ptr<OutputDevice>& device) {
    const std::vector<std::uint8_t> bytes = readFile(path);
    // The device first: a sound is no use without one. The decoders check the file themselves.
    acquireOutput(path, device);
    return openChecked(path, bytes, *device);
}

SoundPlayer::SoundPlayer(const std::string& path) : voice_(OpenAhead::take(path)) {
    if (voice_ == nullptr) {
        voice_ = openSound(path, device_);
    }
    if (device_ == nullptr) {
        device_ = OutputDevice::acquire();
    }
    device_->add(voice_.get());
}

SoundPlayer::~SoundPlayer() {
    device_->remove(voice_.get());
}

void SoundPlayer::play() {
    voice_->prepare();
    {
        OutputDevice::Lock lock(*device_);
        voice_->play();
    }
    device_->wake();
}

void SoundPlayer::stop() {
    OutputDevice::Lock lock(*device_);
    voice_->stop();
}

void SoundPlayer::rewind() {
    OutputDevice::Lock lock(*device_);
    voice_->rewind();
}

void SoundPlayer::togglePause() {
    voice_->prepare();
    {
        OutputDevice::Lock lock(*device_);
        voice_->togglePause();
    }
    device_->wake();
}

std::int64_t SoundPlayer::position() const {
    OutputDevice::Lock lock(*device_);
    return voice_->position();
}

std::int64_t SoundPlayer::length() const {
    OutputDevice::Lock lock(*device_);
    return voice_->length();
}

bool SoundPlayer::playing() const {
    OutputDevice::Lock lock(*device_);
    return voice_->playing();
}

} // namespace audio
