// The sound server restarts under a running player: the output must come back by itself. Runs a
// private PulseAudio with a null sink and records its monitor with parec.
#include "TestSounds.h"

#include "audio/OutputDevice.h"
#include "audio/SoundPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The child dies with the test, so a test that crashes leaves no server behind.
pid_t spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) {
            ::_exit(127);
        }
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

void end(pid_t& pid, int signal) {
    if (pid > 0) {
        ::kill(pid, signal);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

bool accepts(const std::filesystem::path& socket) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof(address.sun_path) - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

// A PulseAudio of the test's own: its runtime and configuration folders are private, and the
// clients of this process (SDL's driver, parec) reach it there.
class PulseServer {
public:
    PulseServer() {
        const std::filesystem::path root = dir_.path();
        std::filesystem::create_directories(root / "runtime");
        std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
        std::filesystem::create_directories(root / "config");
        std::ofstream(root / "client.conf") << "autospawn = no\n";
        setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("PULSE_CLIENTCONFIG", (root / "client.conf").c_str(), 1);
        socket_ = root / "runtime" / "pulse" / "native";
    }
    ~PulseServer() { end(pid_, SIGTERM); }
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool start() {
        std::error_code ignored;
        std::filesystem::remove(socket_, ignored); // left behind by a killed server
        pid_ =
            spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                   "--load=module-null-sink sink_name=nul", "--load=module-native-protocol-unix"});
        const auto limit = Clock::now() + 10s;
        while (pid_ > 0 && Clock::now() < limit) {
            if (accepts(socket_)) {
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    void stop(int signal) { end(pid_, signal); }

    const testsounds::TempDir& dir() const { return dir_; }

private:
    testsounds::TempDir dir_;
    std::filesystem::path socket_;
    pid_t pid_ = -1;
};

// What reaches the null sink while it lives: float stereo from its monitor.
class Recorder {
public:
    explicit Recorder(std::filesystem::path file) : file_(std::move(file)) {
        pid_ = spawn({"parec", "--device=nul.monitor", "--raw", "--format=float32le",
                      "--rate=44100", "--channels=2", "--latency-msec=20", file_.string()});
        std::this_thread::sleep_for(300ms); // connected and recording
    }
    ~Recorder() { end(pid_, SIGTERM); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    double rms() {
        std::this_thread::sleep_for(200ms);
        end(pid_, SIGINT);
        const auto bytes = testsounds::readBytes(file_);
        std::vector<float> samples(bytes.size() / sizeof(float));
        if (samples.empty()) {
            return 0.0;
        }
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        double sum = 0;
        for (float s : samples) {
            sum += static_cast<double>(s) * s;
        }
        return std::sqrt(sum / static_cast<double>(samples.size()));
    }

private:
    std::filesystem::path file_;
    pid_t pid_ = -1;
};

using testsounds::waitFor;

// Waits for the end; a player that never gets there is reported by the caller.
void playThrough(audio::SoundPlayer& player) {
    player.rewind();
    player.play();
    waitFor([&] { return !player.playing(); }, 10s);
}

struct Restart {
    const char* name;
    int signal;     // SIGKILL: the server dies as in a crash
    bool midSound;  // while a long sound plays
    bool afterIdle; // once the output has been closed for silence
};

class ServerRestart : public testing::TestWithParam<Restart> {};

// A tone at 0.5 of full scale has an RMS of about 0.35 on both sides.
constexpr double kHeard = 0.1;

TEST_P(ServerRestart, TheNextSoundIsHeardWithoutRestartingThePlayer) {
    const Restart& restart = GetParam();
    PulseServer server;
    ASSERT_TRUE(server.start()) << "pulseaudio did not start";
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);

    audio::SoundPlayer tone(server.dir().write("tone.wav", testsounds::toneWav(0.4, 440, 0.5)));
    audio::SoundPlayer longTone(server.dir().write("long.wav", testsounds::toneWav(3.0, 330, 0.5)));
    const auto device = audio::OutputDevice::acquire();
    {
        Recorder before(server.dir().path() / "before.raw");
        playThrough(tone);
        EXPECT_GT(before.rms(), kHeard) << "not heard before the restart";
    }

    if (restart.afterIdle) {
        ASSERT_TRUE(waitFor([&] { return !device->isOpen(); }, 10s))
            << "the output stays open in silence";
    }
    if (restart.midSound) {
        longTone.play();
        ASSERT_TRUE(waitFor([&] { return longTone.position() > 0; }, 5s)) << "never underway";
    }
    server.stop(restart.signal);
    // The timer closes the lost output; one that nothing wants stays closed, and the timer stops.
    EXPECT_TRUE(waitFor([&] { return !device->isOpen(); }, 5s)) << "the lost output stays open";
    if (restart.midSound) {
        // The output is gone mid-sound: the player answers and does not crash.
        EXPECT_GT(longTone.position(), 0);
    } else {
        EXPECT_TRUE(waitFor([&] { return !device->watching(); }, 5s))
            << "the timer runs on with nothing to play";
    }
    ASSERT_TRUE(server.start()) << "pulseaudio did not start again";
    if (restart.midSound) {
        // The sound still wants the output: the timer opens it again once the server is back.
        EXPECT_TRUE(waitFor([&] { return device->isOpen(); }, 10s)) << "not opened again";
        longTone.stop();
    }

    Recorder after(server.dir().path() / "after.raw");
    playThrough(tone);
    EXPECT_FALSE(tone.playing()) << "the sound never ended";
    EXPECT_GT(after.rms(), kHeard) << "silent after the restart";
}

INSTANTIATE_TEST_SUITE_P(Audio, ServerRestart,
                         testing::Values(Restart{"BetweenSounds", SIGTERM, false, false},
                                         Restart{"KilledMidSound", SIGKILL, true, false},
                                         Restart{"WhileClosedForSilence", SIGTERM, false, true}),
                         [](const testing::TestParamInfo<Restart>& info) {
                             return info.param.name;
                         });

} // namespace
