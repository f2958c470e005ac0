// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramStart.h"

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

// Starts a program on the current X display, times it up to the first map event under the root
// window, then takes the window's size and the process's resident memory. Listening on the root is
// set up and confirmed before the launch, so that a fast program cannot map its window unnoticed.
// Memory is read once the CPU counter has stood still or the wait has run out. The /proc readers
// work by process id, so they have to run before the process is killed and reaped.
struct XcbDeleter {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, XcbDeleter>;

// The pointers refer into the given strings, so that vector must outlive the result and stay
// unchanged. The closing null ends the list, as posix_spawn expects.
std::vector<char*> CStrings(const std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (const std::string& s : strings)
        out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

// User plus system CPU ticks of a process, from /proc/PID/stat.
long long CpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')'); // the command name may hold blanks
    if (close == std::string::npos)
        return -1;
    // Skips the bracket and the blank after it, so that the first field extracted is number 3: of
    // "7 (a b) S 1" the stream holds "S 1".
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::atoll(field.c_str());
        if (i == 15)
            stime = std::atoll(field.c_str());
    }
    return utime + stime;
}

// The figure as the kernel prints it, or -1 when the file cannot be read or holds no such line.
long RssKiB(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        // Searching backwards from position 0 tests for a prefix only. The 6 is the length of
        // "VmRSS:"; atol passes over the blanks that follow and stops at the unit.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return -1;
}

// Waits until the process has used no CPU for a while (it has finished painting and sits
// in its event loop), at most a few seconds.
void WaitUntilIdle(pid_t pid)
{
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    long long last = CpuTicks(pid);
    int quiet = 0;
    // Four equal readings in a row, 50 ms apart, count as idle, so about 200 ms without a new
    // tick. A changed reading puts the count back to zero.
    while (quiet < 4 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const long long now = CpuTicks(pid);
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
}

// The wait after the kill reaps the process, so that no zombie stays behind and the program is
// really gone when the measurement returns.
void End(pid_t pid)
{
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}
} // namespace

StartupFigures MeasureStartup(const std::vector<std::string>& argv,
                              const std::vector<std::string>& env, const std::string& folder)
{
    int screenNumber = 0;
    Connection c(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(c.get()))
        throw std::runtime_error("no X display (run under Xvfb, as bench/run.sh does)");
    // The display name may select a screen other than the first, so the iterator is moved on to
    // that screen before its root is taken.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c.get(), root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c.get());
    // A reply shows that the server has handled the requests before it, so the event mask is in
    // force from here. Events queued by then come from other windows; left in the queue, one of
    // them could be taken for the program's window.
    free(xcb_get_input_focus_reply(c.get(), xcb_get_input_focus(c.get()), nullptr));
    while (xcb_generic_event_t* stale = xcb_poll_for_event(c.get()))
        free(stale);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> args = CStrings(argv);
    std::vector<char*> envp = CStrings(env);

    StartupFigures figures;
    const auto start = Clock::now();
    pid_t pid = 0;
    // Takes args[0] as a path, without a search of PATH, so argv must not be empty. The error
    // number is the return value; errno is not used.
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(spawned));

    // The first top-level window mapped under the root: without a window manager, that
    // is the program's window being shown.
    xcb_window_t window = XCB_NONE;
    const int fd = xcb_get_file_descriptor(c.get());
    while (window == XCB_NONE) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c.get())) {
            // The mask removes the bit that marks events sent by another client. Later map events
            // in the queue are still drained and freed, but the first one keeps its window and
            // time.
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && window == XCB_NONE) {
                window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                figures.mapSeconds = std::chrono::duration<double>(Clock::now() - start).count();
            }
            free(event);
        }
        if (window != XCB_NONE)
            break;
        int status = 0;
        // This result means that the process has ended and is already reaped, so End is not called
        // before the throw.
        if (::waitpid(pid, &status, WNOHANG) == pid)
            throw std::runtime_error(argv[0] + " ended before showing a window");
        if (Clock::now() - start > std::chrono::seconds(30)) {
            End(pid);
            throw std::runtime_error(argv[0] + " showed no window within 30 s");
        }
        // Sleeps until the connection has data, but at most 100 ms, so that an early exit and the
        // 30 s limit are noticed even when no event arrives.
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 100);
    }

    if (xcb_get_geometry_reply_t* g =
            xcb_get_geometry_reply(c.get(), xcb_get_geometry(c.get(), window), nullptr)) {
        figures.width = g->width;
        figures.height = g->height;
        free(g);
    }
    WaitUntilIdle(pid);
    figures.rssKiB = RssKiB(pid);
    End(pid);
    return figures;
}
