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
    held_ = 0;
    separated_ = false;
    // The preedit's caret goes with it, or the view would still scroll to the caret plus it.
    preedit_.clear();
    preeditCursor_ = 0;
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
    endPreedit();
    if (!mark)
        anchor_ = position;
    if (position != cursor_)
        separated_ = true;
    cursor_ = position;
    Q_EMIT cursorChanged();
}

void TextModel::move(Step step, bool mark)
{
    // What the input method commits goes in before the caret, and the step starts after it.
    endPreedit();
    moveCursor(positionAfter(step), mark);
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
    endPreedit();
    anchor_ = start;
    cursor_ = std::clamp(start + length, 0, size());
    Q_EMIT cursorChanged();
}

void TextModel::selectAll()
{
    endPreedit();
    // The caret goes to the start and then selects to the end: a move, which ends a step of undo.
    if (size() > 0)
        separated_ = true;
    anchor_ = 0;
    cursor_ = size();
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
    const auto [start, end] = doubleClickSelection(text_, position);
    moveCursor(start, false);
    moveCursor(end, true);
}

// ---------------------------------------------------------------------------------------------
// Edits and their undo

void TextModel::type(const QString &text)
{
    edit(std::min(cursor_, anchor_), std::max(cursor_, anchor_), text, Kind::SelectionRemoved);
}

void TextModel::paste(const QString &text)
{
    separated_ = true;
    type(text);
    separated_ = true;
}

void TextModel::replace(int start, int end, const QString &text)
{
    separated_ = true;
    edit(start, end, text, Kind::SelectionRemoved);
    separated_ = true;
}

void TextModel::removeSelection()
{
    if (hasSelectedText())
        edit(selectionStart(), selectionEnd(), QString(), Kind::SelectionRemoved);
}

void TextModel::remove(Step step)
{
    if (hasSelectedText()) {
        removeSelection();
        return;
    }
    switch (step) {
    case Step::PreviousCodePoint:
    case Step::PreviousCharacter:
        edit(std::min(positionAfter(step), cursor_), cursor_, QString(), Kind::Backspaced);
        break;
    case Step::NextCharacter:
        edit(cursor_, std::max(positionAfter(step), cursor_), QString(), Kind::Deleted);
        break;
    default:
        // A word or the rest of the line is selected, then removed as a selection.
        move(step, true);
        removeSelection();
        break;
    }
}

// Removes text[start, end) as `removal` and types `text` in its place, the caret after it.
void TextModel::edit(int start, int end, const QString &text, Kind removal)
{
    if (start == end && text.isEmpty())
        return;
    const QString removed = start == 0 && end == size() ? text_ : text_.mid(start, end - start);
    if (!removed.isEmpty()) {
        if (removal == Kind::SelectionRemoved)
            separated_ = true;
        record({ removal, start, removed, cursor_, anchor_ });
    }
    if (!text.isEmpty())
        record({ Kind::Typed, start, text });
    const int after = start + int(text.size());
    apply(start, removed, text, after, after);
}

void TextModel::record(Edit entry)
{
    for (auto it = history_.begin() + undone_; it != history_.end(); ++it)
        held_ -= it->text.size();
    history_.erase(history_.begin() + undone_, history_.end());
    if (separated_ && !history_.empty() && history_.back().kind != Kind::Separator)
        history_.push_back({ Kind::Separator, 0, QString() });
    separated_ = false;
    held_ += entry.text.size();

    // A run of typing, Backspace or Delete grows in one entry.
    Edit *last = history_.empty() ? nullptr : &history_.back();
    const bool sameKind = last && last->kind == entry.kind;
    if (sameKind && entry.kind == Kind::Typed
        && last->position + last->text.size() == entry.position) {
        last->text += entry.text;
    } else if (sameKind && entry.kind == Kind::Backspaced
        && entry.position + entry.text.size() == last->position) {
        last->text.prepend(entry.text);
        last->position = entry.position;
    } else if (sameKind && entry.kind == Kind::Deleted && entry.position == last->position) {
        last->text += entry.text;
    } else {
        history_.push_back(std::move(entry));
    }
    undone_ = int(history_.size());
    forgetOldSteps();
}

// Whether a step of undo ends between `lower` and the entry `upper` recorded after it.
bool TextModel::endsStep(const Edit &lower, const Edit &upper) const
{
    if (lower.kind == Kind::Separator)
        return true;
    // A removed selection joins what is next to it; typing, Backspace and Delete following one
    // another are steps of their own.
    const auto run = [](Kind kind) { return kind != Kind::SelectionRemoved; };
    return run(lower.kind) && run(upper.kind) && upper.kind != Kind::Separator
        && lower.kind != upper.kind;
}

