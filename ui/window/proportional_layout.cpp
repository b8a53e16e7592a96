#include "proportional_layout.h"

#include "design_font.h"
#include "x11_window.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

int scaledLength(int reference, int client, int design)
{
    // Whole numbers throughout: floor(reference × client / design + 1/2) with no rounding error.
    const long long numerator = 2LL * reference * client + design;
    const auto rounded = static_cast<int>(numerator / (2LL * design));
    return std::max(1, rounded);
}

QRect scaled(const QRect &reference, const QSize &designSize, const QSize &clientSize)
{
    return QRect(scaledLength(reference.left(), clientSize.width(), designSize.width()),
        scaledLength(reference.top(), clientSize.height(), designSize.height()),
        scaledLength(reference.width(), clientSize.width(), designSize.width()),
        scaledLength(reference.height(), clientSize.height(), designSize.height()));
}

int scaledFontPoints(int referencePoints, const QSize &designSize, const QSize &clientSize)
{
    // W / designW <= H / designH, compared without dividing.
    const bool widthIsSmaller = 1LL * clientSize.width() * designSize.height()
        <= 1LL * clientSize.height() * designSize.width();
    if (widthIsSmaller)
        return scaledLength(referencePoints, clientSize.width(), designSize.width());
    return scaledLength(referencePoints, clientSize.height(), designSize.height());
}

QPoint centredOnDesktop(const QSize &windowSize, const QRect &desktop)
{
    const int left = desktop.left() + desktop.width() / 2 - windowSize.width() / 2;
    const int top = desktop.top() + desktop.height() / 2 - windowSize.height() / 2;
    return { std::max(left, desktop.left()), std::max(top, desktop.top()) };
}

TResizeKit::TResizeKit(QWidget *form, QWidget *clientArea, const QSize &designSize)
    : QObject(form)
    , form_(form)
    , clientArea_(clientArea)
    , designSize_(designSize)
{
    setObjectName(QStringLiteral("ResizeKit1"));
    form_->installEventFilter(this);
    clientArea_->installEventFilter(this);
}

void TResizeKit::takeReferences(std::vector<LayoutReference> controls, int formFontPoints)
{
    references_ = std::move(controls);
    formFontPoints_ = formFontPoints;
    applyLayout(clientArea_->size());
}

void TResizeKit::applyLayout(const QSize &clientSize)
{
    // The window is drawn once, after the pass, rather than after every control.
    form_->setUpdatesEnabled(false);

    QFont formFont = form_->font();
    setFontPoints(formFont, scaledFontPoints(formFontPoints_, designSize_, clientSize));
    form_->setFont(formFont);

    for (const LayoutReference &reference : references_) {
        QWidget *control = reference.control;
        if (reference.fontPoints > 0) {
            QFont font = control->font();
            setFontPoints(font, scaledFontPoints(reference.fontPoints, designSize_, clientSize));
            control->setFont(font);
        }
        QRect geometry = scaled(reference.geometry, designSize_, clientSize);
        switch (reference.sizing) {
        case Sizing::Scaled:
            break;
        case Sizing::FitsFont:
            geometry.setHeight(textHeight(control->font()) + 8);
            break;
        case Sizing::FitsCaption:
            if (const auto *label = qobject_cast<const QLabel *>(control)) {
                const QFontMetrics metrics(label->font());
                geometry.setSize(geometry.size().expandedTo(
                    QSize(metrics.horizontalAdvance(label->text()), textHeight(label->font()))));
            }
            break;
        }
        control->setGeometry(geometry);
    }

    form_->setUpdatesEnabled(true);
    laidOutSize_ = clientSize;
}

bool TResizeKit::eventFilter(QObject *watched, QEvent *event)
{
    // A size that changed while the window was minimised is laid out when it is restored.
    const bool resized = watched == clientArea_ && event->type() == QEvent::Resize;
    const bool restored = watched == form_ && event->type() == QEvent::WindowStateChange;
    if ((resized || restored) && !form_->isMinimized() && clientArea_->size() != laidOutSize_)
        applyLayout(clientArea_->size());
    else if (watched == form_ && event->type() == QEvent::Show && !placed_)
        placeOnFirstShow();
    // Back from maximised, the limit waits for the window's earlier size (see limitSize).
    if (placed_ && watched == form_
        && (event->type() == QEvent::WindowStateChange
            || (event->type() == QEvent::Resize && restoring_)))
        limitSize();
    // The frame is known once the window manager has framed the mapped window.
    const bool mapped = (watched == form_->windowHandle() && event->type() == QEvent::Expose)
        || (watched == form_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize));
    if (placed_ && !framed_ && mapped)
        fitFrame();
    return QObject::eventFilter(watched, event);
}

void TResizeKit::placeOnFirstShow()
{
    placed_ = true;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    // The task bar's area is left out of both the size limit and the placement.
    limitSize();
    if (QWindow *window = form_->windowHandle())
        window->installEventFilter(this);
    centre(form_->frameGeometry().size());
}

void TResizeKit::fitFrame()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
#ifdef Q_OS_WIN
    // The frame Windows drew, which Qt's own margins can miss by a few pixels.
    const QMargins frame = frameExtents(form_).value_or(form_->windowHandle()->frameMargins());
#else
    const QMargins frame = form_->windowHandle()->frameMargins();
#endif
    if (!primary || frame.isNull())
        return; // not framed yet, or never (no window manager)
    framed_ = true;
    // The outer window, frame included, fits the screen less the task bar; the first placement
    // could only centre the unframed window, so the framed one is centred once more. Its size is
    // counted here: the widget's own frame geometry may not have caught up with the frame yet.
    if (!(form_->isMaximized() || form_->isFullScreen()))
        normalFrame_ = frame;
    limitSize();
    centre(form_->size().grownBy(frame));
}

void TResizeKit::limitSize()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    // Maximised, the window manager fills the screen less the task bar with the window and a
    // frame of its maximised state, which is thinner than the normal one (openbox drops the
    // borders): the limit, counted with the normal frame, would leave the window short of the
    // work area, so the window manager's geometry is let through as it is.
    if (form_->isMaximized() || form_->isFullScreen()) {
        form_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        restoring_ = true;
        return;
    }
    const QSize limit = primary->availableGeometry().size().shrunkBy(normalFrame_);
    // Restored, the window manager gives the window its earlier size just after the change of
    // state; a limit set while it still has its maximised size would squeeze it to the limit.
    const bool fits = form_->width() <= limit.width() && form_->height() <= limit.height();
    if (restoring_ && !fits)
        return;
    restoring_ = false;
    form_->setMaximumSize(limit);
}

void TResizeKit::centre(const QSize &outerSize)
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary || form_->isMaximized() || form_->isFullScreen())
        return;
    const QRect available = primary->availableGeometry();
    QPoint corner = centredOnDesktop(outerSize, primary->virtualGeometry());
    corner.setX(std::clamp(corner.x(), available.left(),
        std::max(available.left(), available.right() + 1 - outerSize.width())));
    corner.setY(std::clamp(corner.y(), available.top(),
        std::max(available.top(), available.bottom() + 1 - outerSize.height())));
#ifdef Q_OS_WIN
    if (placeFrame(form_, corner))
        return;
#endif
    // The window manager puts the frame's corner there, whatever the widget knows of the frame.
    if (QWindow *window = form_->windowHandle())
        window->setFramePosition(corner);
    else
        form_->move(corner);
}
