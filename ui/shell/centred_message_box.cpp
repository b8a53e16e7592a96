#include "centred_message_box.h"

#include "x11_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#ifdef Q_OS_WIN

void CentredMessageBox::showEvent(QShowEvent *event)
{
    // The box takes its size here, and Qt places it over its owner. Windows frames it as it is
    // created, so the frame is known at once.
    QMessageBox::showEvent(event);
    if (!event->spontaneous() && windowHandle())
        centre(frameExtents(this).value_or(windowHandle()->frameMargins()));
}

bool CentredMessageBox::event(QEvent *event)
{
    const bool handled = QMessageBox::event(event);
    // The box may still grow to its text after it is shown.
    if (event->type() == QEvent::Resize && isVisible() && windowHandle())
        centre(frameExtents(this).value_or(windowHandle()->frameMargins()));
    return handled;
}

#else

void CentredMessageBox::showEvent(QShowEvent *event)
{
    // The box takes its size here, and Qt places it over its owner.
    QMessageBox::showEvent(event);
    if (!event->spontaneous()) {
        // The window manager frames the box only once it is shown: until it tells the frame's
        // extents, those of the owner's frame stand in for them.
        awaitingFrame_ = true;
        const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
        frame_ = owner ? frameExtents(owner).value_or(QMargins()) : QMargins();
        centre(frame_);
    }
    keepCaptionEmpty(this);
}

bool CentredMessageBox::event(QEvent *event)
{
    // The window manager tells the frame's extents before it shows the framed box, which is then
    // moved into it, painted and activated. Without a window manager nothing frames it.
    const QEvent::Type type = event->type();
    if (awaitingFrame_ && isVisible()
        && (type == QEvent::Move || type == QEvent::Paint || type == QEvent::WindowActivate)) {
        if (const std::optional<QMargins> frame = frameExtents(this)) {
            awaitingFrame_ = false;
            frame_ = *frame;
            centre(frame_);
        } else if (type == QEvent::WindowActivate) {
            awaitingFrame_ = false;
        }
    }
    const bool handled = QMessageBox::event(event);
    // The box may still grow to its text after it is shown; it cannot be resized by hand, so a
    // new size always means centring it again.
    if (type == QEvent::Resize && isVisible())
        centre(frameExtents(this).value_or(frame_));
    return handled;
}

#endif

void CentredMessageBox::centre(const QMargins &frame)
{
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect workArea = screen->availableGeometry();
    const QSize frameSize = size().grownBy(frame);
    const QPoint frameCorner(workArea.x() + (workArea.width() - frameSize.width()) / 2,
        workArea.y() + (workArea.height() - frameSize.height()) / 2);
#ifdef Q_OS_WIN
    if (placeFrame(this, frameCorner))
        return;
#endif
    // The box itself goes inside the frame: the window manager frames it where it is put.
    setGeometry(QRect(frameCorner + QPoint(frame.left(), frame.top()), size()));
}
