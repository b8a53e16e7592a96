#include "field_view.h"

#include "text_model.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>

FieldView::FieldView(const TextModel &model, const QWidget &widget)
    : model_(model)
    , widget_(widget)
{
    layout_.setCacheEnabled(true);
    // Connected before the widget's own handlers, so the direction is known when they repaint.
    QObject::connect(&model, &TextModel::textReplaced, &widget,
        [this](int position, const QString &removed, const QString &inserted) {
            direction_.replaced(model_.text(), position, removed, inserted);
        });
    QObject::connect(
        &model, &TextModel::textReset, &widget, [this] { direction_.reset(model_.text()); });
    direction_.reset(model_.text());
}

// ---------------------------------------------------------------------------------------------
// The text's direction

Qt::LayoutDirection FieldView::textDirection() const
{
    if (direction_.firstStrong() >= 0)
        return direction_.rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    return model_.size() > 0 ? Qt::LeftToRight : Qt::LayoutDirectionAuto;
}

TextModel::Step FieldView::visualStep(TextModel::Step step) const
{
    using Step = TextModel::Step;
    if (textDirection() != Qt::RightToLeft)
        return step;
    switch (step) {
    case Step::NextCharacter:
        return Step::PreviousCharacter;
    case Step::PreviousCharacter:
        return Step::NextCharacter;
    case Step::NextWord:
        return Step::PreviousWord;
    case Step::PreviousWord:
        return Step::NextWord;
    default:
        return step;
    }
}

// The direction the line is laid out in: QTextLayout, left to decide, takes it from the text
// shown, which holds the preedit at the caret. Given from the whole text, it stays the same
// whichever stretch is laid out; with no strong character anywhere, QTextLayout decides (left
// to right, or the input method's direction for an empty line).
Qt::LayoutDirection FieldView::paragraphDirection() const
{
    const QString &preedit = model_.preedit();
    const int firstStrong = direction_.firstStrong();
    if (!preedit.isEmpty() && (firstStrong < 0 || firstStrong >= model_.cursorPosition())) {
        const int rightToLeft = TextDirection::firstStrongIsRightToLeft(preedit);
        if (rightToLeft >= 0)
            return rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    }
    return firstStrong >= 0 ? textDirection() : Qt::LayoutDirectionAuto;
}

void FieldView::setPreeditFormats(const QList<QTextLayout::FormatRange> &formats)
{
    // The ranges count from the start of the preedit. They take effect when the stretch is next
    // laid out; storing them does not invalidate the present layout.
    preeditFormats_ = formats;
}

void FieldView::initStyleOption(QStyleOptionFrame *option) const
{
    option->initFrom(&widget_);
    option->rect = widget_.contentsRect();
    option->lineWidth
        = widget_.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, &widget_);
    option->state |= QStyle::State_Sunken;
}

QRect FieldView::contentsRect() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    return widget_.style()->subElementRect(QStyle::SE_LineEditContents, &option, &widget_);
}

// The line of text inside the frame's contents, within QLineEdit's own margins.
QRect FieldView::lineRect() const
{
    const QRect contents = contentsRect();
    int height = widget_.fontMetrics().height();
    if (layout_.lineCount() > 0)
        height = std::max(height, inkHeight_);
    const int top = contents.y() + (contents.height() - height + 1) / 2;
    return QRect(
        contents.x() + horizontalMargin, top, contents.width() - 2 * horizontalMargin, height);
}

QPoint FieldView::textOrigin() const
{
    const QRect line = lineRect();
    const int ascent = layout_.lineCount() > 0 ? qRound(layout_.lineAt(0).ascent()) : 0;
    // Puts the baseline at the font's own ascent below the line's top, even if the line holds
    // taller glyphs: with an ascent of 15 against the font's 12, drawing starts 3 pixels higher.
    // The scroll moves the text left.
    return QPoint(line.x() - scroll_, line.y() - (ascent - widget_.fontMetrics().ascent()));
}

// ---------------------------------------------------------------------------------------------
// Positions and points

QRect FieldView::cursorRect(int position) const
{
    ensureLayout();
    position = std::clamp(position, stretchStart_, stretchEnd_);
    int inLayout = position - stretchStart_;
    if (!model_.preedit().isEmpty() && position > model_.cursorPosition())
        inLayout += int(model_.preedit().size());
    if (!model_.preedit().isEmpty() && position == model_.cursorPosition())
        inLayout += model_.preeditCursor();
    const QTextLine line = layout_.lineAt(0);
    const QPoint origin = textOrigin();
    const int x = origin.x() + qRound(line.cursorToX(inLayout));
    const int width = widget_.style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, &widget_);
    // QLineEdit's rectangle: a few pixels either side of the caret, the line's height.
    return QRect(x - 5, origin.y(), width + 9, int(line.height() + 1));
}

