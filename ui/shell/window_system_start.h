#pragma once

#include <QtGlobal>

#include <string>

/// Watches the creation of the application object, where Qt connects to the window system.
/// When no platform plugin can start there (no X display, or one that cannot be reached), Qt
/// prints a page of messages and aborts; while a watch is on, the program ends instead with one
/// line on standard error, such as "compound-interest: cannot open display: :1", and exit code
/// 1. Qt's other messages while the watch is on are held back and passed on when it ends, so a
/// start that succeeds prints what it always printed.
class WindowSystemStartWatch
{
public:
    /// Reads the platform and display asked for (-platform, -display, QT_QPA_PLATFORM, DISPLAY)
    /// before the application object takes Qt's options out of argv.
    WindowSystemStartWatch(int argc, char **argv);
    ~WindowSystemStartWatch();
    Q_DISABLE_COPY_MOVE(WindowSystemStartWatch)

    /// Ends the watch: Qt's own message handling is back, and the held messages go through it.
    void end();

private:
    bool watching_ = false;
};
