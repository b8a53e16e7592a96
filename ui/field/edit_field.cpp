#include "edit_field.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <limits>

namespace {

// QLineEdit's own margins between its frame and its text.
constexpr int horizontalMargin = 2;
constexpr int verticalMargin = 1;
// How far grapheme boundaries are looked for around a position; a cluster is never longer.
constexpr int graphemeReach = 64;
// The input method sees this much text on each side of the caret, never the whole of a long one.
constexpr int surroundingReach = 1024;

QString menuText(const char *text, QKeySequence::StandardKey key)
{
    QString shown = QCoreApplication::translate("QLineEdit", text);
    const QKeySequence shortcut(key);
    if (!shortcut.isEmpty())
        shown += u'\t' + shortcut.toString(QKeySequence::NativeText);
    return shown;
}

bool isAcceptableInput(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    // Ctrl and Ctrl+Shift are shortcuts; AltGr (Alt+Ctrl) types characters on some keyboards.
    if (event->modifiers() == Qt::ControlModifier
        || event->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse)
        return true;
    return c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

void sendAccessibilityEvent(QAccessibleEvent &&event)
{
    QAccessible::updateAccessibility(&event);
}

} // namespace

EditField::EditField(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_MacShowFocusRect);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
    layout_.setCacheEnabled(true);
    installAccessibility();
}

int EditField::maxLength() const
{
    return std::numeric_limits<int>::max();
}

// ---------------------------------------------------------------------------------------------
// Text and selection

void EditField::setText(const QString &text)
{
    const QString old = text_;
    text_ = text; // shared, not copied
    cursor_ = anchor_ = int(text_.size());
    history_.clear();
    undone_ = 0;
    separated_ = true;
    preedit_.clear();
    invalidateLayout();
    if (QAccessible::isActive())
        sendAccessibilityEvent(QAccessibleTextUpdateEvent(this, 0, old, text_));
    caretMoved();
}

void EditField::insert(const QString &text)
{
    separated_ = true;
    const int start = std::min(cursor_, anchor_);
    const int end = std::max(cursor_, anchor_);
    replace(start, end, text, false);
}

void EditField::setCursorPosition(int position)
{
    moveCursor(std::clamp(position, 0, int(text_.size())), false);
}

QString EditField::selectedText() const
{
    if (!hasSelectedText())
        return QString();
    const int start = selectionStart();
    const int length = selectionEnd() - start;
    return length == text_.size() ? text_ : text_.mid(start, length);
}

void EditField::setSelection(int start, int length)
{
    const int size = int(text_.size());
    start = std::clamp(start, 0, size);
    const int end = std::clamp(start + length, 0, size);
    anchor_ = start;
    cursor_ = end;
    separated_ = true;
    caretMoved();
}

void EditField::selectAll()
{
    anchor_ = 0;
    cursor_ = int(text_.size());
    separated_ = true;
    caretMoved();
}

void EditField::deselect()
{
    if (!hasSelectedText())
        return;
    anchor_ = cursor_;
    caretMoved();
}

void EditField::moveCursor(int position, bool mark)
{
    if (!mark)
        anchor_ = position;
    if (position != cursor_)
        separated_ = true;
    cursor_ = position;
    caretMoved();
}

// Replaces text_[start, end) by `text` as one step of undo.
void EditField::replace(int start, int end, const QString &text, bool typing)
{
    const QString removed
        = start == 0 && end == text_.size() ? text_ : text_.mid(start, end - start);
    if (removed.isEmpty() && text.isEmpty())
        return;
    history_.resize(undone_);
    const bool joins = typing && !separated_ && !history_.empty() && history_.back().typing
        && removed.isEmpty() && history_.back().position + history_.back().inserted.size() == start;
    if (joins)
        history_.back().inserted += text;
    else
        history_.push_back({ start, removed, text, cursor_, anchor_, typing });
    undone_ = int(history_.size());
    separated_ = !typing;
    const int after = start + int(text.size());
    applyEdit(start, removed, text, after, after);
}

void EditField::undo()
{
    if (!isUndoAvailable())
        return;
    const Edit &edit = history_[--undone_];
    separated_ = true;
    applyEdit(edit.position, edit.inserted, edit.removed, edit.cursorBefore, edit.anchorBefore);
}

