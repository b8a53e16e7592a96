#include "application_icon.h"

#include <QApplication>
#include <QIcon>

void installApplicationIcon()
{
    // The icon's PNGs live in a static library that nothing else refers to; without this the
    // linker would leave them out of the program.
    Q_INIT_RESOURCE(app_icon);

    // Every size the hicolor theme gets, so that the title bar and the task bar each pick a drawn
    // size instead of a blurred scaling; PNG needs no image-format plugin.
    QIcon icon;
    for (const int size : { 16, 32, 48, 64, 128, 256 })
        icon.addFile(
            QStringLiteral(":/icons/compound-interest-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    // Wayland compositors and task bars find the entry's name and icon through this.
    QGuiApplication::setDesktopFileName(QStringLiteral("compound-interest"));
}
