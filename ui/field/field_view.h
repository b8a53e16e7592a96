#pragma once

#include <QList>
#include <QRect>
#include <QTextLayout>

#include "text_direction.h"
#include "text_model.h"

class QPainter;
class QStyleOptionFrame;
class QWidget;

/// What a field shows of its model: it lays out only the stretch of text around what can be seen
/// (with an input method's preedit at the caret), paints it, and maps between text positions and
/// points of the field. It reads the model and never changes it; the widget tells it when the
/// text, the preedit or the widget's geometry, font or style changed.
class FieldView
{
public:
    /// QLineEdit's own margins between its frame and its text.
    static constexpr int horizontalMargin = 2;
    static constexpr int verticalMargin = 1;

    FieldView(const TextModel &model, const QWidget &widget);

    /// Forgets the laid-out stretch; it is laid out anew when next needed.
    void invalidate() { layoutValid_ = false; }
    /// The direction of the whole text, as QLineEdit takes it from the text's first strong
    /// character outside isolates: right to left for Arabic or Hebrew, left to right for Latin
    /// letters and for digits and signs alone, LayoutDirectionAuto for an empty text.
    Qt::LayoutDirection textDirection() const;
    /// Where a key's step goes on the screen: in a right-to-left text, the key for the next
    /// character or word (Right) goes back in the text, as QLineEdit's logical caret moves.
    TextModel::Step visualStep(TextModel::Step step) const;
    /// How the parts of the preedit look, as the input method asks.
    void setPreeditFormats(const QList<QTextLayout::FormatRange> &formats);

    /// A sunken frame without features, as a framed QLineEdit has.
    void initStyleOption(QStyleOptionFrame *option) const;
    /// Where character `position` of the text starts, as a caret rectangle in the widget.
    QRect cursorRect(int position) const;
    /// The character position nearest to `point` of the widget.
    int positionAt(const QPoint &point) const
    {
        return positionAt(point, QTextLine::CursorBetweenCharacters);
    }
    /// Where `point` falls in the preedit, from 0 before its first character to its size after
    /// its last, or -1 off it or without one. As in QLineEdit, a point past the end of a line
    /// that ends with the preedit falls on it.
    int preeditOffsetAt(const QPoint &point) const;
    /// Paints the text inside the frame; the selection shows only while the field is `focused`,
    /// the caret while it is also `caretShown` (blinking on) and no selection hides it.
    void paint(QPainter *painter, bool focused, bool caretShown) const;

private:
    int positionAt(const QPoint &point, QTextLine::CursorPosition mode) const;
    QRect contentsRect() const;
    QRect lineRect() const;
    QPoint textOrigin() const;
    void ensureLayout() const;
    void layOutStretch(int start, int end) const;
    void scrollToCursor() const;
    bool stretchAtLeftEdge() const;
    bool stretchAtRightEdge() const;
    Qt::LayoutDirection paragraphDirection() const;

    const TextModel &model_;
    const QWidget &widget_;
    QList<QTextLayout::FormatRange> preeditFormats_;

    // The laid-out stretch: the text's [stretchStart_, stretchEnd_) with the preedit at the caret,
    // and the scroll of the view in pixels from the stretch's left edge.
    mutable QTextLayout layout_;
    mutable bool layoutValid_ = false;
    mutable int stretchStart_ = 0;
    mutable int stretchEnd_ = 0;
    // Whether the stretch ran to the text's end when laid out (edits at the end keep it so).
    mutable bool stretchReachesEnd_ = true;
    mutable bool stretchRightToLeft_ = false;
    mutable int scroll_ = 0;
    mutable int inkHeight_ = 0;
    TextDirection direction_;
};