void EditField::redo()
{
    if (!isRedoAvailable())
        return;
    const Edit &edit = history_[undone_++];
    separated_ = true;
    const int after = edit.position + int(edit.inserted.size());
    applyEdit(edit.position, edit.removed, edit.inserted, after, after);
}

// Puts `inserted` in place of `removed` at `position` and tells the caret, the view and
// assistive technologies.
void EditField::applyEdit(
    int position, const QString &removed, const QString &inserted, int cursor, int anchor)
{
    if (removed.size() == text_.size())
        text_ = inserted; // the whole text replaced: share the new one
    else
        text_.replace(position, removed.size(), inserted);
    cursor_ = cursor;
    anchor_ = anchor;
    invalidateLayout();
    if (QAccessible::isActive()) {
        if (!removed.isEmpty())
            sendAccessibilityEvent(QAccessibleTextRemoveEvent(this, position, removed));
        if (!inserted.isEmpty())
            sendAccessibilityEvent(QAccessibleTextInsertEvent(this, position, inserted));
    }
    caretMoved();
}

void EditField::copy() const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Clipboard);
}

void EditField::cut()
{
    if (!hasSelectedText())
        return;
    copy();
    removeSelection();
}

void EditField::paste(QClipboard::Mode mode)
{
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    if (!pasted.isEmpty() || hasSelectedText())
        insert(pasted);
}

void EditField::removeSelection()
{
    if (hasSelectedText())
        replace(selectionStart(), selectionEnd(), QString(), false);
}

// Delete and Backspace: the selection if there is one, else one character or one word.
void EditField::removeSelectionOrMove(bool forward, bool word)
{
    if (!hasSelectedText()) {
        if (word)
            moveCursor(forward ? nextWord(cursor_) : previousWord(cursor_), true);
        else if (forward)
            moveCursor(graphemeBoundary(cursor_, true), true);
        else {
            // Backspace takes one character (a whole surrogate pair), not a whole cluster, so
            // that an accent typed after its letter can be taken back alone.
            int previous = cursor_ - 1;
            if (previous > 0 && text_.at(previous).isLowSurrogate()
                && text_.at(previous - 1).isHighSurrogate())
                --previous;
            moveCursor(std::max(0, previous), true);
        }
    }
    removeSelection();
}

// The selection was changed by the user: X11 offers it as the primary selection.
void EditField::selectionChangedByUser()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void EditField::caretMoved()
{
    update();
    if (hasFocus()) {
        startBlinking();
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    }
    if (QAccessible::isActive()) {
        sendAccessibilityEvent(QAccessibleTextCursorEvent(this, cursor_));
        sendAccessibilityEvent(QAccessibleTextSelectionEvent(this,
            hasSelectedText() ? selectionStart() : -1, hasSelectedText() ? selectionEnd() : -1));
    }
}

// ---------------------------------------------------------------------------------------------
// Character and word boundaries, found near the position, never over the whole text

// The start of the next character (grapheme cluster) after `position`, or of the one before it.
int EditField::graphemeBoundary(int position, bool forward) const
{
    const int size = int(text_.size());
    if (forward && position >= size)
        return size;
    if (!forward && position <= 0)
        return 0;
    const int start = std::max(0, position - graphemeReach);
    const int end = std::min(size, position + graphemeReach);
    QTextBoundaryFinder finder(
        QTextBoundaryFinder::Grapheme, text_.constData() + start, end - start);
    finder.setPosition(position - start);
    const qsizetype boundary = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
    if (boundary < 0)
        return forward ? end : start;
    return start + int(boundary);
}

bool EditField::atSpace(int position) const
{
    return text_.at(position).isSpace();
}

bool EditField::atWordSeparator(int position) const
{
    // The punctuation QLineEdit stops at in word moves.
    static constexpr QStringView separators = u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\";
    return separators.contains(text_.at(position));
}

// Ctrl+Right: past the word (or the run of separators) and the spaces after it, as QLineEdit.
int EditField::nextWord(int position) const
{
    const int size = int(text_.size());
    if (position < size && atWordSeparator(position)) {
        while (position < size && atWordSeparator(position))
            ++position;
    } else {
        while (position < size && !atSpace(position) && !atWordSeparator(position))
            ++position;
    }
    while (position < size && atSpace(position))
        ++position;
    return position;
}

