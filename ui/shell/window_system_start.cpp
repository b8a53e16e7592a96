#include "window_system_start.h"

#include "program_version.h"

#include <QByteArray>
#include <QList>
#include <QMessageLogContext>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

/// One message Qt sent while the watch was on, with copies of its context's texts.
struct HeldMessage
{
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

/// The watch's state, reached from the message handler (a plain function).
struct WatchState
{
    std::mutex mutex;
    /// The line printed when the window system cannot be started; empty while no watch is on.
    std::string failureLine;
    QtMessageHandler previousHandler = nullptr;
    std::vector<HeldMessage> held;
};

WatchState &state()
{
    static WatchState instance;
    return instance;
}

/// Qt's fatal message when none of the platform plugins asked for could be initialised.
bool isPlatformStartFailure(QtMsgType type, const QString &text)
{
    return type == QtFatalMsg && text.contains(QLatin1String("platform plugin"));
}

void passOn(QtMessageHandler handler, const HeldMessage &message)
{
    const QMessageLogContext context(message.file.isNull() ? nullptr : message.file.constData(),
        message.line, message.function.isNull() ? nullptr : message.function.constData(),
        message.category.isNull() ? nullptr : message.category.constData());
    handler(message.type, context, message.text);
}

void watchMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    WatchState &watchState = state();
    std::unique_lock lock(watchState.mutex);
    if (isPlatformStartFailure(type, text) && !watchState.failureLine.empty()) {
        // Qt would abort() once this returns: nothing has been made that needs tearing down.
        const std::string line = watchState.failureLine + '\n';
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    HeldMessage message { type, QByteArray(context.file), context.line,
        QByteArray(context.function), QByteArray(context.category), text };
    if (type != QtFatalMsg) {
        watchState.held.push_back(std::move(message));
        return;
    }
    // Another fatal failure ends the program as Qt ends it, after what came before it.
    std::vector<HeldMessage> held = std::move(watchState.held);
    const QtMessageHandler previous = watchState.previousHandler;
    lock.unlock();
    for (const HeldMessage &earlier : held)
        passOn(previous, earlier);
    passOn(previous, message);
}

/// The value of "-NAME VALUE" or "--NAME VALUE" among Qt's options, as Qt reads it.
QByteArray optionValue(int argc, char **argv, const char *name)
{
    QByteArray value;
    for (int i = 1; i + 1 < argc; ++i) {
        const char *argument = argv[i];
        if (argument[0] != '-')
            continue;
        argument += argument[1] == '-' ? 2 : 1;
        if (std::strcmp(argument, name) == 0)
            value = argv[++i];
    }
    return value;
}

/// Whether every platform in a Qt platform list ("xcb", "wayland;xcb", "xcb:option") is X11's.
bool asksForX11Only(const QByteArray &platforms)
{
    const QList<QByteArray> names = platforms.split(';');
    for (const QByteArray &entry : names) {
        const qsizetype options = entry.indexOf(':');
        const QByteArray name = (options < 0 ? entry : entry.left(options)).trimmed();
        if (name != "xcb")
            return false;
    }
    return true;
}

} // namespace

WindowSystemStartWatch::WindowSystemStartWatch(int argc, char **argv)
{
    // Qt takes -platform before QT_QPA_PLATFORM; the default is X11's, and Windows' own on
    // Windows.
    QByteArray platform = optionValue(argc, argv, "platform");
    if (platform.isEmpty())
        platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty()) {
#ifdef Q_OS_WIN
        platform = "windows";
#else
        platform = "xcb";
#endif
    }
    std::string failureLine = std::string(programName) + ": ";
    if (asksForX11Only(platform)) {
        QByteArray display = optionValue(argc, argv, "display");
        if (display.isEmpty())
            display = qgetenv("DISPLAY");
        failureLine += "cannot open display: ";
        failureLine
            += display.isEmpty() ? std::string("DISPLAY is not set") : display.toStdString();
    } else {
        failureLine += "cannot start the window system: the Qt platform plugin \""
            + platform.toStdString() + "\" could not be initialized";
    }

    WatchState &watchState = state();
    const std::lock_guard lock(watchState.mutex);
    watchState.failureLine = std::move(failureLine);
    watchState.held.clear();
    watchState.previousHandler = qInstallMessageHandler(watchMessage);
    watching_ = true;
}

WindowSystemStartWatch::~WindowSystemStartWatch()
{
    end();
}

void WindowSystemStartWatch::end()
{
    if (!watching_)
        return;
    watching_ = false;
    WatchState &watchState = state();
    std::unique_lock lock(watchState.mutex);
    qInstallMessageHandler(watchState.previousHandler);
    std::vector<HeldMessage> held = std::move(watchState.held);
    const QtMessageHandler previous = watchState.previousHandler;
    watchState.failureLine.clear();
    watchState.previousHandler = nullptr;
    lock.unlock();
    for (const HeldMessage &message : held)
        passOn(previous, message);
}
