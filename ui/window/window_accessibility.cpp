#include "window_accessibility.h"

#include "main_window.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Qt asks the factories for each class of a widget's hierarchy, most derived first, so a label
// (a QFrame too) is still asked for as a QLabel and keeps Qt's own object.
QAccessibleInterface *windowAccessible(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // A plain QWidget is a client area, which AT-SPI reports as a "filler"; the window is a frame.
    // Its name stays Qt's: the caption.
    if (className == QLatin1String(TForm1::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::Window);
    // The window's framed boxes only group controls; Qt reports a bare QFrame as a "frame", which
    // a screen reader takes for another window.
    if (className == QLatin1String("QFrame") && qobject_cast<TForm1 *>(widget->window()))
        return new QAccessibleWidget(widget, QAccessible::Pane);
    return nullptr;
}

} // namespace

void installWindowAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