// Ctrl+Left: back over spaces, then to the start of the word (or the run of separators).
int EditField::previousWord(int position) const
{
    while (position > 0 && atSpace(position - 1))
        --position;
    if (position > 0 && atWordSeparator(position - 1)) {
        while (position > 0 && atWordSeparator(position - 1))
            --position;
    } else {
        while (position > 0 && !atSpace(position - 1) && !atWordSeparator(position - 1))
            --position;
    }
    return position;
}

// ---------------------------------------------------------------------------------------------
// Layout of the stretch around the caret

void EditField::invalidateLayout()
{
    layoutValid_ = false;
}

// A sunken frame without features, as a framed QLineEdit has.
void EditField::initStyleOption(QStyleOptionFrame *option) const
{
    option->initFrom(this);
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->state |= QStyle::State_Sunken;
}

QRect EditField::lineRect() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QFontMetrics metrics = fontMetrics();
    int height = metrics.height();
    if (layout_.lineCount() > 0)
        height = std::max(height, qCeil(layout_.lineAt(0).ascent() + layout_.lineAt(0).descent()));
    const int top = contents.y() + (contents.height() - height + 1) / 2;
    return QRect(
        contents.x() + horizontalMargin, top, contents.width() - 2 * horizontalMargin, height);
}

void EditField::layOutStretch(int start, int end) const
{
    const int size = int(text_.size());
    // A stretch never splits a surrogate pair.
    if (start > 0 && text_.at(start).isLowSurrogate())
        --start;
    if (end < size && end > 0 && text_.at(end).isLowSurrogate())
        ++end;
    QString shown = text_.mid(start, end - start);
    for (QChar &c : shown) {
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
            || c == QChar::ObjectReplacementCharacter)
            c = u' ';
    }
    QList<QTextLayout::FormatRange> formats;
    if (!preedit_.isEmpty()) {
        shown.insert(cursor_ - start, preedit_);
        for (QTextLayout::FormatRange range : preeditFormats_) {
            range.start += cursor_ - start;
            formats.append(range);
        }
    }
    layout_.clearLayout();
    layout_.setFont(font());
    QTextOption option = layout_.textOption();
    option.setTextDirection(layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout_.setTextOption(option);
    layout_.setText(shown);
    layout_.setFormats(formats);
    layout_.beginLayout();
    layout_.createLine();
    layout_.endLayout();
    stretchStart_ = start;
    stretchEnd_ = end;
    layoutValid_ = true;
}

// Lays out the stretch around the caret when the caret has come near its ends or the text has
// changed, keeping the view where it was; then scrolls the caret into view as QLineEdit does.
// While the stretch starts at the text's start, the scroll counts pixels from there, as
// QLineEdit's does; further in, the view keeps the character it begins with.
void EditField::ensureLayout() const
{
    const int size = int(text_.size());
    const int width = std::max(1, lineRect().width());
    // Enough characters on each side of the caret to fill the view however narrow they are.
    const int reach = 4 * width + 64;
    const bool nearEnd = (stretchStart_ > 0 && cursor_ - stretchStart_ < reach / 2)
        || (stretchEnd_ < size && stretchEnd_ - cursor_ < reach / 2);
    if (!layoutValid_ || cursor_ < stretchStart_ || cursor_ > stretchEnd_ || nearEnd) {
        const bool fromTextStart = stretchStart_ == 0;
        // The first character shown, and how far the view begins into it.
        int firstShown = -1;
        int into = 0;
        if (!fromTextStart && layout_.lineCount() > 0) {
            const QTextLine line = layout_.lineAt(0);
            const int index = line.xToCursor(scroll_, QTextLine::CursorOnCharacter);
            const int cursorInLayout = cursor_ - stretchStart_;
            int position = index;
            if (!preedit_.isEmpty() && index > cursorInLayout)
                position = std::max(cursorInLayout, index - int(preedit_.size()));
            firstShown = stretchStart_ + position;
            into = scroll_ - qRound(line.cursorToX(index));
            if (firstShown > size || std::abs(firstShown - cursor_) > reach)
                firstShown = -1;
        }
        const int keep = firstShown < 0 ? cursor_ : firstShown;
        const int start = std::max(0, std::min(cursor_, keep) - reach);
        const int end = std::min(size, std::max(cursor_, keep) + reach);
        layOutStretch(start, end);
        const QTextLine line = layout_.lineAt(0);
        if (firstShown >= 0)
            scroll_ = qRound(line.cursorToX(firstShown - stretchStart_)) + into;
        else if (!(fromTextStart && stretchStart_ == 0))
            // The caret comes into view from the right, as after a jump to the end.
            scroll_ = qRound(line.cursorToX(cursor_ - stretchStart_ + preeditCursor_)) - width;
    }
    scrollToCursor();
}

