#pragma once

#include <QMargins>
#include <QPoint>

#include <optional>

class QWidget;

// What the shell reads and writes of a top-level window's X11 properties itself, where Qt does not
// do what the program needs. Each needs the window's native window; on Windows the frame is read
// from the native window, and the caption needs nothing.

/// Gives the window an empty caption when its title is empty, where Qt would caption it with the
/// application's name instead.
void keepCaptionEmpty(QWidget *window);

/// The extents of the frame the window manager has put around the window, as it tells them in
/// _NET_FRAME_EXTENTS; none before it has framed the window, or without a window manager. On
/// Windows, the frame of the native window as Windows has drawn it (none before it exists).
std::optional<QMargins> frameExtents(const QWidget *window);

#ifdef Q_OS_WIN
/// Puts the window's frame, as Windows has drawn it, with its top-left corner at `corner`: Qt
/// would place it with its own margins (see frameExtents). Returns false before the native
/// window exists.
bool placeFrame(QWidget *window, const QPoint &corner);
#endif
