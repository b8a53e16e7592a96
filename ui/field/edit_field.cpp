/*
 * Joins the text model, the view and Qt's widget events. An edit reaches the screen and assistive
 * technologies through the model's signals, connected in the constructor, so a method here changes
 * the model and leaves the follow-up to the modelXxx handlers. Changed text, size, font, style or
 * direction invalidates the view's layout, while a moved caret repaints and restarts the blink.
 * The caret's visibility is shared state: focus and caret moves set it, the timer toggles it and
 * painting reads it.
 */
#include "edit_field.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>

namespace {

// Taking an rvalue reference lets callers pass a temporary although Qt wants a pointer; the event
// lives until the call returns.
void sendAccessibilityEvent(QAccessibleEvent &&event)
{
    QAccessible::updateAccessibility(&event);
}

} // namespace

EditField::EditField(QWidget *parent)
    : QWidget(parent)
    , view_(model_, *this)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // With compression one key event may carry several characters, so typing takes the event's
    // whole text.
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_MacShowFocusRect);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
    connect(&model_, &TextModel::textReplaced, this, &EditField::modelReplacedText);
    connect(&model_, &TextModel::textReset, this, &EditField::modelResetText);
    connect(&model_, &TextModel::preeditChanged, this, [this] { view_.invalidate(); });
    // The commit comes back as an input method event, through which inputMethodEvent() hands the
    // text to the model.
    connect(
        &model_, &TextModel::preeditEnding, this, [] { QGuiApplication::inputMethod()->commit(); });
    connect(&model_, &TextModel::cursorChanged, this, &EditField::modelMovedCursor);
    installAccessibility();
}

// ---------------------------------------------------------------------------------------------
// What the model reports

void EditField::modelReplacedText(int position, const QString &removed, const QString &inserted)
{
    view_.invalidate();
    if (QAccessible::isActive()) {
        // Replacing "12" with "345" at position 3 reports a removal of "12" at 3, then an
        // insertion of "345" at 3; plain typing reports just the insertion.
        if (!removed.isEmpty())
            sendAccessibilityEvent(QAccessibleTextRemoveEvent(this, position, removed));
        if (!inserted.isEmpty())
            sendAccessibilityEvent(QAccessibleTextInsertEvent(this, position, inserted));
    }
}

void EditField::modelResetText(const QString &previous)
{
    view_.invalidate();
    if (QAccessible::isActive())
        sendAccessibilityEvent(QAccessibleTextUpdateEvent(this, 0, previous, model_.text()));
}

void EditField::modelMovedCursor()
{
    update();
    // A caret moved in a field without the focus must not start blinking. With the focus, the
    // restart keeps the caret visible right after each move, and the input method is told to ask
    // again for the caret's surroundings.
    if (hasFocus()) {
        startBlinking();
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    }
    if (QAccessible::isActive()) {
        const bool selected = model_.hasSelectedText();
        sendAccessibilityEvent(QAccessibleTextCursorEvent(this, model_.cursorPosition()));
        // With nothing selected both ends are sent as -1.
        sendAccessibilityEvent(QAccessibleTextSelectionEvent(
            this, selected ? model_.selectionStart() : -1, selected ? model_.selectionEnd() : -1));
    }
}

// The input method serves the widget that has the focus, so a reset from a field without it could
// abandon a composition in another widget.
void EditField::setText(const QString &text)
{
    // The input method's context is gone with the text it composed in: it starts afresh, and a
    // preedit goes with the old text.
    if (hasFocus())
        QGuiApplication::inputMethod()->reset();
    model_.setText(text);
}

// ---------------------------------------------------------------------------------------------
// The clipboard

void EditField::copy() const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Clipboard);
}

void EditField::cut()
{
    if (!hasSelectedText())
        return;
    // The copy comes first, since it reads the selection that the next line removes.
    copy();
    model_.removeSelection();
}

void EditField::paste(QClipboard::Mode mode)
{
    // An empty clipboard text still goes to the model when there is a selection; with neither, the
    // model is left untouched.
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    if (!pasted.isEmpty() || hasSelectedText())
        model_.paste(pasted);
}

// The selection was changed by the user: X11 offers it as the primary selection.
void EditField::selectionChangedByUser()
{
    // An empty selection leaves the primary selection holding what was last offered.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

// ---------------------------------------------------------------------------------------------
// Painting, the caret's blink and the size

void EditField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    view_.initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    // The selection shows only while the field has the focus in the active window; the caret also
    // while text dragged from elsewhere hovers over the field.
    view_.paint(&painter, (hasFocus() && isActiveWindow()) || dropCaretShown_,
        caretShown_ || dropCaretShown_);
}

void EditField::startBlinking()
{
    // The flash time is a full on-and-off cycle: 1000 ms toggles the caret every 500. Below 2 the
    // half would be 0, a timer that fires without pause, so the timer is stopped and the caret
    // stays on.
    caretShown_ = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    // A caret over a selection does not blink, nor is it shown.
    if (flashTime >= 2 && !hasSelectedText())
        blinkTimer_.start(flashTime / 2, this);
    else
        blinkTimer_.stop();
}

void EditField::stopBlinking()
{
    blinkTimer_.stop();
    caretShown_ = false;
}

void EditField::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == blinkTimer_.timerId()) {
        caretShown_ = !caretShown_;
        // Only the caret's few pixels are repainted.
        update(cursorRectAt(cursorPosition()));
    } else if (event->timerId() == tripleClickTimer_.timerId()) {
        // A QBasicTimer repeats, so it is stopped at its first expiry; from then on
        // mousePressEvent() no longer takes a press for a triple click.
        tripleClickTimer_.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

QSize EditField::sizeHint() const
{
    // Polishing may change the font, so it must come before the metrics are read.
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    // A font 12 pixels high counts as 14, before the margins; the style then adds its frame in
    // sizeFromContents().
    const int height = std::max(metrics.height(), 14) + 2 * FieldView::verticalMargin;
    const int width = metrics.horizontalAdvance(u'x') * 17 + 2 * FieldView::horizontalMargin;
    QStyleOptionFrame option;
    view_.initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QSize EditField::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // No style call adds the frame here, so it is counted by hand, on both sides; the width leaves
    // room for one character of the font's widest.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    return QSize(metrics.maxWidth() + 2 * (frame + FieldView::horizontalMargin),
        metrics.height() + 2 * (frame + FieldView::verticalMargin));
}

void EditField::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        view_.invalidate();
        update();
        break;
    // Activation decides whether the selection is painted and the palette only changes colours, so
    // the layout can stay and a repaint is enough.
    case QEvent::ActivationChange:
    case QEvent::PaletteChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void EditField::resizeEvent(QResizeEvent *event)
{
    view_.invalidate();
    QWidget::resizeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Focus

void EditField::focusInEvent(QFocusEvent *event)
{
    // The focus coming back with the window or after a popup is no entering of the field: the
    // selection stays as it was, as it does after a click.
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break;
    // This includes a plain setFocus(), whose reason is Qt::OtherFocusReason.
    default:
        selectAll();
    }
    startBlinking();
    QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
    update();
    QWidget::focusInEvent(event);
}

void EditField::focusOutEvent(QFocusEvent *event)
{
    // The counterpart of focusInEvent(): the selection must survive a popup such as the context
    // menu, or its Cut and Copy would find nothing selected.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        deselect();
    if (!model_.preedit().isEmpty())
        QGuiApplication::inputMethod()->commit();
    // Comes after the steps above, so that the caret ends up hidden even if they restarted the
    // blink.
    stopBlinking();
    update();
    QWidget::focusOutEvent(event);
}
