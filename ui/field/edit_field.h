#pragma once

#include "field_view.h"
#include "text_model.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QString>
#include <QWidget>

#include <limits>

class QMenu;
struct KeyCommand;

/// The window's single-line text field: what QLineEdit gives a user (typing, selection by keys and
/// mouse, Home/End and word moves, undo and redo, the clipboard and middle-click paste of the
/// primary selection, text dropped in from other programs, the context menu, input methods,
/// accessibility, a sunken frame in the window colour), with two differences of behaviour: the
/// whole text is selected when the focus comes other than by a mouse click, and the selection is
/// hidden while the field has no focus.
///
/// As QLineEdit keeps its editing state apart, the field is three parts: a TextModel holds the
/// text, the caret, the selection and the undo history; a FieldView lays out and paints the
/// stretch of text around what can be seen; this widget turns keys (through the table of
/// key_bindings.cpp), input methods, the mouse, drops, the context menu and focus into calls on
/// the model and the view, and repaints and tells assistive technologies what the model reports.
/// The accessible interface (edit_field_accessible.cpp) reads the model.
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
    QString text() const { return model_.text(); }
    /// Replaces the whole text; the caret goes to its end and the undo history is emptied.
    void setText(const QString &text);
    void clear() { setText(QString()); }
    /// Types `text` at the caret, in place of the selection, as one step of undo.
    void insert(const QString &text) { model_.insert(text); }

    int cursorPosition() const { return model_.cursorPosition(); }
    void setCursorPosition(int position) { model_.setCursorPosition(position); }
    bool hasSelectedText() const { return model_.hasSelectedText(); }
    QString selectedText() const { return model_.selectedText(); }
    int selectionStart() const { return model_.selectionStart(); }
    int selectionEnd() const { return model_.selectionEnd(); }
    void setSelection(int start, int length) { model_.setSelection(start, length); }
    void selectAll() { model_.selectAll(); }
    void deselect() { model_.deselect(); }

    bool isUndoAvailable() const { return model_.isUndoAvailable(); }
    bool isRedoAvailable() const { return model_.isRedoAvailable(); }
    void undo() { model_.undo(); }
    void redo() { model_.redo(); }
    void cut();
    void copy() const;
    void paste(QClipboard::Mode mode = QClipboard::Clipboard);

    // As a QLineEdit of the window is set: editable, no length limit, framed, left-aligned.
    bool isReadOnly() const { return false; }
    int maxLength() const { return std::numeric_limits<int>::max(); }
    bool hasFrame() const { return true; }
    Qt::Alignment alignment() const { return Qt::AlignLeft | Qt::AlignVCenter; }

    /// The menu a right click opens: Undo, Redo, Cut, Copy, Paste, Delete, Select All.
    QMenu *createStandardContextMenu();
    /// Where character `position` of the text starts, in the field's coordinates.
    QRect cursorRectAt(int position) const { return view_.cursorRect(position); }
    /// The character position nearest to `point`, in the field's coordinates.
    int positionAt(const QPoint &point) const { return view_.positionAt(point); }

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
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    friend class EditFieldAccessible;
    static void installAccessibility();

    void run(const KeyCommand &command, const QString &typed);
    void selectionChangedByUser();
    bool mouseOnPreedit(QMouseEvent *event);
    void selectOverComposition(const QPoint &point);
    // What the model reports: repainted, and told to the input method and assistive technologies.
    void modelReplacedText(int position, const QString &removed, const QString &inserted);
    void modelResetText(const QString &previous);
    void modelMovedCursor();
    void startBlinking();
    void stopBlinking();

    TextModel model_;
    FieldView view_;

    QBasicTimer blinkTimer_;
    bool caretShown_ = false;
    QBasicTimer tripleClickTimer_;
    QPoint tripleClickPoint_;
    QPoint pressPoint_; // where a mouse button last went down
    // Text dragged from another program hovers over the field: the caret shows where it would go.
    bool dropCaretShown_ = false;
};
