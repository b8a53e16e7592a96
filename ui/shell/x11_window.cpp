#include "x11_window.h"

#ifdef Q_OS_WIN

#include <QWidget>

#include <qt_windows.h>

// Windows captions a window with its title as it is.
void keepCaptionEmpty(QWidget *) { }

// The frame as the window has it: Qt's own margins, worked out from the window's style, can
// differ from it by a few pixels (under wine the caption is taller than Qt counts).
std::optional<QMargins> frameExtents(const QWidget *window)
{
    if (!window->internalWinId())
        return std::nullopt;
    const HWND handle = reinterpret_cast<HWND>(window->internalWinId());
    RECT outer {};
    RECT client {};
    POINT corner {};
    if (!GetWindowRect(handle, &outer) || !GetClientRect(handle, &client)
        || !ClientToScreen(handle, &corner))
        return std::nullopt;
    const QMargins frame(corner.x - outer.left, corner.y - outer.top,
        outer.right - (corner.x + client.right), outer.bottom - (corner.y + client.bottom));
    if (frame.isNull())
        return std::nullopt;
    return frame;
}

bool placeFrame(QWidget *window, const QPoint &corner)
{
    if (!window->internalWinId())
        return false;
    return SetWindowPos(reinterpret_cast<HWND>(window->internalWinId()), nullptr, corner.x(),
        corner.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

#else

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {

/// The X connection and the window's X window; a null connection off X11 or before the native
/// window exists.
std::pair<xcb_connection_t *, xcb_window_t> x11Window(const QWidget *window)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window->testAttribute(Qt::WA_WState_Created))
        return { nullptr, 0 };
    return { x11->connection(), xcb_window_t(window->winId()) };
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

void keepCaptionEmpty(QWidget *window)
{
    const auto [connection, id] = x11Window(window);
    if (!connection || !window->windowTitle().isEmpty())
        return;
    // Qt writes the application's name into the name that window managers show, _NET_WM_NAME,
    // and the title itself, empty, into the older WM_NAME: both are written empty here.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_NAME"),
        atom(connection, "UTF8_STRING"), 8, 0, nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
        8, 0, nullptr);
    xcb_flush(connection);
}

std::optional<QMargins> frameExtents(const QWidget *window)
{
    const auto [connection, id] = x11Window(window);
    if (!connection)
        return std::nullopt;
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, false, id,
        atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    // left, right, top, bottom
    const auto *extents = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

#endif
