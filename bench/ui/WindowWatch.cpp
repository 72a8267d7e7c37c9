// Starts a program under the X server of $DISPLAY and reports what that server sees of it:
//   map_ms   from the fork to the MapNotify of the program's top-level window titled TITLE
//   tray_ms  from the fork to the program's tray icon becoming viewable inside the tray host
//   rss_kib  resident memory after the window was shown, closed with the close box (a
//            WM_DELETE_WINDOW, as a window manager sends it) and left idle
// A window counts as the program's when its _NET_WM_PID is the started process. No window
// manager is needed: a top-level window's map and reparent reach the root's substructure.
//
//   bench_ui_watch [--window TITLE] [--tray] [--hide-idle MS [--smaps FILE]] [--timeout MS]
//                  -- PROGRAM ARGS...
//
// --smaps copies the program's /proc/PID/smaps, as it is when rss_kib is read, into FILE.
// Prints one line "map_ms=... tray_ms=... rss_kib=..." with the figures asked for; exit status 1
// when one of them did not come within the time-out.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::optional<std::string> title;
    bool tray = false;
    std::optional<int> hideIdleMs;
    std::optional<std::string> smapsFile;
    int timeoutMs = 20000;
    // The argument list for execvp: pointers into argv, which must stay alive, closed by a null
    // pointer.
    std::vector<char*> program;
};

// Takes flags up to the -- and everything behind it as the program. nullopt stands for a usage
// error, which main() answers with the usage text.
std::optional<Options> ReadOptions(int argc, char** argv)
{
    Options options;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string flag = argv[i];
        // A flag that needs a value but is the last argument matches no branch with a value and
        // ends in the final else.
        const bool hasValue = i + 1 < argc;
        if (flag == "--window" && hasValue)
            options.title = argv[++i];
        else if (flag == "--tray")
            options.tray = true;
        else if (flag == "--hide-idle" && hasValue)
            options.hideIdleMs = std::atoi(argv[++i]);
        else if (flag == "--smaps" && hasValue)
            options.smapsFile = argv[++i];
        else if (flag == "--timeout" && hasValue)
            options.timeoutMs = std::atoi(argv[++i]);
        else
            return std::nullopt;
    }
    // i stands on the -- here and is stepped over; without a -- it is already argc and no program
    // is collected.
    for (++i; i < argc; ++i)
        options.program.push_back(argv[i]);
    options.program.push_back(nullptr);
    // Because of the closing null pointer, a size below 2 means no program. The other tests refuse
    // what cannot be measured: nothing to wait for, hiding without a title to find the window by,
    // and a smaps copy without the idle phase that it is made after.
    if (options.program.size() < 2 || (!options.title && !options.tray)
        || (options.hideIdleMs && !options.title) || (options.smapsFile && !options.hideIdleMs))
        return std::nullopt;
    return options;
}

