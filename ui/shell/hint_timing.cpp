#include "hint_timing.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

namespace {

/// The control under the pointer, or failing that the nearest enclosing one, that has a hint.
QWidget *hintedControlAt(const QPoint &globalPosition)
{
    for (QWidget *widget = QApplication::widgetAt(globalPosition); widget;
         widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        if (!widget->toolTip().isEmpty())
            return widget;
    }
    return nullptr;
}

bool isHintWindow(QObject *object)
{
    const auto *widget = qobject_cast<QWidget *>(object);
    return widget && widget->window()->windowType() == Qt::ToolTip;
}

/// Takes the hint down at once. QToolTip::hideText() alone would leave it up another 300 ms; the
/// tool tip window Qt keeps is hidden here and replaced by a new one at the next hint.
void hideHintNow()
{
    QToolTip::hideText();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (isHintWindow(window) && window->isVisible())
            window->hide();
    }
}

} // namespace

HintTiming::HintTiming(QObject *parent)
    : QObject(parent)
{
    // A coarse timer may fire 5 % early or late: 125 ms either way on the hint's 2500 ms.
    pauseTimer_.setTimerType(Qt::PreciseTimer);
    hideTimer_.setTimerType(Qt::PreciseTimer);
    pauseTimer_.setSingleShot(true);
    pauseTimer_.setInterval(hintPause);
    connect(&pauseTimer_, &QTimer::timeout, this, [this] { showHint(hintedControlAt(pointer_)); });
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(hintHidePause);
    // The control keeps its place in shownFor_: its hint comes back only after the pointer has
    // been elsewhere.
    connect(&hideTimer_, &QTimer::timeout, this, [] { hideHintNow(); });
}

bool HintTiming::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        // Qt's own delays differ from ours; hints are shown by the timers here only.
        return true;
    case QEvent::MouseMove:
        if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton && !isHintWindow(watched))
            pointerMoved(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        break;
    case QEvent::Leave:
        // The pointer left one of the program's windows.
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()
            && !isHintWindow(watched))
            cancelHint();
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::Wheel:
    case QEvent::ApplicationActivate:
    case QEvent::ApplicationDeactivate:
    case QEvent::ApplicationStateChange:
        cancelHint();
        break;
    default:
        break;
    }
    return false;
}

void HintTiming::pointerMoved(const QPoint &globalPosition)
{
    pointer_ = globalPosition;
    QWidget *const control = hintedControlAt(globalPosition);
    if (!control)
        cancelHint();
    else if (control == shownFor_)
        return;
    else if (hideTimer_.isActive())
        showHint(control);
    else
        pauseTimer_.start();
}

void HintTiming::showHint(QWidget *control)
{
    if (!control)
        return;
    pauseTimer_.stop();
    shownFor_ = control;
    // Qt would hide the hint after a time of its own that grows with the text; ours is shorter.
    QToolTip::showText(pointer_, control->toolTip(), control);
    hideTimer_.start();
}

void HintTiming::cancelHint()
{
    pauseTimer_.stop();
    hideTimer_.stop();
    shownFor_ = nullptr;
    hideHintNow();
}
