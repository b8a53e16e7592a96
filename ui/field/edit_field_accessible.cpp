/*
 * Answers assistive technologies from the field's model and passes their edits, selections and
 * caret moves back to it. A factory, installed by the field's constructor, creates the interface
 * object when Qt asks for one. Reads by character, word or sentence go through boundaryAt and
 * piece, while inserting and deleting are both forms of replaceText. Offsets count from 0 and the
 * end of a range is exclusive.
 */
#include "edit_field.h"
#include "text_boundaries.h"

#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <tuple>

// What a screen reader sees of an EditField: an editable text named by its caption, with the text
// interfaces QLineEdit offers, read from the field's model. Only what a client asks for is copied
// out of the text.
class EditFieldAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface
{
public:
    explicit EditFieldAccessible(EditField *field)
        : QAccessibleWidget(field, QAccessible::EditableText)
    {
    }

    // Each base class has its own place in the object, and a void pointer cannot be adjusted
    // later. The casts therefore pick the right base before the type is lost.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        // The value is the text itself; the caption and other kinds are left to the base class.
        if (kind == QAccessible::Value)
            return model().text();
        return QAccessibleWidget::text(kind);
    }

    void setText(QAccessible::Text kind, const QString &text) override
    {
        // Goes through the model's setText, which empties the undo history, unlike the ranged
        // edits below.
        if (kind == QAccessible::Value)
            model().setText(text);
        else
            QAccessibleWidget::setText(kind, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // The one selection has index 0; another index, or no selection, reports 0 to 0.
        if (selectionIndex == 0 && model().hasSelectedText()) {
            *startOffset = model().selectionStart();
            *endOffset = model().selectionEnd();
        }
    }
    int selectionCount() const override { return model().hasSelectedText() ? 1 : 0; }
    // There can be only one selection, so adding one replaces the present one.
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            model().deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // The model takes a start and a length: offsets 3 and 7 become start 3, length 4.
        if (selectionIndex == 0)
            model().setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return model().cursorPosition(); }
    void setCursorPosition(int position) override { model().setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        const QString &all = model().text();
        // The start is clamped first because it is the lower bound for the end. In a text of 5
        // characters, 3 to 99 reads 3 to 5, and 4 to 2 becomes the empty range at 4.
        startOffset = std::clamp(startOffset, 0, int(all.size()));
        endOffset = std::clamp(endOffset, startOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return model().size(); }
    QRect characterRect(int offset) const override
    {
        // The character spans from its own caret position to the one after it. Caret centres at 10
        // and 18 give 10 to 17, both included, so 8 pixels. If the next caret is not further
        // right, the width is one pixel.
        const QRect from = field()->cursorRectAt(offset);
        const QRect to = field()->cursorRectAt(offset + 1);
        const QRect rect(QPoint(from.center().x(), from.top()),
            QPoint(std::max(from.center().x(), to.center().x() - 1), from.bottom()));
        // Clients work in screen coordinates, the view in the field's; offsetAtPoint maps the
        // other way.
        return QRect(field()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return field()->positionAt(field()->mapFromGlobal(point));
    }
    // A request to scroll moves the caret to the start of the range; the end is not used.
    void scrollToSubstring(int startIndex, int) override { model().setCursorPosition(startIndex); }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        // No formatting is reported: an empty string over an empty range.
        return QString();
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
        int *endOffset) const override
    {
        int start = 0;
        int end = 0;
        boundaryAt(offset, type, &start, &end);
        // The piece before is the one holding the character just ahead of this piece. By
        // characters in "abc", offset 2 lies in 2 to 3, so position 1 is looked up and gives "b".
        // A piece starting at 0 has none before it, which gives an empty range at 0; this is
        // always so for lines.
        if (start > 0)
            boundaryAt(start - 1, type, &start, &end);
        else
            end = 0;
        return piece(start, end, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
        int *endOffset) const override
    {
        int start = 0;
        int end = 0;
        boundaryAt(offset, type, &start, &end);
        // The end is exclusive, so it is also where the next piece starts: in "abc", offset 0
        // gives 0 to 1, and looking up 1 gives "b". After the last piece the result is empty, at
        // the end of the text.
        if (end < characterCount())
            boundaryAt(end, type, &start, &end);
        else
            start = end;
        return piece(start, end, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
        int *endOffset) const override
    {
        int start = 0;
        int end = 0;
        boundaryAt(offset, type, &start, &end);
        return piece(start, end, startOffset, endOffset);
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, QString());
    }
    // An insertion replaces an empty range. Offset 99 in a text of 5 characters is clamped to 5,
    // so the text is appended.
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        // Clamped here, so the model gets a range inside the text with its start not after its
        // end.
        const int size = characterCount();
        startOffset = std::clamp(startOffset, 0, size);
        endOffset = std::clamp(endOffset, startOffset, size);
        model().replace(startOffset, endOffset, text);
    }

private:
    // The cast holds because the factory creates this object only for an EditField.
    EditField *field() const { return static_cast<EditField *>(widget()); }
    // model_ is private; EditField names this class as a friend.
    TextModel &model() const { return field()->model_; }

    // Gives the client the range along with its text, so that it can step on from there.
    QString piece(int start, int end, int *startOffset, int *endOffset) const
    {
        *startOffset = start;
        *endOffset = end;
        return text(start, end);
    }

    // The character, word or sentence around `offset`; a line, paragraph or no boundary is the
    // whole text, which is one line.
    void boundaryAt(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
    {
        QTextBoundaryFinder::BoundaryType finderType;
        switch (type) {
        case QAccessible::CharBoundary:
            finderType = QTextBoundaryFinder::Grapheme;
            break;
        case QAccessible::WordBoundary:
            finderType = QTextBoundaryFinder::Word;
            break;
        case QAccessible::SentenceBoundary:
            finderType = QTextBoundaryFinder::Sentence;
            break;
        default:
            *start = 0;
            *end = characterCount();
            // Returns here, since no finder type has been set for these boundaries.
            return;
        }
        std::tie(*start, *end) = pieceAround(model().text(), offset, finderType);
    }
};

namespace {

// Qt offers objects of other classes too; the null result lets it look for another factory. The
// class name is ignored because the cast decides, and it also accepts subclasses of EditField. Qt
// takes over the new interface.
QAccessibleInterface *editFieldAccessible(const QString &, QObject *object)
{
    if (auto *field = qobject_cast<EditField *>(object))
        return new EditFieldAccessible(field);
    return nullptr;
}

} // namespace

void EditField::installAccessibility()
{
    // Each field's constructor calls this, but a static's initialiser runs only once, so the
    // factory is installed with the first field.
    static const bool installed = [] {
        QAccessible::installFactory(editFieldAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
