#include "hint_timing.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace {

class PreciseHintTimer final : public HintTimer
{
public:
    explicit PreciseHintTimer(std::function<void()> timeout)
    {
        // A coarse timer may fire 5 % early or late: 125 ms either way on the hint's 2500 ms.
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(timeout));
    }

    void start(std::chrono::milliseconds interval) override { timer_.start(interval); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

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
    : HintTiming(
        [](std::function<void()> timeout) {
            return std::make_unique<PreciseHintTimer>(std::move(timeout));
        },
        parent)
{
}

HintTiming::HintTiming(const HintTimerFactory &makeTimer, QObject *parent)
    : QObject(parent)
    , pauseTimer_(makeTimer([this] { showHint(hintedControlAt(pointer_)); }))
    // The control keeps its place in shownFor_: its hint comes back only after the pointer has
    // been elsewhere.
    , hideTimer_(makeTimer([] { hideHintNow(); }))
{
}

HintTiming::~HintTiming() = default;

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
    else
        // The short pause lets this move's own events, the Leave of the control the hint was for
        // among them, go by first: a Leave after the hint is up makes Qt take it down 300 ms later.
        pauseTimer_->start(hideTimer_->isActive() ? hintShortPause : hintPause);
}

void HintTiming::showHint(QWidget *control)
{
    if (!control)
        return;
    pauseTimer_->stop();
    shownFor_ = control;
    // Qt would hide the hint after a time of its own that grows with the text; ours is shorter.
    QToolTip::showText(pointer_, control->toolTip(), control);
    hideTimer_->start(hintHidePause);
}

void HintTiming::cancelHint()
{
    pauseTimer_->stop();
    hideTimer_->stop();
    shownFor_ = nullptr;
    hideHintNow();
}
