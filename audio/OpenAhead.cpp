#include "OpenAhead.h"

#include "Error.h"
#include "OutputDevice.h"
#include "SoundPlayer.h"
#include "Voice.h"

namespace audio {

namespace {

OpenAhead* current = nullptr;

} // namespace

OpenAhead::OpenAhead(std::vector<std::string> paths) {
    for (std::string& path : paths) {
        entries_.push_back(Entry{std::move(path), nullptr, {}, false, false});
    }
    current = this;
    thread_ = SDL_CreateThread(
        [](void* self) {
            static_cast<OpenAhead*>(self)->run();
            return 0;
        },
        "sound files", this);
    if (thread_ == nullptr) {
        for (Entry& entry : entries_) {
            entry.ready = true; // nothing opened: the players open their files themselves
        }
    }
}

OpenAhead::~OpenAhead() {
    if (thread_ != nullptr) {
        SDL_WaitThread(thread_, nullptr);
    }
    current = nullptr;
}

void OpenAhead::run() {
    std::shared_ptr<OutputDevice> device;
    bool failed = false;
    for (Entry& entry : entries_) {
        std::unique_ptr<Voice> voice;
        std::string error;
        if (!failed) {
            try {
                voice = openSound(entry.path, device);
            } catch (const Error& e) {
                error = e.what();
                failed = true;
            }
        }
        {
            const std::lock_guard lock(lock_);
            // After a failure nothing is opened: a player still wanting the file opens it itself.
            entry.voice = std::move(voice);
            entry.error = std::move(error);
            entry.ready = true;
            if (device != nullptr) {
                device_ = device;
            }
        }
        readied_.notify_all();
    }
}

std::unique_ptr<Voice> OpenAhead::take(const std::string& path) {
    if (current == nullptr) {
        return nullptr;
    }
    std::unique_lock lock(current->lock_);
    for (Entry& entry : current->entries_) {
        if (entry.path != path || entry.taken) {
            continue;
        }
        current->readied_.wait(lock, [&entry] { return entry.ready; });
        entry.taken = true;
        if (!entry.error.empty()) {
            throw Error(entry.error);
        }
        return std::move(entry.voice);
    }
    return nullptr;
}

} // namespace audio