void EditField::scrollToCursor() const
{
    const QTextLine line = layout_.lineAt(0);
    const int width = lineRect().width();
    const int caret = qRound(line.cursorToX(cursor_ - stretchStart_ + preeditCursor_));
    const int used = qRound(line.naturalTextWidth()) + 1;
    const bool toStart = stretchStart_ == 0;
    const bool toEnd = stretchEnd_ == text_.size();
    if (toStart && toEnd && used <= width)
        scroll_ = 0;
    else if (caret - scroll_ >= width)
        scroll_ = caret - width + 1;
    else if (caret - scroll_ < 0 && scroll_ < used)
        scroll_ = caret;
    else if (toEnd && used - scroll_ < width)
        scroll_ = used - width + 1;
    if (toStart)
        scroll_ = std::max(0, scroll_);
}

QPoint EditField::textOrigin() const
{
    const QRect line = lineRect();
    const int ascent = layout_.lineCount() > 0 ? qRound(layout_.lineAt(0).ascent()) : 0;
    return QPoint(line.x() - scroll_, line.y() - (ascent - fontMetrics().ascent()));
}

QRect EditField::cursorRectAt(int position) const
{
    ensureLayout();
    position = std::clamp(position, stretchStart_, stretchEnd_);
    int inLayout = position - stretchStart_;
    if (!preedit_.isEmpty() && position > cursor_)
        inLayout += int(preedit_.size());
    if (!preedit_.isEmpty() && position == cursor_)
        inLayout += preeditCursor_;
    const QPoint origin = textOrigin();
    const QTextLine line = layout_.lineAt(0);
    const int x = origin.x() + qRound(line.cursorToX(inLayout));
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    const QRect line_ = lineRect();
    return QRect(x - cursorWidth, line_.y(), 2 * cursorWidth + 1, line_.height());
}

int EditField::positionAt(const QPoint &point) const
{
    ensureLayout();
    const QTextLine line = layout_.lineAt(0);
    const int index = line.xToCursor(point.x() - textOrigin().x());
    const int cursorInLayout = cursor_ - stretchStart_;
    if (preedit_.isEmpty() || index <= cursorInLayout)
        return stretchStart_ + index;
    if (index <= cursorInLayout + preedit_.size())
        return cursor_;
    return stretchStart_ + index - int(preedit_.size());
}

// ---------------------------------------------------------------------------------------------
// Painting

void EditField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    ensureLayout();
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    painter.setClipRect(contents);
    const QPalette palette = this->palette();
    painter.setPen(palette.text().color());

    // The selection shows only while the field has the focus in the active window.
    const bool focused = hasFocus() && isActiveWindow();
    QList<QTextLayout::FormatRange> selections;
    if (focused && hasSelectedText()) {
        const int start = std::clamp(selectionStart(), stretchStart_, stretchEnd_);
        const int end = std::clamp(selectionEnd(), stretchStart_, stretchEnd_);
        if (end > start) {
            QTextLayout::FormatRange range;
            const int preeditShift = preedit_.isEmpty() ? 0 : int(preedit_.size());
            range.start = start - stretchStart_ + (start > cursor_ ? preeditShift : 0);
            range.length = end - start + (start <= cursor_ && end > cursor_ ? preeditShift : 0);
            range.format.setBackground(palette.brush(QPalette::Highlight));
            range.format.setForeground(palette.brush(QPalette::HighlightedText));
            selections.append(range);
        }
    }
    const QPoint origin = textOrigin();
    layout_.draw(&painter, origin, selections, contents);
    if (focused && caretShown_ && (!hasSelectedText() || !preedit_.isEmpty())) {
        const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this);
        layout_.drawCursor(&painter, origin, cursor_ - stretchStart_ + preeditCursor_, cursorWidth);
    }
}

void EditField::startBlinking()
{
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
        update(cursorRectAt(cursor_));
    } else if (event->timerId() == tripleClickTimer_.timerId()) {
        tripleClickTimer_.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

QSize EditField::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const int height = std::max(metrics.height(), 14) + 2 * verticalMargin;
    const int width = metrics.horizontalAdvance(u'x') * 17 + 2 * horizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QSize EditField::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    return QSize(metrics.maxWidth() + 2 * (frame + horizontalMargin),
        metrics.height() + 2 * (frame + verticalMargin));
}

