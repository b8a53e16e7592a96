// What a user types into an EditField: keys, through the table of key_bindings.cpp, and input
// methods.

#include "edit_field.h"

#include "key_bindings.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextCharFormat>

bool EditField::event(QEvent *event)
{
    // Editing keys belong to the field, even where a shortcut of the window would take them.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the override makes Qt deliver the key as an ordinary key press, which
        // keyPressEvent() then handles. Other keys go on to QWidget, so the window's shortcuts
        // still work.
        if (isEditingShortcut(*key)) {
            key->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void EditField::keyPressEvent(QKeyEvent *event)
{
    const std::optional<KeyCommand> command = keyCommand(*event);
    if (!command) {
        // An ignored key press is passed on to the parent widget.
        event->ignore();
        return;
    }
    run(*command, event->text());
    // Whatever a key did, the selection it leaves is X11's primary selection, as a line edit's is.
    selectionChangedByUser();
    event->accept();
}

// Carries out one command of the key table. `typed` is the key event's text and matters to Type
// alone.
void EditField::run(const KeyCommand &command, const QString &typed)
{
    switch (command.command) {
    case FieldCommand::Undo:
        model_.undo();
        break;
    case FieldCommand::Redo:
        model_.redo();
        break;
    case FieldCommand::SelectAll:
        model_.selectAll();
        break;
    case FieldCommand::Copy:
        copy();
        break;
    case FieldCommand::Paste:
        paste();
        break;
    case FieldCommand::PasteSelection:
        paste(QClipboard::Selection);
        break;
    case FieldCommand::Cut:
        cut();
        break;
    case FieldCommand::CutToEnd:
        // With 10 characters and the caret at 4, this selects the 6 from 4 on, in place of any
        // earlier selection. At the end of the text the length is 0, so cut() returns and the
        // clipboard keeps its content.
        model_.setSelection(cursorPosition(), model_.size() - cursorPosition());
        cut();
        break;
    case FieldCommand::CutAll:
        model_.selectAll();
        cut();
        break;
    case FieldCommand::Move:
        model_.move(view_.visualStep(command.step), false);
        break;
    // With 3 to 7 selected, NextCharacter puts the caret at 7 and any other step puts it at 3.
    case FieldCommand::MoveOffSelection:
        // The selection collapses to its start or end by the key itself, whatever the text's
        // direction; without one the caret steps as Move does.
        if (!hasSelectedText())
            model_.move(view_.visualStep(command.step), false);
        else if (command.step == TextModel::Step::NextCharacter)
            model_.moveCursor(selectionEnd(), false);
        else
            model_.moveCursor(selectionStart(), false);
        break;
    case FieldCommand::Select:
        model_.move(view_.visualStep(command.step), true);
        break;
    case FieldCommand::Remove:
        // The step goes to the model as it is, without the view's visualStep() that caret moves
        // pass through.
        model_.remove(command.step);
        break;
    case FieldCommand::Type:
        model_.type(typed);
        break;
    // The key does nothing but still counts as handled: keyPressEvent() accepts it, whereas a key
    // without a command is ignored and goes to the parent.
    case FieldCommand::Nothing:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Input methods

void EditField::inputMethodEvent(QInputMethodEvent *event)
{
    // Gathers the whole event before the model sees any of it, so that commit, replacement and new
    // preedit are applied in a single compose() call.
    Composition composition;
    composition.commit = event->commitString();
    composition.replacementStart = event->replacementStart();
    composition.replacementLength = event->replacementLength();
    composition.preedit = event->preeditString();
    QList<QTextLayout::FormatRange> formats;
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            composition.preeditCursor = attribute.start;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            // An attribute that carries no character format converts to an invalid one and is left
            // out.
            if (format.isValid())
                formats.append({ attribute.start, attribute.length, format });
        } else if (attribute.type == QInputMethodEvent::Selection) {
            composition.selection = { attribute.start, attribute.length };
        }
    }
    // The formats are in place before the model asks for the preedit to be shown.
    view_.setPreeditFormats(formats);
    model_.compose(composition);
    event->accept();
}

QVariant EditField::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The input method is shown a stretch of the text, not all of it, and the positions it gets
    // count from the start of that stretch. For a stretch from 1000 to 3000, a caret at 1500 is
    // reported as 500. The rectangles below take positions in the whole text instead.
    const auto [start, end] = model_.surroundingStretch();
    const QString &text = model_.text();
    const int cursor = model_.cursorPosition();
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return cursorRectAt(cursor);
    case Qt::ImAnchorRectangle:
        return cursorRectAt(model_.anchor());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return cursor - start;
    case Qt::ImAnchorPosition:
        // The anchor of a long selection may lie outside the stretch: with a stretch from 1000 to
        // 3000, an anchor at 200 is clamped to 1000 and reported as 0.
        return std::clamp(model_.anchor(), start, end) - start;
    case Qt::ImSurroundingText:
        return text.mid(start, end - start);
    case Qt::ImCurrentSelection: {
        // Cut to the stretch in the same way: a selection from 200 to 1500 yields the 500
        // characters from 1000 on.
        const int from = std::clamp(selectionStart(), start, end);
        const int to = std::clamp(selectionEnd(), start, end);
        return hasSelectedText() ? text.mid(from, to - from) : QString();
    }
    case Qt::ImMaximumTextLength:
        return maxLength();
    case Qt::ImHints:
        return int(inputMethodHints());
    case Qt::ImReadOnly:
        return false;
    case Qt::ImTextBeforeCursor:
        // Together with the text after the cursor this makes up exactly the surrounding text,
        // which relies on the caret lying within the stretch.
        return text.mid(start, cursor - start);
    case Qt::ImTextAfterCursor:
        return text.mid(cursor, end - cursor);
    default:
        return QWidget::inputMethodQuery(query);
    }
}
