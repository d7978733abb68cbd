// Measures the sound players on SDL's disk driver, each figure as a median of several runs next
// to a floor measured the same way in the same run:
//   latency: from play() to the first non-silent samples coming out of the device, against a bare
//            SDL device at the same rate, format and period whose callback turns loud the moment
//            it is asked to, both asked at the same points of the period; once with the output
//            running, once after a silence long enough for it to have closed;
//   CPU:     process time while the tune plays, against the same players open and silent.
// The output's timer runs on this thread's event loop, as in the game; the time it holds that
// loop while it closes the output after a silence is printed too.
// Usage: AudioBench <sound folder> [runs]. Sets SDL_AUDIODRIVER and SDL_DISKAUDIOFILE itself;
// with ZORVIKI_BENCH_EACH set it prints every run's latencies too.
#include "audio/OutputDevice.h"
#include "audio/SoundPlayer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRate = 44100;
constexpr int kBufferFrames = 512;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Reads the device's output through a named pipe and notes when the first loud sample arrives.
class OutputWatch {
public:
    explicit OutputWatch(const std::filesystem::path& fifo) : fifo_(fifo) {
        ::unlink(fifo_.c_str());
        if (::mkfifo(fifo_.c_str(), 0600) != 0) {
            std::perror("mkfifo");
            std::exit(1);
        }
        setenv("SDL_DISKAUDIOFILE", fifo_.c_str(), 1);
        reader_ = std::thread([this] { read(); });
    }
    ~OutputWatch() {
        stop_ = true;
        // A reader waiting for the next opening of the pipe: open it to let it see the end. It may
        // only get to its wait after a first try, which would leave it waiting for good.
        while (!done_) {
            const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
            }
            std::this_thread::sleep_for(1ms);
        }
        reader_.join();
        ::unlink(fifo_.c_str());
    }
    OutputWatch(const OutputWatch&) = delete;
    OutputWatch& operator=(const OutputWatch&) = delete;

    // From now on, the first loud sample counts.
    void arm() { armedAt_.store(Clock::now().time_since_epoch().count()); }

    // Where a request falls within the device's period decides most of the latency. Run `run` of
    // `runs` asks at this time: its share of the way through a period, counted from the next
    // period that goes straight out, so the floor and ours are asked at the same phases.
    Clock::time_point phase(int run, int runs) {
        std::unique_lock lock(paceLock_);
        const auto seen = direct_;
        if (!paced_.wait_for(lock, 1s, [&] { return direct_ != seen; })) {
            std::fprintf(stderr, "the device does not write\n");
            std::exit(1);
        }
        const double share = 1.0 + (run + 0.5) / runs;
        return Clock::time_point(Clock::duration(lastDirect_)) +
               Clock::duration(static_cast<Clock::rep>(share * static_cast<double>(period_)));
    }

    // Milliseconds from arm() to the first loud sample; waits for it up to a second.
    double latencyMs() {
        const auto limit = Clock::now() + 1s;
        while (heardAt_.load() == 0 && Clock::now() < limit) {
            std::this_thread::sleep_for(1ms);
        }
        const auto heard = heardAt_.load();
        if (heard == 0) {
            return NAN;
        }
        return static_cast<double>(heard - armedAt_.load()) / 1e6;
    }