// Owns one XCB connection and wraps the requests needed here. XCB allocates replies and events
// with malloc: the methods free their replies, but an event from Next() belongs to the caller.
class XServer {
public:
    XServer() : connection_(xcb_connect(nullptr, nullptr))
    {
        // xcb_connect returns an object even when it fails, so the error must be asked for. root_
        // then stays XCB_NONE, which is what Usable() looks at.
        if (xcb_connection_has_error(connection_) == 0)
            root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~XServer() { xcb_disconnect(connection_); }
    // A copy would disconnect the same connection twice.
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Usable() const { return root_ != XCB_NONE; }
    xcb_window_t Root() const { return root_; }

    // Sets this client's mask for the window, replacing its earlier one; other clients keep
    // theirs. The request is only queued until something flushes it, such as waiting for a reply.
    void Listen(xcb_window_t window, uint32_t mask)
    {
        xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
    }

    // A round trip: every request before it has been handled by the server.
    void Sync()
    {
        // The answer itself is of no interest; waiting for it sends the queue and proves that the
        // server has got this far.
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_atom_t Atom(const char* name)
    {
        // The 0 lets the server create an atom that does not exist yet, so XCB_NONE only stands
        // for a failed request.
        auto* reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_NONE;
        free(reply);
        return atom;
    }

    // Empty when the property is missing, has another type or the window is already gone. The
    // length counts four-byte units, so at most 4096 bytes are read.
    std::string Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
    {
        auto* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, property, type, 0, 1024),
            nullptr);
        std::string value;
        if (reply != nullptr && reply->type != XCB_NONE)
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<size_t>(xcb_get_property_value_length(reply)));
        free(reply);
        return value;
    }

    // Viewable means that the window and all its ancestors are mapped, so an icon mapped inside a
    // hidden tray host does not count. A window that is gone gives false.
    bool Viewable(xcb_window_t window)
    {
        auto* reply = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr);
        const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        free(reply);
        return viewable;
    }

    void SendClose(xcb_window_t window, xcb_atom_t protocols, xcb_atom_t deleteWindow)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols;
        message.data.data32[0] = deleteWindow;
        message.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the server delivers the message to the client that created the
        // window, whatever events that client selected.
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        // Nothing after this waits for a reply, so without the flush the message could stay in
        // XCB's buffer.
        xcb_flush(connection_);
    }

    // The next event, or nullptr when none came before `until`.
    xcb_generic_event_t* Next(Clock::time_point until)
    {
        // Events that XCB has already read no longer show on the socket, so its queue is emptied
        // before each poll(); the other order could sleep while an event is waiting.
        for (;;) {
            if (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
                return event;
            // A broken connection also gives nullptr; its socket would make poll() return at once,
            // over and over, until the time is up.
            if (xcb_connection_has_error(connection_) != 0)
                return nullptr;
            // Worked out afresh in each round, so that waking early without an event does not
            // lengthen the wait. Less than a millisecond left counts as none.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0)
                return nullptr;
            pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&descriptor, 1, static_cast<int>(left));
        }
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
};

// Watches one started program's windows.
class Watch {
public:
    // Looks the atoms up once, at a round trip each, since they stay the same while the server
    // runs. x is held by reference and must outlive the watch.
    Watch(XServer& x, pid_t pid)
        : x_(x),
          pid_(pid),
          pidAtom_(x.Atom("_NET_WM_PID")),
          cardinal_(x.Atom("CARDINAL")),
          utf8_(x.Atom("UTF8_STRING")),
          netName_(x.Atom("_NET_WM_NAME"))
    {
    }

    // Matches windows that carry the started process's own id; those of a child process carry
    // another. A missing or wrongly sized property counts as not ours. XCB delivers the 32-bit
    // value in this machine's byte order, so copying the bytes is enough.
    bool Ours(xcb_window_t window)
    {
        const std::string value = x_.Property(window, pidAtom_, cardinal_);
        uint32_t pid = 0;
        if (value.size() != sizeof pid)
            return false;
        std::memcpy(&pid, value.data(), sizeof pid);
        return static_cast<pid_t>(pid) == pid_;
    }

    // Prefers the UTF-8 name and falls back to the older WM_NAME when that is empty.
    std::string Title(xcb_window_t window)
    {
        const std::string title = x_.Property(window, netName_, utf8_);
        return title.empty() ? x_.Property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) : title;
    }

private:
    XServer& x_;
    pid_t pid_;
    xcb_atom_t pidAtom_, cardinal_, utf8_, netName_;
};

// A line "VmRSS:   51200 kB" gives 51200: the first 6 characters are skipped, and atol passes over
// the blanks and stops at the unit. -1 when there is no such line, as for a process that has
// ended.
long ResidentKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

pid_t Start(std::vector<char*>& program)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // Returns only when it fails. _exit then ends the child without running the parent's exit
        // handlers or flushing its copied output buffers.
        execvp(program[0], program.data());
        std::perror(program[0]);
        _exit(127);
    }
    return pid;
}

void Stop(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    // waitpid gives 0 while the program still runs, so the loop ends early once it has gone; 200
    // rounds of 10 ms allow it about 2 seconds to end on SIGTERM.
    for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

} // namespace

