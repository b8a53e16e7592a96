/*
 * Lays out a single line of text around the caret and converts between text positions and pixels.
 * cursorRect, positionAt and paint each start with ensureLayout, which renews the stretch if
 * needed and scrolls the caret into view; what follows relies on the stretch bounds and scroll it
 * leaves. Positions count through the whole text, while layout indexes count from stretchStart_
 * and include the preedit, so each crossing has to add or subtract both. The layout state is
 * mutable, so even these const calls can scroll the view.
 */
#include "field_view.h"

#include "text_model.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>

// Only references are kept, so the model and the widget must outlive the view.
FieldView::FieldView(const TextModel &model, const QWidget &widget)
    : model_(model)
    , widget_(widget)
{
    // One layout serves many paints, so its shaped text is kept between them.
    layout_.setCacheEnabled(true);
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
    // The line is centred, an odd pixel going above it: contents 21 high and a line of 16 give a
    // top of (21 - 16 + 1) / 2 = 3. Glyphs from a taller fallback font can make it higher than the
    // widget's font; before the first layout only the font counts.
    const QRect contents = contentsRect();
    int height = widget_.fontMetrics().height();
    if (layout_.lineCount() > 0)
        height = std::max(height, qCeil(layout_.lineAt(0).ascent() + layout_.lineAt(0).descent()));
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
    // A position outside the stretch has no place in the layout and gets the rectangle of the
    // nearer end.
    position = std::clamp(position, stretchStart_, stretchEnd_);
    // Positions behind the caret skip the whole preedit, and the caret itself stands within it.
    // With the stretch at 100, the caret at 110 and a preedit of 3, position 112 becomes index 15;
    // position 110 with the preedit cursor at 1 becomes 11.
    int inLayout = position - stretchStart_;
    if (!model_.preedit().isEmpty() && position > model_.cursorPosition())
        inLayout += int(model_.preedit().size());
    if (!model_.preedit().isEmpty() && position == model_.cursorPosition())
        inLayout += model_.preeditCursor();
    const int x = textOrigin().x() + qRound(layout_.lineAt(0).cursorToX(inLayout));
    const int width = widget_.style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, &widget_);
    const QRect line = lineRect();
    // Reaches one caret width to each side of x, so a width of 1 gives 3 pixels.
    return QRect(x - width, line.y(), 2 * width + 1, line.height());
}

// The reverse of cursorRect's mapping: indexes up to the caret need only the stretch's start,
// those inside the preedit all become the caret, and later ones lose the preedit's length. With
// the stretch at 100, the caret at 110 and a preedit of 3, index 12 gives 110 and index 15 gives
// 112.
int FieldView::positionAt(const QPoint &point) const
{
    ensureLayout();
    const int index = layout_.lineAt(0).xToCursor(point.x() - textOrigin().x());
    const int cursorInLayout = model_.cursorPosition() - stretchStart_;
    const int preeditSize = int(model_.preedit().size());
    if (preeditSize == 0 || index <= cursorInLayout)
        return stretchStart_ + index;
    if (index <= cursorInLayout + preeditSize)
        return model_.cursorPosition();
    return stretchStart_ + index - preeditSize;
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
    // One space replaces one character, so layout indexes still match text offsets. A line
    // separator left in would break the text, and only one line is created below.
    for (QChar &c : shown) {
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
            || c == QChar::ObjectReplacementCharacter)
            c = u' ';
    }
    QList<QTextLayout::FormatRange> formats;
    if (!model_.preedit().isEmpty()) {
        // The caret must lie within the stretch, which ensureLayout sees to. Formats move along
        // with the preedit: a range starting at 0 in it starts at 10 when the caret is 10 into the
        // stretch.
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
    option.setTextDirection(widget_.layoutDirection());
    // Makes the line's natural width count spaces at the end, so scrollToCursor has room for a
    // caret behind them.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout_.setTextOption(option);
    layout_.setText(shown);
    layout_.setFormats(formats);
    layout_.beginLayout();
    // The line is given no width, so it takes the whole stretch instead of wrapping.
    layout_.createLine();
    layout_.endLayout();
    // These may be one wider than asked on either side, because of the surrogate pairs above.
    stretchStart_ = start;
    stretchEnd_ = end;
    layoutValid_ = true;
}