private:
    // The output closes the pipe when it closes for silence, and opens it again for the next sound.
    void read() {
        while (!stop_) {
            const int fd = ::open(fifo_.c_str(), O_RDONLY);
            if (fd < 0) {
                std::perror("open fifo");
                break;
            }
            readUntilClosed(fd);
        }
        done_ = true;
    }

    // SDL's disk driver writes each period through stdio, whose buffer is one period long on a
    // pipe: the first period of an opening goes straight out, and from then on every odd one
    // waits in the buffer and leaves together with the next. Such a period is dated halfway
    // between the write before and its own, which is when the device's pace produced it;
    // otherwise the figure would hinge on the parity of the period, not on what is heard.
    void readUntilClosed(int fd) {
        constexpr std::size_t kPeriodBytes = kBufferFrames * 2 * sizeof(float);
        std::vector<float> buffer(kBufferFrames * 2);
        std::vector<Clock::rep> arrived; // when each period of this opening was read whole
        std::size_t offset = 0;
        while (true) {
            const ssize_t got = ::read(fd, buffer.data(), buffer.size() * sizeof(float));
            if (got <= 0) {
                break;
            }
            const auto now = Clock::now().time_since_epoch().count();
            const std::size_t begin = offset;
            offset += static_cast<std::size_t>(got);
            const std::size_t before = arrived.size();
            arrived.resize(offset / kPeriodBytes, now);
            for (std::size_t k = before; k < arrived.size(); ++k) {
                if (k % 2 == 0 && k >= 2) {
                    {
                        const std::lock_guard lock(paceLock_);
                        period_ = (arrived[k] - arrived[k - 2]) / 2;
                        lastDirect_ = arrived[k];
                        ++direct_;
                    }
                    paced_.notify_all();
                }
            }
            if (armedAt_.load() == 0 || heardAt_.load() != 0) {
                continue;
            }
            const auto samples = static_cast<std::size_t>(got) / sizeof(float);
            for (std::size_t i = 0; i < samples; ++i) {
                if (std::abs(buffer[i]) > 1e-3f) {
                    const std::size_t period = (begin + i * sizeof(float)) / kPeriodBytes;
                    const bool held = period % 2 == 1 && period < arrived.size();
                    heardAt_.store(held ? arrived[period - 1] / 2 + arrived[period] / 2 : now);
                    break;
                }
            }
        }
        ::close(fd);
    }

    std::filesystem::path fifo_;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::atomic<Clock::rep> armedAt_{0};
    std::atomic<Clock::rep> heardAt_{0};
    std::mutex paceLock_;
    std::condition_variable paced_;
    std::uint64_t direct_ = 0;  // periods written straight out so far
    Clock::rep lastDirect_ = 0; // when the last of them arrived
    Clock::rep period_ = 0;     // the device's pace, from the last two of them
};