// Works in two phases: the first loop waits for the window and the tray icon, the second, with
// --hide-idle, for the window to be unmapped after the close message. Status 2 means that nothing
// was measured, because of wrong usage or no X server.
int main(int argc, char** argv)
{
    std::optional<Options> options = ReadOptions(argc, argv);
    if (!options) {
        std::fprintf(
            stderr,
            "usage: %s [--window TITLE] [--tray] [--hide-idle MS [--smaps FILE]] [--timeout MS]"
            " -- PROGRAM ARGS...\n",
            argv[0]);
        return 2;
    }
    XServer x;
    if (!x.Usable()) {
        std::fprintf(stderr, "no X server on DISPLAY\n");
        return 2;
    }
    const xcb_atom_t protocols = x.Atom("WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = x.Atom("WM_DELETE_WINDOW");
    // The server must have this mask before the fork, or a quick program could map its window
    // unseen; Sync() makes sure of that.
    x.Listen(x.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    x.Sync();

    // Taken before the fork, so the figures include creating the process.
    const Clock::time_point start = Clock::now();
    const pid_t pid = Start(options->program);
    const Clock::time_point deadline = start + std::chrono::milliseconds(options->timeoutMs);
    // Its atom requests run while the program is already starting; events that arrive meanwhile
    // wait in XCB's queue.
    Watch watch(x, pid);
    std::optional<double> mapMs, trayMs;
    xcb_window_t window = XCB_NONE, icon = XCB_NONE;
    // A figure that was not asked for counts as there. The capture is by reference, so each call
    // sees the current values.
    const auto done = [&] { return (!options->title || mapMs) && (!options->tray || trayMs); };
    while (!done()) {
        xcb_generic_event_t* event = x.Next(deadline);
        if (event == nullptr)
            break;
        // The top bit only marks events that another client sent, so it is masked off before the
        // type is compared.
        switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            // map->event names the window whose mask reported the event, here the root for a
            // top-level window. Ours() and Title() cost round trips and come last, after the cheap
            // tests.
            if (map->event == x.Root() && options->title && !mapMs && watch.Ours(map->window)
                && watch.Title(map->window) == *options->title) {
                mapMs = MsSince(start);
                window = map->window;
            } else if (map->window == icon && !trayMs && x.Viewable(icon)) {
                trayMs = MsSince(start);
            }
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            // The tray host takes the icon's window from the root into its own.
            const auto* reparent = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
            // Only a move out of the root counts, and the first such window of the program is kept
            // as the icon.
            if (reparent->event == x.Root() && reparent->parent != x.Root() && options->tray
                && icon == XCB_NONE && watch.Ours(reparent->window)) {
                icon = reparent->window;
                // The icon is no longer a child of the root, so the root's mask does not report
                // its mapping any more.
                x.Listen(icon, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
                // The icon may have been mapped before the new mask took effect, and then no
                // MapNotify would follow. Asking after listening closes that gap, and waiting for
                // the reply also sends the queued mask.
                if (x.Viewable(icon))
                    trayMs = MsSince(start);
            }
            break;
        }
        default:
            break;
        }
        free(event);
    }

    std::optional<long> residentKib;
    // ReadOptions() accepts --hide-idle only with a title, so done() being true means that window
    // is set.
    if (done() && options->hideIdleMs) {
        // The window settles first (painted, deferred work done), then closes into hiding.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        x.SendClose(window, protocols, deleteWindow);
        bool hidden = false;
        // A limit of its own, counted from the close message and independent of --timeout.
        const Clock::time_point hideDeadline = Clock::now() + std::chrono::seconds(10);
        while (!hidden) {
            xcb_generic_event_t* event = x.Next(hideDeadline);
            if (event == nullptr)
                break;
            const auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
            // The type is tested first, so the cast pointer is only read when the event really is
            // an UnmapNotify.
            hidden = (event->response_type & 0x7f) == XCB_UNMAP_NOTIFY && unmap->window == window;
            free(event);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(*options->hideIdleMs));
        // waitpid gives 0 only while the program still runs; one that ended on closing its window
        // has no resident memory to report.
        if (hidden && waitpid(pid, nullptr, WNOHANG) == 0) {
            residentKib = ResidentKib(pid);
            if (options->smapsFile)
                std::ofstream(*options->smapsFile)
                    << std::ifstream("/proc/" + std::to_string(pid) + "/smaps").rdbuf();
        }
    }
    Stop(pid);

    bool complete = done();
    // A figure that was asked for but did not come is printed as -1, so the line keeps its fields
    // and the exit status tells of the failure.
    if (options->title)
        std::printf("map_ms=%.1f ", mapMs.value_or(-1));
    if (options->tray)
        std::printf("tray_ms=%.1f ", trayMs.value_or(-1));
    if (options->hideIdleMs) {
        std::printf("rss_kib=%ld ", residentKib.value_or(-1));
        complete = complete && residentKib;
    }
    std::printf("\n");
    return complete ? 0 : 1;
}
