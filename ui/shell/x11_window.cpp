#include "x11_window.h"

#ifdef Q_OS_WIN

// Windows captions a window with its title as it is, and frames it itself, where Qt knows the
// frame; nothing needs reading from the window system.
void keepCaptionEmpty(QWidget *) { }

std::optional<QMargins> frameExtents(const QWidget *)
{
    return std::nullopt;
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