int FieldView::positionAt(const QPoint &point, QTextLine::CursorPosition mode) const
{
    ensureLayout();
    const int index = layout_.lineAt(0).xToCursor(point.x() - textOrigin().x(), mode);
    const int cursorInLayout = model_.cursorPosition() - stretchStart_;
    const int preeditSize = int(model_.preedit().size());
    if (preeditSize == 0 || index <= cursorInLayout)
        return stretchStart_ + index;
    if (index <= cursorInLayout + preeditSize)
        return model_.cursorPosition();
    return stretchStart_ + index - preeditSize;
}

int FieldView::preeditOffsetAt(const QPoint &point) const
{
    const int preeditSize = int(model_.preedit().size());
    if (preeditSize == 0)
        return -1;
    ensureLayout();
    const int index = layout_.lineAt(0).xToCursor(point.x() - textOrigin().x());
    const int offset = index - (model_.cursorPosition() - stretchStart_);
    return offset >= 0 && offset <= preeditSize ? offset : -1;
}

// ---------------------------------------------------------------------------------------------
// Painting

void FieldView::paint(QPainter *painter, bool focused, bool caretShown) const
{
    ensureLayout();
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents
        = widget_.style()->subElementRect(QStyle::SE_LineEditContents, &panel, &widget_);
    painter->setClipRect(contents);
    const QPalette palette = widget_.palette();
    painter->setPen(palette.text().color());

    const int cursor = model_.cursorPosition();
    const int preeditSize = int(model_.preedit().size());
    QList<QTextLayout::FormatRange> selections;
    if (focused && model_.hasSelectedText()) {
        // A selection can be far longer than the stretch; only the part that is laid out can be
        // drawn, and if none is, the range comes out empty and is left out.
        const int start = std::clamp(model_.selectionStart(), stretchStart_, stretchEnd_);
        const int end = std::clamp(model_.selectionEnd(), stretchStart_, stretchEnd_);
        if (end > start) {
            // The preedit sits at the caret, inside the laid-out text.
            QTextLayout::FormatRange range;
            // A selection behind the caret shifts by the preedit, and one that starts at or before
            // the caret and ends after it grows by it. With the stretch at 100, the caret at 110,
            // 110 to 115 selected and a preedit of 3, the range starts at 10 and is 8 long. If the
            // selection ends at the caret, the preedit stays outside.
            range.start = start - stretchStart_ + (start > cursor ? preeditSize : 0);
            range.length = end - start + (start <= cursor && end > cursor ? preeditSize : 0);
            range.format.setBackground(palette.brush(QPalette::Highlight));
            range.format.setForeground(palette.brush(QPalette::HighlightedText));
            selections.append(range);
        }
    }
    const QPoint origin = textOrigin();
    layout_.draw(painter, origin, selections, contents);
    // A caret over a selection is not shown, unless the input method composes there.
    if (focused && caretShown && (!model_.hasSelectedText() || preeditSize > 0)) {
        const int width
            = widget_.style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, &widget_);
        layout_.drawCursor(painter, origin, cursor - stretchStart_ + model_.preeditCursor(), width);
    }
}

// ---------------------------------------------------------------------------------------------
// Layout of the stretch around the caret

void FieldView::layOutStretch(int start, int end) const
{
    const QString &text = model_.text();
    const int size = int(text.size());
    // A stretch never splits a surrogate pair.
    if (start > 0 && text.at(start).isLowSurrogate())
        --start;
    if (end < size && end > 0 && text.at(end).isLowSurrogate())
        ++end;
    QString shown = text.mid(start, end - start);
    // Controls show as spaces, as in QLineEdit, all but the tab, which goes to the next tab stop
    // (from the stretch's start: only in a text too long to lay out whole can that differ).
    for (QChar &c : shown) {
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter)
            c = u' ';
    }
    QList<QTextLayout::FormatRange> formats;
    if (!model_.preedit().isEmpty()) {
        const int cursorInStretch = model_.cursorPosition() - start;
        shown.insert(cursorInStretch, model_.preedit());
        for (QTextLayout::FormatRange range : preeditFormats_) {
            range.start += cursorInStretch;
            formats.append(range);
        }
    }
    layout_.clearLayout();
    layout_.setFont(widget_.font());
    QTextOption option = layout_.textOption();
    option.setTextDirection(paragraphDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout_.setTextOption(option);
    layout_.setText(shown);
    layout_.setFormats(formats);
    layout_.beginLayout();
    layout_.createLine();
    layout_.endLayout();
    // QLineEdit centres the line by the height of the text's ink, or the font's height if that is
    // more, as glyphs of another font or stacked marks can reach beyond the font's own. A text too
    // long to lay out whole is measured around the caret alone, which keeps a keystroke cheap.
    const int caret = model_.cursorPosition() - start;
    const int around = start == 0 && end == size ? int(shown.size()) : 2 * lineRect().width();
    const QStringView measured = QStringView(shown).mid(
        std::max(0, caret - around), 2 * around + int(model_.preedit().size()));
    inkHeight_ = widget_.fontMetrics().boundingRect(measured.toString()).height();
    stretchStart_ = start;
    stretchEnd_ = end;
    stretchReachesEnd_ = end == size;
    stretchRightToLeft_ = option.textDirection() == Qt::RightToLeft;
    layoutValid_ = true;
}