void EditField::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        invalidateLayout();
        update();
        break;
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
    invalidateLayout();
    QWidget::resizeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Keys

bool EditField::event(QEvent *event)
{
    // Editing keys belong to the field, even where a shortcut of the window would take them.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        static const QKeySequence::StandardKey editingKeys[]
            = { QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Redo,
                  QKeySequence::Undo, QKeySequence::MoveToNextWord,
                  QKeySequence::MoveToPreviousWord, QKeySequence::MoveToStartOfDocument,
                  QKeySequence::MoveToEndOfDocument, QKeySequence::SelectNextWord,
                  QKeySequence::SelectPreviousWord, QKeySequence::SelectStartOfLine,
                  QKeySequence::SelectEndOfLine, QKeySequence::SelectStartOfBlock,
                  QKeySequence::SelectEndOfBlock, QKeySequence::SelectStartOfDocument,
                  QKeySequence::SelectAll, QKeySequence::SelectEndOfDocument,
                  QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
                  QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine };
        for (QKeySequence::StandardKey standard : editingKeys) {
            if (key->matches(standard)) {
                key->accept();
                return true;
            }
        }
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::ShiftModifier
            || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() < Qt::Key_Escape || key->key() == Qt::Key_Home
                || key->key() == Qt::Key_End || key->key() == Qt::Key_Left
                || key->key() == Qt::Key_Right || key->key() == Qt::Key_Backspace
                || key->key() == Qt::Key_Delete) {
                key->accept();
                return true;
            }
        }
    }
    return QWidget::event(event);
}

void EditField::keyPressEvent(QKeyEvent *event)
{
    const int size = int(text_.size());
    bool selecting = false;
    if (event == QKeySequence::Undo) {
        undo();
    } else if (event == QKeySequence::Redo) {
        redo();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
        selecting = true;
    } else if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::Paste) {
        paste();
    } else if (event == QKeySequence::Cut) {
        cut();
    } else if (event == QKeySequence::DeleteEndOfLine) {
        setSelection(cursor_, size - cursor_);
        cut();
    } else if (event == QKeySequence::DeleteCompleteLine) {
        selectAll();
        cut();
    } else if (event == QKeySequence::MoveToStartOfLine || event == QKeySequence::MoveToStartOfBlock
        || event == QKeySequence::MoveToStartOfDocument) {
        moveCursor(0, false);
    } else if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock
        || event == QKeySequence::MoveToEndOfDocument) {
        moveCursor(size, false);
    } else if (event == QKeySequence::SelectStartOfLine || event == QKeySequence::SelectStartOfBlock
        || event == QKeySequence::SelectStartOfDocument) {
        moveCursor(0, true);
        selecting = true;
    } else if (event == QKeySequence::SelectEndOfLine || event == QKeySequence::SelectEndOfBlock
        || event == QKeySequence::SelectEndOfDocument) {
        moveCursor(size, true);
        selecting = true;
    } else if (event == QKeySequence::MoveToNextChar) {
        moveCursor(graphemeBoundary(cursor_, true), false);
    } else if (event == QKeySequence::MoveToPreviousChar) {
        moveCursor(graphemeBoundary(cursor_, false), false);
    } else if (event == QKeySequence::SelectNextChar) {
        moveCursor(graphemeBoundary(cursor_, true), true);
        selecting = true;
    } else if (event == QKeySequence::SelectPreviousChar) {
        moveCursor(graphemeBoundary(cursor_, false), true);
        selecting = true;
    } else if (event == QKeySequence::MoveToNextWord) {
        moveCursor(nextWord(cursor_), false);
    } else if (event == QKeySequence::MoveToPreviousWord) {
        moveCursor(previousWord(cursor_), false);
    } else if (event == QKeySequence::SelectNextWord) {
        moveCursor(nextWord(cursor_), true);
        selecting = true;
    } else if (event == QKeySequence::SelectPreviousWord) {
        moveCursor(previousWord(cursor_), true);
        selecting = true;
    } else if (event == QKeySequence::Delete) {
        removeSelectionOrMove(true, false);
    } else if (event == QKeySequence::DeleteEndOfWord) {
        removeSelectionOrMove(true, true);
    } else if (event == QKeySequence::DeleteStartOfWord) {
        removeSelectionOrMove(false, true);
    } else if (event->key() == Qt::Key_Backspace
        && (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0) {
        removeSelectionOrMove(false, false);
    } else if (isAcceptableInput(event)) {
        const int start = std::min(cursor_, anchor_);
        const int end = std::max(cursor_, anchor_);
        replace(start, end, event->text(), true);
    } else {
        // Tab, Enter, Escape and the rest belong to the window.
        event->ignore();
        return;
    }
    if (selecting)
        selectionChangedByUser();
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Input methods

void EditField::inputMethodEvent(QInputMethodEvent *event)
{
    int replaceStart = std::min(cursor_, anchor_);
    int replaceEnd = std::max(cursor_, anchor_);
    if (event->replacementLength() > 0 || event->replacementStart() != 0) {
        replaceStart = std::clamp(int(cursor_ + event->replacementStart()), 0, int(text_.size()));
        replaceEnd = std::clamp(
            replaceStart + int(event->replacementLength()), replaceStart, int(text_.size()));
    }
    preedit_.clear();
    preeditFormats_.clear();
    preeditCursor_ = 0;
    if (!event->commitString().isEmpty() || replaceEnd > replaceStart)
        replace(replaceStart, replaceEnd, event->commitString(), false);
    preedit_ = event->preeditString();
    preeditCursor_ = int(preedit_.size());
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            preeditCursor_ = std::clamp(attribute.start, 0, int(preedit_.size()));
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            if (format.isValid())
                preeditFormats_.append({ attribute.start, attribute.length, format });
        } else if (attribute.type == QInputMethodEvent::Selection) {
            anchor_ = std::clamp(attribute.start, 0, int(text_.size()));
            cursor_ = std::clamp(attribute.start + attribute.length, 0, int(text_.size()));
        }
    }
    if (preedit_.isEmpty())
        preeditCursor_ = 0;
    invalidateLayout();
    caretMoved();
    event->accept();
}

