#pragma once

#include <QMargins>

#include <optional>

class QWidget;

// What the shell reads and writes of a top-level window's X11 properties itself, where Qt does not
// do what the program needs. Each needs the window's native window; on other platforms they do
// nothing.

/// Gives the window an empty caption when its title is empty, where Qt would caption it with the
/// application's name instead.
void keepCaptionEmpty(QWidget *window);

/// The extents of the frame the window manager has put around the window, as it tells them in
/// _NET_FRAME_EXTENTS; none before it has framed the window, or without a window manager.
std::optional<QMargins> frameExtents(const QWidget *window);
