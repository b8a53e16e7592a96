// Asks a top-level window to close the way a window manager's close button (or Alt+F4) does: by
// sending it the WM_DELETE_WINDOW client message. A bare X server runs no window manager to do
// it, and destroying the window instead (xdotool windowclose) pulls it from under the program
// rather than letting the program close it and quit on its own.
//   close_window WINDOW-ID
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: close_window WINDOW-ID\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "close_window: cannot open the X display\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);

    // Closing the display flushes the request; the program may already be gone by the time the
    // server has delivered it, which is not this tool's failure.
    XCloseDisplay(display);
    return sent ? 0 : 1;
}