// The stretch of text an input method sees around the caret: the selection's ends, clamped.
void EditField::surroundingStretch(int *start, int *end) const
{
    const int size = int(text_.size());
    *start = std::max(0, std::min(cursor_, anchor_) - surroundingReach);
    *end = std::min(size, std::max(cursor_, anchor_) + surroundingReach);
    if (*end - *start > 4 * surroundingReach) {
        *start = std::max(0, cursor_ - surroundingReach);
        *end = std::min(size, cursor_ + surroundingReach);
    }
}

QVariant EditField::inputMethodQuery(Qt::InputMethodQuery query) const
{
    int start = 0;
    int end = 0;
    surroundingStretch(&start, &end);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return cursorRectAt(cursor_);
    case Qt::ImAnchorRectangle:
        return cursorRectAt(anchor_);
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return cursor_ - start;
    case Qt::ImAnchorPosition:
        return std::clamp(anchor_, start, end) - start;
    case Qt::ImSurroundingText:
        return text_.mid(start, end - start);
    case Qt::ImCurrentSelection: {
        const int from = std::clamp(selectionStart(), start, end);
        const int to = std::clamp(selectionEnd(), start, end);
        return hasSelectedText() ? text_.mid(from, to - from) : QString();
    }
    case Qt::ImMaximumTextLength:
        return maxLength();
    case Qt::ImHints:
        return int(inputMethodHints());
    case Qt::ImReadOnly:
        return false;
    case Qt::ImTextBeforeCursor:
        return text_.mid(start, cursor_ - start);
    case Qt::ImTextAfterCursor:
        return text_.mid(cursor_, end - cursor_);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

// ---------------------------------------------------------------------------------------------
// Mouse, menu and focus

void EditField::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    const QPoint point = event->position().toPoint();
    if (tripleClickTimer_.isActive()
        && (point - tripleClickPoint_).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    const bool mark = event->modifiers() & Qt::ShiftModifier;
    const int position = positionAt(point);
    if (event->button() == Qt::LeftButton && !mark && hasSelectedText()
        && position > selectionStart() && position < selectionEnd()) {
        dragPending_ = true;
        dragStart_ = point;
        return;
    }
    selectingWithMouse_ = event->button() == Qt::LeftButton;
    moveCursor(position, mark);
}

void EditField::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (dragPending_ && (event->buttons() & Qt::LeftButton)) {
        if ((point - dragStart_).manhattanLength() < QApplication::startDragDistance())
            return;
        dragPending_ = false;
        const int start = selectionStart();
        const QString dragged = selectedText();
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setText(dragged);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        // Moved elsewhere: the text leaves this field. Moved within it, dropEvent did the work.
        if (action == Qt::MoveAction && drag->target() != this
            && text_.mid(start, dragged.size()) == dragged)
            replace(start, start + int(dragged.size()), QString(), false);
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && selectingWithMouse_)
        moveCursor(positionAt(point), true);
}

