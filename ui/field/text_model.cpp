#include "text_model.h"

#include "text_boundaries.h"

#include <algorithm>

namespace {

// The input method sees this much text on each side of the caret, never the whole of a long one.
constexpr int surroundingReach = 1024;

} // namespace

TextModel::TextModel(QObject *parent)
    : QObject(parent)
{
}

void TextModel::setText(const QString &text)
{
    const QString previous = text_;
    text_ = text; // shared, not copied
    cursor_ = anchor_ = size();
    history_.clear();
    undone_ = 0;
    separated_ = true;
    preedit_.clear();
    Q_EMIT textReset(previous);
    Q_EMIT cursorChanged();
}

QString TextModel::selectedText() const
{
    if (!hasSelectedText())
        return QString();
    const int start = selectionStart();
    const int length = selectionEnd() - start;
    return length == text_.size() ? text_ : text_.mid(start, length);
}

// ---------------------------------------------------------------------------------------------
// The caret and the selection

void TextModel::moveCursor(int position, bool mark)
{
    if (!mark)
        anchor_ = position;
    if (position != cursor_)
        separated_ = true;
    cursor_ = position;
    Q_EMIT cursorChanged();
}

int TextModel::positionAfter(Step step) const
{
    switch (step) {
    case Step::NextCharacter:
        return graphemeBoundary(text_, cursor_, true);
    case Step::PreviousCharacter:
        return graphemeBoundary(text_, cursor_, false);
    case Step::PreviousCodePoint:
        return previousCodePoint(text_, cursor_);
    case Step::NextWord:
        return nextWord(text_, cursor_);
    case Step::PreviousWord:
        return previousWord(text_, cursor_);
    case Step::Start:
        return 0;
    case Step::End:
        break;
    }
    return size();
}

void TextModel::setCursorPosition(int position)
{
    // As a line edit's: a place past the end is no place, one before the start is the start.
    if (position <= size())
        moveCursor(std::max(position, 0), false);
}

void TextModel::setSelection(int start, int length)
{
    // As a line edit's: a start outside the text is refused, the other end is kept inside it.
    if (start < 0 || start > size())
        return;
    anchor_ = start;
    cursor_ = std::clamp(start + length, 0, size());
    separated_ = true;
    Q_EMIT cursorChanged();
}

void TextModel::selectAll()
{
    anchor_ = 0;
    cursor_ = size();
    separated_ = true;
    Q_EMIT cursorChanged();
}

void TextModel::deselect()
{
    if (!hasSelectedText())
        return;
    anchor_ = cursor_;
    Q_EMIT cursorChanged();
}

void TextModel::selectWordAt(int position)
{
    const auto [start, end] = wordAt(text_, position);
    moveCursor(start, false);
    moveCursor(end, true);
}

// ---------------------------------------------------------------------------------------------
// Edits and their undo

void TextModel::type(const QString &text)
{
    edit(std::min(cursor_, anchor_), std::max(cursor_, anchor_), text, true);
}

void TextModel::insert(const QString &text)
{
    separated_ = true;
    edit(std::min(cursor_, anchor_), std::max(cursor_, anchor_), text, false);
}

void TextModel::removeSelection()
{
    if (hasSelectedText())
        edit(selectionStart(), selectionEnd(), QString(), false);
}

void TextModel::remove(Step step)
{
    if (!hasSelectedText())
        move(step, true);
    removeSelection();
}

void TextModel::edit(int start, int end, const QString &text, bool typing)
{
    const QString removed = start == 0 && end == size() ? text_ : text_.mid(start, end - start);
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
    apply(start, removed, text, after, after);
}

void TextModel::undo()
{
    if (!isUndoAvailable())
        return;
    const Edit &edit = history_[--undone_];
    separated_ = true;
    apply(edit.position, edit.inserted, edit.removed, edit.cursorBefore, edit.anchorBefore);
}

void TextModel::redo()
{
    if (!isRedoAvailable())
        return;
    const Edit &edit = history_[undone_++];
    separated_ = true;
    const int after = edit.position + int(edit.inserted.size());
    apply(edit.position, edit.removed, edit.inserted, after, after);
}

// Puts `inserted` in place of `removed` at `position`, the one way an edit, its undo and its redo
// change the text.
void TextModel::apply(
    int position, const QString &removed, const QString &inserted, int cursor, int anchor)
{
    if (removed.size() == text_.size())
        text_ = inserted; // the whole text replaced: share the new one
    else
        text_.replace(position, removed.size(), inserted);
    cursor_ = cursor;
    anchor_ = anchor;
    Q_EMIT textReplaced(position, removed, inserted);
    Q_EMIT cursorChanged();
}

// ---------------------------------------------------------------------------------------------
// Input methods

void TextModel::compose(const Composition &composition)
{
    int start = std::min(cursor_, anchor_);
    int end = std::max(cursor_, anchor_);
    if (composition.replacementLength > 0 || composition.replacementStart != 0) {
        start = std::clamp(cursor_ + composition.replacementStart, 0, size());
        end = std::clamp(start + composition.replacementLength, start, size());
    }
    preedit_.clear();
    preeditCursor_ = 0;
    if (!composition.commit.isEmpty() || end > start)
        edit(start, end, composition.commit, false);
    preedit_ = composition.preedit;
    const int preeditSize = int(preedit_.size());
    preeditCursor_ = std::clamp(composition.preeditCursor.value_or(preeditSize), 0, preeditSize);
    if (composition.selection) {
        const auto [selectionStart, selectionLength] = *composition.selection;
        anchor_ = std::clamp(selectionStart, 0, size());
        cursor_ = std::clamp(selectionStart + selectionLength, 0, size());
    }
    Q_EMIT preeditChanged();
    Q_EMIT cursorChanged();
}

std::pair<int, int> TextModel::surroundingStretch() const
{
    int start = std::max(0, std::min(cursor_, anchor_) - surroundingReach);
    int end = std::min(size(), std::max(cursor_, anchor_) + surroundingReach);
    if (end - start > 4 * surroundingReach) {
        start = std::max(0, cursor_ - surroundingReach);
        end = std::min(size(), cursor_ + surroundingReach);
    }
    return { start, end };
}
