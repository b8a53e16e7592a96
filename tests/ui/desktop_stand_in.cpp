// The rest of a desktop, as the window tests on a real X server need it beyond xdotool, xprop and
// xwininfo: asking the window manager to maximise a window and to restore it, a dock window that
// reserves a strip for a task bar, a plain window of another program to take the activation, and
// the timing of the program's hint (tool tip) windows as seen by the X server.
//   desktop_stand_in maximise WINDOW-ID
//   desktop_stand_in restore WINDOW-ID     (from maximised)
//   desktop_stand_in dock HEIGHT           (keeps a dock window at the bottom until killed)
//   desktop_stand_in window TITLE          (keeps a plain 200 x 100 window until killed)
//   desktop_stand_in hint-times ROUNDS HX HY H2X H2Y NX NY
// hint-times moves the pointer onto (HX, HY), a control with a hint, onto (H2X, H2Y), another
// one, and onto (NX, NY), a spot with none (root coordinates), and prints per round, in
// milliseconds:
//   shown_after=  from resting on the control until a hint window is mapped
//   gone_after=   from resting on the control until the hint window is unmapped, the pointer
//                 left where it is
//   next_gone_after=  from moving straight onto the other control while the hint is up until
//                 the hint window is unmapped
// A time that never came is printed as -1. Each figure starts before the program could have
// seen the pointer move, so a busy machine can only make it longer.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

/// Windows come and go while they are looked at; a window that has just gone is no error.
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

Atom atom(Display *display, const char *name)
{
    return XInternAtom(display, name, False);
}

void sendToRoot(Display *display, Window window, const char *type, std::vector<long> data)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom(display, type);
    event.xclient.format = 32;
    for (std::size_t i = 0; i < data.size() && i < 5; ++i)
        event.xclient.data.l[i] = data[i];
    XSendEvent(display, DefaultRootWindow(display), False,
        SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

/// Adds (1) or removes (0) both maximised states, as a pager (source 2) asks for it.
int maximise(Display *display, Window window, long add)
{
    sendToRoot(display, window, "_NET_WM_STATE",
        { add, long(atom(display, "_NET_WM_STATE_MAXIMIZED_VERT")),
            long(atom(display, "_NET_WM_STATE_MAXIMIZED_HORZ")), 2, 0 });
    return 0;
}

Window createWindow(Display *display, int x, int y, int width, int height, const char *title)
{
    const int screen = DefaultScreen(display);
    const Window window
        = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, unsigned(width),
            unsigned(height), 0, BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, title);
    XSizeHints hints {};
    hints.flags = PPosition | PSize;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(display, window, &hints);
    return window;
}

[[noreturn]] void keepUntilKilled(Display *display, Window window)
{
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            std::printf("0x%lx\n", window);
            std::fflush(stdout);
        }
    }
}

[[noreturn]] void dock(Display *display, int height)
{
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    const int top = DisplayHeight(display, screen) - height;
    const Window window = createWindow(display, 0, top, width, height, "task bar");
    const Atom dockType = atom(display, "_NET_WM_WINDOW_TYPE_DOCK");
    XChangeProperty(display, window, atom(display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
        PropModeReplace, reinterpret_cast<const unsigned char *>(&dockType), 1);
    // left, right, top, bottom, then the partial strut's start and end on each side.
    const long strut[12] = { 0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1 };
    XChangeProperty(display, window, atom(display, "_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32,
        PropModeReplace, reinterpret_cast<const unsigned char *>(strut), 12);
    XChangeProperty(display, window, atom(display, "_NET_WM_STRUT"), XA_CARDINAL, 32,
        PropModeReplace, reinterpret_cast<const unsigned char *>(strut), 4);
    keepUntilKilled(display, window);
}

bool isHintWindow(Display *display, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    bool hint = false;
    if (XGetWindowProperty(display, window, atom(display, "_NET_WM_WINDOW_TYPE"), 0, 16, False,
            XA_ATOM, &type, &format, &count, &after, &data)
            == Success
        && data && format == 32) {
        const Atom tooltip = atom(display, "_NET_WM_WINDOW_TYPE_TOOLTIP");
        const auto *types = reinterpret_cast<const Atom *>(data);
        for (unsigned long i = 0; i < count; ++i)
            hint = hint || types[i] == tooltip;
    }
    if (data)
        XFree(data);
    return hint;
}

/// Whether a hint (tool tip) window is mapped on the screen now.
bool hintShows(Display *display)
{
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    bool shows = false;
    for (unsigned int i = 0; i < count && !shows; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes)
            && attributes.map_state == IsViewable && isHintWindow(display, children[i]))
            shows = true;
    }
    if (children)
        XFree(children);
    return shows;
}

