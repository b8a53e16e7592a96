// Asks an X11 client whether it answers, the way a window manager does, and watches for new
// windows.
//   answer_clock ping WINDOW-ID TIMEOUT-MS
//       sends _NET_WM_PING and waits for the client's reply on the root window; prints the
//       wall-clock time (nanoseconds since the epoch) at which the reply came, or fails after
//       TIMEOUT-MS. A client answers only when its event loop runs, so the reply shows when the
//       window answers input again.
//   answer_clock answer WINDOW-ID TIMEOUT-MS
//       waits until the window has handled what it was sent before and answers quickly again:
//       pings once, then again and again until a ping is answered within 100 ms, and prints the
//       time of that reply. Qt answers a ping as soon as it reads it from the X server, before
//       the key and mouse events read with it are handled, so one ping alone shows only that the
//       events were read; the next one waits for them to be handled.
//   answer_clock wait-map TIMEOUT-MS
//       prints "ready" once it listens, then the wall-clock time at which the next top-level
//       window is mapped (nanoseconds since the epoch) and its id; for a bare X server without a
//       window manager, where every top-level window is a child of the root.

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <poll.h>

namespace {

long long nowNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Waits for the next event for at most until `deadline`; false when the time ran out.
bool nextEvent(Display *display, XEvent &event, long long deadline)
{
    while (!XPending(display)) {
        const long long left = deadline - nowNanoseconds();
        if (left <= 0)
            return false;
        pollfd descriptor { ConnectionNumber(display), POLLIN, 0 };
        poll(&descriptor, 1, int(left / 1000000) + 1);
    }
    XNextEvent(display, &event);
    return true;
}

// Sends one ping; the time of the reply, or 0 when none came by `deadline`.
long long pingOnce(Display *display, Window window, long long deadline)
{
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom pingAtom = XInternAtom(display, "_NET_WM_PING", False);
    static long sent = 0; // keeps the stamps of pings sent within one millisecond apart
    const long stamp = long(nowNanoseconds() / 1000000 & 0x3fffffff) + ++sent;

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(pingAtom);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = long(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);

    XEvent reply {};
    while (nextEvent(display, reply, deadline)) {
        if (reply.type == ClientMessage && reply.xclient.message_type == protocols
            && Atom(reply.xclient.data.l[0]) == pingAtom && reply.xclient.data.l[1] == stamp)
            return nowNanoseconds();
    }
    return 0;
}

int ping(Display *display, Window window, long timeoutMs)
{
    const long long replied = pingOnce(display, window, nowNanoseconds() + timeoutMs * 1000000LL);
    if (!replied) {
        std::fprintf(stderr, "window 0x%lx did not answer within %ld ms\n", window, timeoutMs);
        return 1;
    }
    std::printf("%lld\n", replied);
    return 0;
}

int answer(Display *display, Window window, long timeoutMs)
{
    const long long deadline = nowNanoseconds() + timeoutMs * 1000000LL;
    long long replied = pingOnce(display, window, deadline);
    while (replied) {
        const long long sent = nowNanoseconds();
        replied = pingOnce(display, window, deadline);
        if (replied && replied - sent <= 100000000LL) {
            std::printf("%lld\n", replied);
            return 0;
        }
    }
    std::fprintf(stderr, "window 0x%lx did not settle within %ld ms\n", window, timeoutMs);
    return 1;
}

int waitMap(Display *display, long timeoutMs)
{
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    const long long deadline = nowNanoseconds() + timeoutMs * 1000000LL;
    XEvent event {};
    while (nextEvent(display, event, deadline)) {
        if (event.type == MapNotify) {
            std::printf("%lld 0x%lx\n", nowNanoseconds(), event.xmap.window);
            return 0;
        }
    }
    std::fprintf(stderr, "no window was mapped within %ld ms\n", timeoutMs);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open display\n", argv[0]);
        return 2;
    }
    if (argc == 4 && std::strcmp(argv[1], "ping") == 0)
        return ping(display, std::strtoul(argv[2], nullptr, 0), std::strtol(argv[3], nullptr, 10));
    if (argc == 4 && std::strcmp(argv[1], "answer") == 0)
        return answer(
            display, std::strtoul(argv[2], nullptr, 0), std::strtol(argv[3], nullptr, 10));
    if (argc == 3 && std::strcmp(argv[1], "wait-map") == 0)
        return waitMap(display, std::strtol(argv[2], nullptr, 10));
    std::fprintf(
        stderr, "usage: %s ping|answer WINDOW-ID TIMEOUT-MS | wait-map TIMEOUT-MS\n", argv[0]);
    return 2;
}
