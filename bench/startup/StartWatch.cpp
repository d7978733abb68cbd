// zorviki_startwatch [-n N] WIDTHxHEIGHT program [args...]
// Starts the program and prints the milliseconds from the fork to the moment the X server maps a
// top-level window of that size (the N-th such mapping, 1 unless given) (a window manager would
// reparent it; the benchmark's Xvfb has none). Then ends the program. Exit status 1 when no such
// window is mapped within 30 s.

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Free {
    void operator()(void* p) const { std::free(p); }
};

bool hasSize(xcb_connection_t* c, xcb_window_t w, int width, int height) {
    std::unique_ptr<xcb_get_geometry_reply_t, Free> g(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    return g && g->width == width && g->height == height;
}

void stop(pid_t child) {
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    int width = 0;
    int height = 0;
    int nth = 1;
    const char* self = argv[0];
    if (argc > 2 && std::string_view(argv[1]) == "-n") {
        nth = std::atoi(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if (argc < 3 || nth < 1 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: %s [-n N] WIDTHxHEIGHT program [args...]\n", self);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    // The selection must be in force before the program can map anything.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror("exec");
        _exit(127);
    }
    const auto deadline = start + std::chrono::seconds(30);
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (Clock::now() < deadline) {
        std::unique_ptr<xcb_generic_event_t, Free> event(xcb_poll_for_event(c));
        if (!event) {
            if (xcb_connection_has_error(c) || waitpid(child, nullptr, WNOHANG) == child) {
                break;
            }
            poll(&fd, 1, 100);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto now = Clock::now();
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            if (hasSize(c, map->window, width, height) && --nth == 0) {
                const double ms = std::chrono::duration<double, std::milli>(now - start).count();
                std::printf("%.1f\n", ms);
                stop(child);
                xcb_disconnect(c);
                return 0;
            }
        }
    }
    std::fprintf(stderr, "no %dx%d window was mapped\n", width, height);
    stop(child);
    xcb_disconnect(c);
    return 1;
}