long millisecondsSince(Clock::time_point since)
{
    return long(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

/// Polls until the hint shows (or is gone) and returns the milliseconds since `since`, or -1.
long waitForHint(Display *display, bool shows, Clock::time_point since, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        if (hintShows(display) == shows)
            return millisecondsSince(since);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
}

Clock::time_point movePointer(Display *display, int x, int y)
{
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    XFlush(display);
    return Clock::now();
}

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

struct Point
{
    int x = 0;
    int y = 0;
};

/// Moves onto `at` in two small steps, so the pointer arrives and then comes to rest, and returns
/// when it came to rest.
Clock::time_point restOn(Display *display, Point at)
{
    movePointer(display, at.x - 1, at.y);
    return movePointer(display, at.x, at.y);
}

int hintTimes(Display *display, int rounds, Point hinted, Point next, Point bare)
{
    // Generous: a hint that never comes or never goes is a failure whatever the load.
    constexpr int timeoutMs = 15000;
    for (int round = 0; round < rounds; ++round) {
        // Away from every hint long enough for any hint to go and the pause to start afresh.
        movePointer(display, bare.x, bare.y);
        waitForHint(display, false, Clock::now(), timeoutMs);
        pause(700);
        Clock::time_point rest = restOn(display, hinted);
        const long shownAfter = waitForHint(display, true, rest, timeoutMs);
        const long goneAfter = shownAfter < 0 ? -1 : waitForHint(display, false, rest, timeoutMs);

        // Elsewhere and back, so the hint comes again; then straight onto the other control
        // while it is up.
        movePointer(display, bare.x, bare.y);
        pause(700);
        rest = restOn(display, hinted);
        long nextGoneAfter = -1;
        if (waitForHint(display, true, rest, timeoutMs) >= 0) {
            pause(1000);
            const Clock::time_point moved = movePointer(display, next.x, next.y);
            nextGoneAfter = waitForHint(display, false, moved, timeoutMs);
        }
        std::printf("shown_after=%ld gone_after=%ld next_gone_after=%ld\n", shownAfter, goneAfter,
            nextGoneAfter);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open display\n", argv[0]);
        return 2;
    }
    XSetErrorHandler(ignoreError);
    if (command == "maximise" && argc == 3)
        return maximise(display, std::strtoul(argv[2], nullptr, 0), 1);
    if (command == "restore" && argc == 3)
        return maximise(display, std::strtoul(argv[2], nullptr, 0), 0);
    if (command == "dock" && argc == 3)
        dock(display, std::atoi(argv[2]));
    if (command == "window" && argc == 3)
        keepUntilKilled(display, createWindow(display, 0, 0, 200, 100, argv[2]));
    if (command == "hint-times" && argc == 9)
        return hintTimes(display, std::atoi(argv[2]), { std::atoi(argv[3]), std::atoi(argv[4]) },
            { std::atoi(argv[5]), std::atoi(argv[6]) }, { std::atoi(argv[7]), std::atoi(argv[8]) });
    std::fprintf(stderr,
        "usage: %s maximise|restore WINDOW-ID | dock HEIGHT | window TITLE\n"
        "       | hint-times ROUNDS HX HY H2X H2Y NX NY\n",
        argv[0]);
    return 2;
}