// Drops the oldest steps until the history holds no more than undoLimit, keeping the last.
void TextModel::forgetOldSteps()
{
    while (held_ > undoLimit) {
        size_t end = 0;
        while (end + 1 < history_.size() && !endsStep(history_[end], history_[end + 1]))
            ++end;
        ++end;
        while (end < history_.size() && history_[end].kind == Kind::Separator)
            ++end;
        if (end >= history_.size())
            return;
        for (size_t i = 0; i < end; ++i)
            held_ -= history_[i].text.size();
        history_.erase(history_.begin(), history_.begin() + end);
        undone_ -= int(end);
    }
}

void TextModel::undo()
{
    while (undone_ > 0) {
        const Edit &entry = history_[--undone_];
        const int position = entry.position;
        const int after = position + int(entry.text.size());
        switch (entry.kind) {
        case Kind::Separator:
            continue;
        case Kind::Typed:
            apply(position, entry.text, QString(), position, position);
            break;
        case Kind::Backspaced:
            apply(position, QString(), entry.text, after, after);
            break;
        case Kind::Deleted:
            apply(position, QString(), entry.text, position, position);
            break;
        case Kind::SelectionRemoved:
            apply(position, QString(), entry.text, entry.cursor, entry.anchor);
            break;
        }
        if (undone_ > 0 && endsStep(history_[undone_ - 1], entry))
            break;
    }
}

void TextModel::redo()
{
    while (undone_ < int(history_.size())) {
        const Edit &entry = history_[undone_++];
        const int position = entry.position;
        const int after = position + int(entry.text.size());
        switch (entry.kind) {
        case Kind::Separator:
            // The caret stays after what was given back, where the user sees the change, not
            // where it went before the next step began.
            break;
        case Kind::Typed:
            apply(position, QString(), entry.text, after, after);
            break;
        case Kind::Backspaced:
        case Kind::Deleted:
        case Kind::SelectionRemoved:
            apply(position, entry.text, QString(), position, position);
            break;
        }
        if (undone_ < int(history_.size()) && endsStep(entry, history_[undone_]))
            break;
    }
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

// A composition does not travel with the caret: it is committed where it is, or else dropped.
void TextModel::endPreedit()
{
    if (preedit_.isEmpty())
        return;
    Q_EMIT preeditEnding();
    if (preedit_.isEmpty())
        return;
    preedit_.clear();
    preeditCursor_ = 0;
    Q_EMIT preeditChanged();
}

void TextModel::compose(const Composition &composition)
{
    const QString &commit = composition.commit;
    const int replacementStart = composition.replacementStart;
    const int replacementLength = std::max(0, composition.replacementLength);
    // Only an event that brings text replaces the selection: one that sets a selection, moves
    // the preedit's caret or ends a composition without a commit leaves it alone.
    const bool input
        = !commit.isEmpty() || composition.preedit != preedit_ || replacementLength > 0;
    preedit_.clear();
    preeditCursor_ = 0;
    const bool replaces = replacementStart != 0 || replacementLength > 0;
    if (!replaces) {
        if (input)
            type(commit);
    } else {
        if (input)
            removeSelection();
        // The caret keeps its place in the text around a deletion, or goes after the commit.
        int caret = cursor_;
        if (replacementStart <= 0)
            caret += int(commit.size()) - std::min(-replacementStart, replacementLength);
        const int start = std::clamp(cursor_ + replacementStart, 0, size());
        const int end = start + replacementLength;
        if (end <= size()) {
            cursor_ = start;
            anchor_ = end;
            edit(start, end, commit, Kind::SelectionRemoved);
            if (commit.isEmpty())
                cursor_ = anchor_ = std::clamp(caret, 0, size());
        } else if (!commit.isEmpty()) {
            // A stretch running past the end is not removed, as in QLineEdit; the commit goes
            // to its start, and nothing stays selected.
            cursor_ = anchor_ = start;
            edit(start, start, commit, Kind::SelectionRemoved);
        } else {
            // Nothing removed either, but the caret goes where the deletion would have left it.
            cursor_ = anchor_ = std::clamp(caret, 0, size());
        }
    }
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
    // With a long selection only the caret's surroundings are kept: anchor 0 and caret 10000 in a
    // text of 20000 first give [0, 11024), longer than 4096, so the result is [8976, 11024) and
    // leaves the anchor out.
    if (end - start > 4 * surroundingReach) {
        start = std::max(0, cursor_ - surroundingReach);
        end = std::min(size(), cursor_ + surroundingReach);
    }
    return { start, end };
}