// Runs the event loop, and with it the output's timer, for a while.
void runEvents(std::chrono::milliseconds span) {
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

double ourLatency(const std::string& sound, const std::filesystem::path& fifo, int run, int runs) {
    OutputWatch watch(fifo);
    double ms = NAN;
    {
        audio::SoundPlayer player(sound);
        runEvents(200ms); // the device is running, silent
        std::this_thread::sleep_until(watch.phase(run, runs));
        watch.arm();
        player.play();
        ms = watch.latencyMs();
    }
    return ms;
}

// The first sound after the output has closed for silence: it opens the output again. Also notes
// in `closeMs` how long the turn of the event loop that closed the output took.
double ourLatencyAfterSilence(const std::string& sound, const std::filesystem::path& fifo,
                              double* closeMs) {
    OutputWatch watch(fifo);
    double ms = NAN;
    {
        audio::SoundPlayer player(sound);
        const auto device = audio::OutputDevice::acquire();
        const auto limit = Clock::now() + 10s;
        while (device->isOpen() && Clock::now() < limit) {
            const auto before = Clock::now();
            QCoreApplication::processEvents();
            *closeMs = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
            std::this_thread::sleep_for(1ms);
        }
        if (device->isOpen()) {
            std::fprintf(stderr, "the output did not close in silence\n");
            std::exit(1);
        }
        // A silence, not the moment of closing.
        runEvents(200ms);
        watch.arm();
        player.play();
        ms = watch.latencyMs();
    }
    return ms;
}

// The same path without our layer: a bare device at the same rate and buffer size whose
// callback writes a loud constant once asked.
std::atomic<bool> bareLoud{false};

void bareCallback(void*, Uint8* stream, int len) {
    auto* out = reinterpret_cast<float*>(stream);
    const int n = len / static_cast<int>(sizeof(float));
    const float v = bareLoud.load() ? 0.5f : 0.0f;
    std::fill(out, out + n, v);
}

double bareLatency(const std::filesystem::path& fifo, int run, int runs) {
    OutputWatch watch(fifo);
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &bareCallback;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        std::fprintf(stderr, "bare device: %s\n", SDL_GetError());
        std::exit(1);
    }
    bareLoud = false;
    SDL_PauseAudioDevice(id, 0);
    std::this_thread::sleep_for(200ms);
    std::this_thread::sleep_until(watch.phase(run, runs));
    watch.arm();
    SDL_LockAudioDevice(id);
    bareLoud = true;
    SDL_UnlockAudioDevice(id);
    const double ms = watch.latencyMs();
    SDL_CloseAudioDevice(id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return ms;
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// CPU seconds per second of sound while the players are open, the tune playing or not.
double cpuShare(const std::filesystem::path& dir, bool tune, double seconds) {
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    std::vector<std::unique_ptr<audio::SoundPlayer>> players;
    for (const char* name : {"druck.wav", "Put.wav", "SL.mid", "type.wav", "tada.wav"}) {
        players.push_back(std::make_unique<audio::SoundPlayer>((dir / name).string()));
    }
    if (tune) {
        players[2]->play();
    }
    runEvents(100ms);
    const double cpu0 = processCpuSeconds();
    const auto wall0 = Clock::now();
    runEvents(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
    const double cpu = processCpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    return cpu / wall;
}

void quiet(void*, int, SDL_LogPriority, const char*) {}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: AudioBench <sound folder> [runs]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_LogSetOutputFunction(&quiet, nullptr); // the disk driver announces itself at every open
    const auto fifo = std::filesystem::temp_directory_path() /
                      ("zorviki-bench-" + std::to_string(::getpid()) + ".fifo");

    std::vector<double> ours, oursCold, closing, bare, tuneCpu, silentCpu;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(bareLatency(fifo, i, runs));
        ours.push_back(ourLatency((dir / "Put.wav").string(), fifo, i, runs));
        double closeMs = NAN;
        oursCold.push_back(ourLatencyAfterSilence((dir / "Put.wav").string(), fifo, &closeMs));
        closing.push_back(closeMs);
    }
    for (int i = 0; i < runs; ++i) {
        silentCpu.push_back(cpuShare(dir, false, 2.0));
        tuneCpu.push_back(cpuShare(dir, true, 2.0));
    }
    const double oursMs = median(ours), bareMs = median(bare), coldMs = median(oursCold);
    const double tune = median(tuneCpu), silent = median(silentCpu);
    std::printf("runs: %d (medians)\n", runs);
    std::printf("latency, play() to first sound out: %.2f ms; bare SDL device floor: %.2f ms; "
                "ratio %.2f\n",
                oursMs, bareMs, oursMs / bareMs);
    std::printf("latency after a silence (output closed), play() to first sound out: %.2f ms; "
                "bare SDL device floor: %.2f ms; ratio %.2f\n",
                coldMs, bareMs, coldMs / bareMs);
    const auto lo = [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    };
    const auto hi = [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
    };
    std::printf(
        "latency spread, min-max: output running %.2f-%.2f ms; after a silence %.2f-%.2f ms; "
        "floor %.2f-%.2f ms\n",
        lo(ours), hi(ours), lo(oursCold), hi(oursCold), lo(bare), hi(bare));
    std::printf("closing the output after a silence holds the event loop: %.2f ms (max %.2f ms)\n",
                median(closing), hi(closing));
    if (std::getenv("ZORVIKI_BENCH_EACH") != nullptr) {
        for (int i = 0; i < runs; ++i) {
            std::printf("run %d: floor %.2f, running %.2f, after a silence %.2f ms\n", i, bare[i],
                        ours[i], oursCold[i]);
        }
    }
    std::printf("CPU while the tune plays: %.2f%% of a core; device open and silent: %.2f%%; "
                "ratio %.1f\n",
                100 * tune, 100 * silent, tune / silent);
    return 0;
}