// Lays out the stretch around the caret when the caret has come near its ends or the text has
// changed, keeping the view where it was; then scrolls the caret into view as QLineEdit does.
// While the stretch starts at the text's start, the scroll counts pixels from there, as
// QLineEdit's does; further in, the view keeps the character it begins with.
void FieldView::ensureLayout() const
{
    const int size = model_.size();
    const int cursor = model_.cursorPosition();
    const int preeditSize = int(model_.preedit().size());
    // A view 200 pixels wide gives a reach of 864 characters. A new layout is due once fewer than
    // 432 are left on a side where the text goes on, so most small caret moves reuse the old one.
    const int width = std::max(1, lineRect().width());
    // Enough characters on each side of the caret to fill the view however narrow they are.
    const int reach = 4 * width + 64;
    const bool nearEnd = (stretchStart_ > 0 && cursor - stretchStart_ < reach / 2)
        || (stretchEnd_ < size && stretchEnd_ - cursor < reach / 2);
    if (!layoutValid_ || cursor < stretchStart_ || cursor > stretchEnd_ || nearEnd) {
        // Noted now, since layOutStretch overwrites stretchStart_ and the choice of scroll below
        // depends on the old value.
        const bool fromTextStart = stretchStart_ == 0;
        // The first character shown, and how far the view begins into it.
        int firstShown = -1;
        int into = 0;
        if (!fromTextStart && layout_.lineCount() > 0) {
            const QTextLine line = layout_.lineAt(0);
            // Takes the character under the view's left edge, not the nearest gap between two. The
            // old layout is still in place and has to be asked before it is replaced.
            const int index = line.xToCursor(scroll_, QTextLine::CursorOnCharacter);
            const int cursorInLayout = cursor - stretchStart_;
            int position = index;
            // An edge inside the preedit counts as the caret's position; behind it, the preedit's
            // length comes off.
            if (preeditSize > 0 && index > cursorInLayout)
                position = std::max(cursorInLayout, index - preeditSize);
            firstShown = stretchStart_ + position;
            into = scroll_ - qRound(line.cursorToX(index));
            // After a long jump of the caret the old view is given up; keeping it would stretch
            // the layout across the whole distance.
            if (firstShown > size || std::abs(firstShown - cursor) > reach)
                firstShown = -1;
        }
        const int keep = firstShown < 0 ? cursor : firstShown;
        // Covers the caret and the kept character with a full reach around both: at a reach of
        // 864, caret 5000 and kept character 4990 give 4126 to 5864.
        const int start = std::max(0, std::min(cursor, keep) - reach);
        const int end = std::min(size, std::max(cursor, keep) + reach);
        layOutStretch(start, end);
        const QTextLine line = layout_.lineAt(0);
        // The scroll counts from the stretch's left edge, so a moved edge needs a new value. If
        // the stretch began at the text's start and still does, neither branch applies and the old
        // scroll stays valid.
        if (firstShown >= 0)
            scroll_ = qRound(line.cursorToX(firstShown - stretchStart_)) + into;
        else if (!(fromTextStart && stretchStart_ == 0))
            // The caret comes into view from the right, as after a jump to the end.
            scroll_
                = qRound(line.cursorToX(cursor - stretchStart_ + model_.preeditCursor())) - width;
    }
    // Also needed without a new layout, as the caret may have moved within the stretch.
    scrollToCursor();
}

void FieldView::scrollToCursor() const
{
    const QTextLine line = layout_.lineAt(0);
    const int width = lineRect().width();
    const int caret
        = qRound(line.cursorToX(model_.cursorPosition() - stretchStart_ + model_.preeditCursor()));
    // The extra pixel leaves room for the caret behind the last character.
    const int used = qRound(line.naturalTextWidth()) + 1;
    // Only a stretch that reaches the text's ends can tell whether all of it fits or where it
    // stops. With a width of 200, a caret at 260 and no scroll, the scroll becomes 61 and the
    // caret takes the last pixel. If the text shrinks to 500 while scrolled to 400, the scroll
    // drops to 301 to close the gap on the right.
    const bool toStart = stretchStart_ == 0;
    const bool toEnd = stretchEnd_ == model_.size();
    if (toStart && toEnd && used <= width)
        scroll_ = 0;
    else if (caret - scroll_ >= width)
        scroll_ = caret - width + 1;
    else if (caret - scroll_ < 0 && scroll_ < used)
        scroll_ = caret;
    else if (toEnd && used - scroll_ < width)
        scroll_ = used - width + 1;
    // Coming back from far in the text can give a negative scroll: with a width of 200 and the
    // caret at 30, the steps above leave -169, which becomes 0 here.
    if (toStart)
        scroll_ = std::max(0, scroll_);
}
