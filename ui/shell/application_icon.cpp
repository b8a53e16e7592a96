#include "application_icon.h"

#include <QApplication>
#include <QIcon>

void installApplicationIcon()
{
    // The icon's PNGs live in a static library that nothing else refers to; without this the
    // linker would leave them out of the program.
    Q_INIT_RESOURCE(app_icon);

    // The drawn sizes a title bar and a task bar pick from, so that neither scales a blurred
    // one; PNG needs no image-format plugin. Each size is decoded at start-up and sent to the
    // window system, so the large ones, which only launchers show, come from the installed
    // hicolor theme through the desktop entry instead.
    QIcon icon;
    for (const int size : { 16, 32, 48, 64 })
        icon.addFile(
            QStringLiteral(":/icons/compound-interest-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    // Wayland compositors and task bars find the entry's name and icon through this.
    QGuiApplication::setDesktopFileName(QStringLiteral("compound-interest"));
}