// The stretch's left and right edges are the line's own: in a right-to-left line the text's end
// is on the left.
bool FieldView::stretchAtLeftEdge() const
{
    return stretchRightToLeft_ ? stretchReachesEnd_ : stretchStart_ == 0;
}

bool FieldView::stretchAtRightEdge() const
{
    return stretchRightToLeft_ ? stretchStart_ == 0 : stretchReachesEnd_;
}

// Lays out the stretch around the caret when the caret has come near its ends or the text has
// changed, keeping the view where it was; then scrolls the caret into view as QLineEdit does.
// While the stretch reaches the line's left edge, the scroll counts pixels from there, as
// QLineEdit's does; elsewhere, the view keeps the character it begins with.
void FieldView::ensureLayout() const
{
    const int size = model_.size();
    const int cursor = model_.cursorPosition();
    const int preeditSize = int(model_.preedit().size());
    const int width = std::max(1, lineRect().width());
    // Enough characters on each side of the caret to fill the view however narrow they are.
    const int reach = 4 * width + 64;
    const bool nearEnd = (stretchStart_ > 0 && cursor - stretchStart_ < reach / 2)
        || (stretchEnd_ < size && stretchEnd_ - cursor < reach / 2);
    if (!layoutValid_ || cursor < stretchStart_ || cursor > stretchEnd_ || nearEnd) {
        const bool wasLaidOut = layout_.lineCount() > 0;
        const bool fromLeftEdge = !wasLaidOut || stretchAtLeftEdge();
        const bool movedBack = wasLaidOut && cursor < stretchStart_;
        // The first character shown, and how far the view begins into it.
        int firstShown = -1;
        int into = 0;
        if (!fromLeftEdge) {
            const QTextLine line = layout_.lineAt(0);
            const int index = line.xToCursor(scroll_, QTextLine::CursorOnCharacter);
            const int cursorInLayout = cursor - stretchStart_;
            int position = index;
            if (preeditSize > 0 && index > cursorInLayout)
                position = std::max(cursorInLayout, index - preeditSize);
            firstShown = stretchStart_ + position;
            into = scroll_ - qRound(line.cursorToX(index));
            if (firstShown > size || std::abs(firstShown - cursor) > reach)
                firstShown = -1;
        }
        const int keep = firstShown < 0 ? cursor : firstShown;
        const int start = std::max(0, std::min(cursor, keep) - reach);
        const int end = std::min(size, std::max(cursor, keep) + reach);
        layOutStretch(start, end);
        const QTextLine line = layout_.lineAt(0);
        if (firstShown >= 0) {
            scroll_ = qRound(line.cursorToX(firstShown - stretchStart_)) + into;
        } else if (!(fromLeftEdge && stretchAtLeftEdge())) {
            // The caret comes into view at the side it went to, as after a jump to the end or
            // the start: forward goes right in a left-to-right line, left in a right-to-left one;
            // the first time, from a view at the line's left edge.
            const int caret
                = qRound(line.cursorToX(cursor - stretchStart_ + model_.preeditCursor()));
            const bool toRight = !wasLaidOut || movedBack == stretchRightToLeft_;
            scroll_ = toRight ? caret - width + 1 : caret;
        }
    }
    scrollToCursor();
}

void FieldView::scrollToCursor() const
{
    const QTextLine line = layout_.lineAt(0);
    const int width = lineRect().width();
    const int caret
        = qRound(line.cursorToX(model_.cursorPosition() - stretchStart_ + model_.preeditCursor()));
    const int used = qRound(line.naturalTextWidth()) + 1;
    const bool toLeft = stretchAtLeftEdge();
    const bool toRight = stretchAtRightEdge();
    // QLineEdit takes one of these steps each time it paints, and a text that outgrows the field
    // from a right-aligned view takes it two paints to settle, the first leaving the view past
    // the line's left edge: the field shows the settled view at once.
    for (int step = 0; step < 3; ++step) {
        const int before = scroll_;
        if (toLeft && toRight && used <= width)
            // A text that fits is aligned to the side it starts from.
            scroll_ = textDirection() == Qt::RightToLeft ? used - width + 1 : 0;
        else if (caret - scroll_ >= width)
            scroll_ = caret - width + 1;
        else if (caret - scroll_ < 0 && scroll_ < used)
            scroll_ = caret;
        else if (toRight && used - scroll_ < width)
            scroll_ = used - width + 1;
        else if (toLeft)
            scroll_ = std::max(0, scroll_);
        if (scroll_ == before)
            break;
    }
}
