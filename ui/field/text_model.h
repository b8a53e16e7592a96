#pragma once

#include <QObject>
#include <QString>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

/// What an input method asks of the text in one step, free of the event that carried it.
struct Composition
{
    QString commit;
    /// Where the commit goes, relative to the caret; both 0 for the selection.
    int replacementStart = 0;
    int replacementLength = 0;
    QString preedit;
    /// The caret inside the preedit; none for its end.
    std::optional<int> preeditCursor;
    /// A selection set by the input method, as start and length.
    std::optional<std::pair<int, int>> selection;
};

/// The editing state of a single-line field, with QtCore alone: the text, the caret, the
/// selection anchor, the undo and redo history and an input method's preedit, and the commands
/// that change them. It reports each change, so that a widget can repaint and tell assistive
/// technologies. Edits change the text in place; nothing copies the whole text.
class TextModel : public QObject
{
    Q_OBJECT
public:
    /// Where a caret move or a deletion goes from the caret.
    enum class Step {
        NextCharacter,
        PreviousCharacter,
        PreviousCodePoint, // Backspace: one character, not a whole cluster
        NextWord,
        PreviousWord,
        Start,
        End,
    };

    explicit TextModel(QObject *parent = nullptr);

    /// The whole text, shared rather than copied.
    const QString &text() const { return text_; }
    int size() const { return int(text_.size()); }
    /// Replaces the whole text; the caret goes to its end and the undo history is emptied.
    void setText(const QString &text);

    int cursorPosition() const { return cursor_; }
    int anchor() const { return anchor_; }
    bool hasSelectedText() const { return cursor_ != anchor_; }
    int selectionStart() const { return hasSelectedText() ? std::min(cursor_, anchor_) : -1; }
    int selectionEnd() const { return hasSelectedText() ? std::max(cursor_, anchor_) : -1; }
    QString selectedText() const;

    /// Puts the caret at `position`; `mark` keeps the anchor, so that the selection grows.
    void moveCursor(int position, bool mark);
    /// Moves the caret by `step`, selecting on the way when `mark` is set.
    void move(Step step, bool mark) { moveCursor(positionAfter(step), mark); }
    /// Where `step` takes the caret.
    int positionAfter(Step step) const;
    /// Puts the caret at `position`, and drops the selection; a position past the end is ignored.
    void setCursorPosition(int position);
    /// Selects `length` characters from `start` (backwards for a negative length), up to an end of
    /// the text; a start outside the text is ignored.
    void setSelection(int start, int length);
    void selectAll();
    void deselect();
    /// Selects the word at `position`, as a double click does.
    void selectWordAt(int position);

    /// Types `text` at the caret in place of the selection; typing in a row is one step of undo.
    void type(const QString &text);
    /// Puts `text` at the caret in place of the selection, as a step of undo of its own.
    void insert(const QString &text);
    /// Replaces text[start, end) by `text` as one step of undo.
    void replace(int start, int end, const QString &text) { edit(start, end, text, false); }
    void removeSelection();
    /// Removes the selection, or else the text between the caret and where `step` goes.
    void remove(Step step);

    bool isUndoAvailable() const { return undone_ > 0; }
    bool isRedoAvailable() const { return undone_ < int(history_.size()); }
    void undo();
    void redo();

    /// The text an input method is composing, shown at the caret but not part of the text.
    const QString &preedit() const { return preedit_; }
    int preeditCursor() const { return preeditCursor_; }
    void compose(const Composition &composition);
    /// The stretch [start, end) of text an input method sees around the caret and selection.
    std::pair<int, int> surroundingStretch() const;

Q_SIGNALS:
    /// `removed` at `position` was replaced by `inserted`: an edit, its undo or its redo.
    void textReplaced(int position, const QString &removed, const QString &inserted);
    /// The whole text was set anew in place of `previous`.
    void textReset(const QString &previous);
    /// The preedit changed, or was confirmed as it is.
    void preeditChanged();
    /// A command placed the caret or the anchor, whether or not either moved.
    void cursorChanged();

private:
    // One step of undo: at `position`, `removed` was replaced by `inserted`.
    struct Edit
    {
        int position;
        QString removed;
        QString inserted;
        int cursorBefore;
        int anchorBefore;
        bool typing; // typed characters join the step before them while the caret stays put
    };

    void edit(int start, int end, const QString &text, bool typing);
    void apply(
        int position, const QString &removed, const QString &inserted, int cursor, int anchor);

    QString text_;
    int cursor_ = 0;
    int anchor_ = 0;
    std::vector<Edit> history_;
    int undone_ = 0; // history_[0, undone_) can be undone, the rest redone
    bool separated_ = true; // the next typing starts a step of its own
    QString preedit_;
    int preeditCursor_ = 0;
};
