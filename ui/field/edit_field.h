#pragma once

#include <QBasicTimer>
#include <QClipboard>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <vector>

class QMenu;
class QStyleOptionFrame;

/// The window's single-line text field: what QLineEdit gives a user (typing, selection by keys and
/// mouse, Home/End and word moves, undo and redo, the clipboard and middle-click paste of the
/// primary selection, dragging text out and in, the context menu, input methods, accessibility,
/// a sunken frame in the
/// window colour), with two differences of behaviour: the whole text is selected when the focus
/// comes other than by a mouse click, and the selection is hidden while the field has no focus.
///
/// A field has no length limit, and a text of millions of characters stays cheap: only a stretch
/// of the text around what can be seen is laid out and painted, never the whole line, edits change
/// the text in place, and nothing hands the whole text around on a keystroke or a caret blink.
class EditField : public QWidget
{
    Q_OBJECT
public:
    explicit EditField(QWidget *parent = nullptr);

    /// The whole text; shares the field's own, so it costs no copy.
    QString text() const { return text_; }
    /// Replaces the whole text; the caret goes to its end and the undo history is emptied.
    void setText(const QString &text);
    void clear() { setText(QString()); }
    /// Types `text` at the caret, in place of the selection, as one step of undo.
    void insert(const QString &text);

    int cursorPosition() const { return cursor_; }
    void setCursorPosition(int position);
    bool hasSelectedText() const { return cursor_ != anchor_; }
    QString selectedText() const;
    int selectionStart() const { return hasSelectedText() ? std::min(cursor_, anchor_) : -1; }
    int selectionEnd() const { return hasSelectedText() ? std::max(cursor_, anchor_) : -1; }
    void setSelection(int start, int length);
    void selectAll();
    void deselect();

    bool isUndoAvailable() const { return undone_ > 0; }
    bool isRedoAvailable() const { return undone_ < int(history_.size()); }
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste(QClipboard::Mode mode = QClipboard::Clipboard);

    // As a QLineEdit of the window is set: editable, no length limit, framed, left-aligned.
    bool isReadOnly() const { return false; }
    int maxLength() const;
    bool hasFrame() const { return true; }
    Qt::Alignment alignment() const { return Qt::AlignLeft | Qt::AlignVCenter; }

    /// The menu a right click opens: Undo, Redo, Cut, Copy, Paste, Delete, Select All.
    QMenu *createStandardContextMenu();
    /// Where character `position` of the text starts, in the field's coordinates.
    QRect cursorRectAt(int position) const;
    /// The character position nearest to `point`, in the field's coordinates.
    int positionAt(const QPoint &point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    friend class EditFieldAccessible;
    static void installAccessibility();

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

    void replace(int start, int end, const QString &text, bool typing);
    void applyEdit(
        int position, const QString &removed, const QString &inserted, int cursor, int anchor);
    void removeSelection();
    void removeSelectionOrMove(bool forward, bool word);
    void moveCursor(int position, bool mark);
    void selectionChangedByUser();
    void caretMoved();
    void startBlinking();
    void stopBlinking();
    void invalidateLayout();
    void ensureLayout() const;
    void layOutStretch(int start, int end) const;
    void scrollToCursor() const;
    void initStyleOption(QStyleOptionFrame *option) const;
    QRect lineRect() const;
    QPoint textOrigin() const;
    int graphemeBoundary(int position, bool forward) const;
    int nextWord(int position) const;
    int previousWord(int position) const;
    bool atWordSeparator(int position) const;
    bool atSpace(int position) const;
    void surroundingStretch(int *start, int *end) const;

    QString text_;
    int cursor_ = 0;
    int anchor_ = 0;
    std::vector<Edit> history_;
    int undone_ = 0; // history_[0, undone_) can be undone, the rest redone
    bool separated_ = true;

    // Preedit text of an input method, shown at the caret but not part of the text.
    QString preedit_;
    int preeditCursor_ = 0;
    QList<QTextLayout::FormatRange> preeditFormats_;

    QBasicTimer blinkTimer_;
    bool caretShown_ = false;
    QBasicTimer tripleClickTimer_;
    QPoint tripleClickPoint_;
    bool selectingWithMouse_ = false;
    bool dragPending_ = false; // pressed inside the selection: a drag starts if the mouse moves
    QPoint dragStart_;

    // The laid-out stretch: text_[stretchStart_, stretchEnd_) (with the preedit at the caret),
    // and the scroll of the view in pixels from the stretch's left edge.
    mutable QTextLayout layout_;
    mutable bool layoutValid_ = false;
    mutable int stretchStart_ = 0;
    mutable int stretchEnd_ = 0;
    mutable int scroll_ = 0;
};