void EditField::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && dragPending_) {
        // A click inside the selection that dragged nothing places the caret there.
        dragPending_ = false;
        moveCursor(positionAt(event->position().toPoint()), false);
    } else if (event->button() == Qt::LeftButton) {
        selectingWithMouse_ = false;
        selectionChangedByUser();
    } else if (event->button() == Qt::MiddleButton
        && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        paste(QClipboard::Selection);
    }
}

void EditField::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int size = int(text_.size());
    const int position = positionAt(event->position().toPoint());
    int next = std::min(position + 1, size);
    const int start = previousWord(next);
    int end = nextWord(start);
    while (end > position && end > start && atSpace(end - 1))
        --end;
    moveCursor(start, false);
    moveCursor(end, true);
    selectingWithMouse_ = false;
    selectionChangedByUser();
    tripleClickTimer_.start(QApplication::doubleClickInterval(), this);
    tripleClickPoint_ = event->position().toPoint();
}

QMenu *EditField::createStandardContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    QAction *action
        = menu->addAction(menuText("&Undo", QKeySequence::Undo), this, &EditField::undo);
    action->setEnabled(isUndoAvailable());
    action = menu->addAction(menuText("&Redo", QKeySequence::Redo), this, &EditField::redo);
    action->setEnabled(isRedoAvailable());
    menu->addSeparator();
    action = menu->addAction(menuText("Cu&t", QKeySequence::Cut), this, &EditField::cut);
    action->setEnabled(hasSelectedText());
    action = menu->addAction(menuText("&Copy", QKeySequence::Copy), this, &EditField::copy);
    action->setEnabled(hasSelectedText());
    action = menu->addAction(menuText("&Paste", QKeySequence::Paste), this, [this] { paste(); });
    // Only whether the clipboard holds text is asked, not the text itself, however long.
    const QMimeData *clipboardData = QGuiApplication::clipboard()->mimeData();
    action->setEnabled(clipboardData && clipboardData->hasText());
    action = menu->addAction(
        QCoreApplication::translate("QLineEdit", "Delete"), this, &EditField::removeSelection);
    action->setEnabled(hasSelectedText());
    menu->addSeparator();
    action = menu->addAction(menuText("Select All", QKeySequence::SelectAll), this, [this] {
        selectAll();
        selectionChangedByUser();
    });
    action->setEnabled(!text_.isEmpty() && selectionEnd() - selectionStart() != text_.size());
    return menu;
}

void EditField::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void EditField::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void EditField::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasText())
        return;
    // A drop inside the text being moved out of this field would go nowhere.
    const int position = positionAt(event->position().toPoint());
    if (event->source() == this && position > selectionStart() && position < selectionEnd())
        event->ignore();
    else
        event->acceptProposedAction();
}

void EditField::dropEvent(QDropEvent *event)
{
    const QString dropped = event->mimeData()->text();
    int position = positionAt(event->position().toPoint());
    if (event->source() == this && event->dropAction() == Qt::MoveAction && hasSelectedText()) {
        const int start = selectionStart();
        const int end = selectionEnd();
        if (position > start && position < end)
            return;
        replace(start, end, QString(), false);
        if (position >= end)
            position -= end - start;
    }
    moveCursor(position, false);
    replace(position, position, dropped, false);
    setSelection(position, int(dropped.size()));
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void EditField::focusInEvent(QFocusEvent *event)
{
    // The focus coming back with the window or after a popup is no entering of the field: the
    // selection stays as it was, as it does after a click.
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break;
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
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        deselect();
    if (!preedit_.isEmpty()) {
        QGuiApplication::inputMethod()->commit();
    }
    stopBlinking();
    update();
    QWidget::focusOutEvent(event);
}
