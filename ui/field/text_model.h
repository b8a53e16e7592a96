#pragma once

#include <QObject>
#include <QString>

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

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
    /// Moves the caret by `step`, selecting on the way when `mark` is set; a composition ends
    /// first, and the step is taken in the text it leaves.
    void move(Step step, bool mark);
    /// Where `step` takes the caret.
    int positionAfter(Step step) const;
    /// Puts the caret at `position`, and drops the selection; a position past the end is ignored.
    void setCursorPosition(int position);
    /// Selects `length` characters from `start` (backwards for a negative length), up to an end of
    /// the text; a start outside the text is ignored.
    void setSelection(int start, int length);
    void selectAll();
    void deselect();
    /// Selects the word at `position`, or the number it is part of, as a double click does
    /// (doubleClickSelection).
    void selectWordAt(int position);

    /// Types `text` at the caret in place of the selection. Text typed, inserted or committed by
    /// an input method in a row is one step of undo until the caret is moved, together with the
    /// removal of a selection that came before it.
    void type(const QString &text);
    /// The same as typing `text`.
    void insert(const QString &text) { type(text); }
    /// Types `text` as a step of undo of its own.
    void paste(const QString &text);
    /// Replaces text[start, end) by `text` as a step of undo of its own.
    void replace(int start, int end, const QString &text);
    void removeSelection();
    /// Removes the selection, or else the text between the caret and where `step` goes.
    void remove(Step step);

    /// How many UTF-16 units of removed and inserted text the undo history holds at most; past
    /// it the oldest steps are forgotten, though the last one is always kept.
    static constexpr qsizetype undoLimit = 8 * 1024 * 1024;

    bool isUndoAvailable() const { return undone_ > 0; }
    bool isRedoAvailable() const { return undone_ < int(history_.size()); }
    void undo();
    /// Gives back the step last undone, the caret after what it gives back and nothing
    /// selected, as other editors leave it; not where the caret went before the next step.
    void redo();

    /// The text an input method is composing, shown at the caret but not part of the text.
    const QString &preedit() const { return preedit_; }
    int preeditCursor() const { return preeditCursor_; }
    void compose(const Composition &composition);
    /// Ends the composition where it is: the input method is asked to commit the preedit, and
    /// what it leaves is dropped.
    void endPreedit();
    /// The stretch [start, end) of text an input method sees around the caret and selection.
    std::pair<int, int> surroundingStretch() const;

Q_SIGNALS:
    /// `removed` at `position` was replaced by `inserted`: an edit, its undo or its redo.
    void textReplaced(int position, const QString &removed, const QString &inserted);
    /// The whole text was set anew in place of `previous`.
    void textReset(const QString &previous);
    /// The preedit changed, or was confirmed as it is.
    void preeditChanged();
    /// The caret is about to move while a preedit is shown: the input method is to commit it
    /// now. What it leaves is dropped.
    void preeditEnding();
    /// A command placed the caret or the anchor, whether or not either moved.
    void cursorChanged();

private:
    // The undo history is a list of entries, each a run of text typed, removed by Backspace or
    // Delete, or a removed selection. A step of undo ends at a separator, which the caret moving
    // or a selection being removed puts in, and where typing, Backspace and Delete follow one
    // another; a removed selection joins what comes after it. So the field undoes what a user
    // sees as one change, as QLineEdit does, without keeping anything per character.
    enum class Kind : quint8 { Separator, Typed, Backspaced, Deleted, SelectionRemoved };
    struct Edit
    {
        Kind kind;
        int position = 0; // where `text` starts
        QString text; // typed or removed
        // A removed selection: the caret and anchor it had, which undoing it restores.
        int cursor = 0;
        int anchor = 0;
    };

    void edit(int start, int end, const QString &text, Kind removal);
    void record(Edit entry);
    bool endsStep(const Edit &lower, const Edit &upper) const;
    void forgetOldSteps();
    void apply(
        int position, const QString &removed, const QString &inserted, int cursor, int anchor);

    QString text_;
    int cursor_ = 0;
    int anchor_ = 0;
    std::deque<Edit> history_;
    int undone_ = 0; // history_[0, undone_) can be undone, the rest redone
    qsizetype held_ = 0; // UTF-16 units of text in history_
    bool separated_ = false; // the next entry starts a step of its own
    QString preedit_;
    int preeditCursor_ = 0;
};
