#include "key_bindings.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>
#include <iterator>

namespace {

using Step = TextModel::Step;

// Ties a standard key to a command. One standard key can stand for several key sequences,
// depending on the platform, and an event matches if it is any of them. Entries that name no step
// keep KeyCommand's default, which their commands do not read.
struct KeyBinding
{
    QKeySequence::StandardKey key;
    KeyCommand command;
};

// The standard keys a field binds, in the order they are tried: the first that matches wins.
const KeyBinding keyBindings[] = {
    { QKeySequence::Undo, { FieldCommand::Undo } },
    { QKeySequence::Redo, { FieldCommand::Redo } },
    { QKeySequence::SelectAll, { FieldCommand::SelectAll } },
    { QKeySequence::Copy, { FieldCommand::Copy } },
    { QKeySequence::Paste, { FieldCommand::Paste } },
    { QKeySequence::Cut, { FieldCommand::Cut } },
    { QKeySequence::DeleteEndOfLine, { FieldCommand::CutToEnd } },
    { QKeySequence::DeleteCompleteLine, { FieldCommand::CutAll } },
    { QKeySequence::MoveToStartOfLine, { FieldCommand::Move, Step::Start } },
    { QKeySequence::MoveToStartOfBlock, { FieldCommand::Move, Step::Start } },
    { QKeySequence::MoveToStartOfDocument, { FieldCommand::Move, Step::Start } },
    { QKeySequence::MoveToEndOfLine, { FieldCommand::Move, Step::End } },
    { QKeySequence::MoveToEndOfBlock, { FieldCommand::Move, Step::End } },
    { QKeySequence::MoveToEndOfDocument, { FieldCommand::Move, Step::End } },
    { QKeySequence::SelectStartOfLine, { FieldCommand::Select, Step::Start } },
    { QKeySequence::SelectStartOfBlock, { FieldCommand::Select, Step::Start } },
    { QKeySequence::SelectStartOfDocument, { FieldCommand::Select, Step::Start } },
    { QKeySequence::SelectEndOfLine, { FieldCommand::Select, Step::End } },
    { QKeySequence::SelectEndOfBlock, { FieldCommand::Select, Step::End } },
    { QKeySequence::SelectEndOfDocument, { FieldCommand::Select, Step::End } },
    { QKeySequence::MoveToNextChar, { FieldCommand::MoveOffSelection, Step::NextCharacter } },
    { QKeySequence::MoveToPreviousChar,
        { FieldCommand::MoveOffSelection, Step::PreviousCharacter } },
    { QKeySequence::SelectNextChar, { FieldCommand::Select, Step::NextCharacter } },
    { QKeySequence::SelectPreviousChar, { FieldCommand::Select, Step::PreviousCharacter } },
    { QKeySequence::MoveToNextWord, { FieldCommand::Move, Step::NextWord } },
    { QKeySequence::MoveToPreviousWord, { FieldCommand::Move, Step::PreviousWord } },
    { QKeySequence::SelectNextWord, { FieldCommand::Select, Step::NextWord } },
    { QKeySequence::SelectPreviousWord, { FieldCommand::Select, Step::PreviousWord } },
    { QKeySequence::Delete, { FieldCommand::Remove, Step::NextCharacter } },
    { QKeySequence::DeleteEndOfWord, { FieldCommand::Remove, Step::NextWord } },
    { QKeySequence::DeleteStartOfWord, { FieldCommand::Remove, Step::PreviousWord } },
};

// Keys no standard key of the platform names, tried after those, whatever other modifiers come
// with them: what they do depends only on whether Ctrl is among them.
struct PlainKeyBinding
{
    Qt::Key key;
    bool control;
    KeyCommand command;
};

const PlainKeyBinding plainKeyBindings[] = {
    { Qt::Key_Backspace, false, { FieldCommand::Remove, Step::PreviousCodePoint } },
    { Qt::Key_Backspace, true, { FieldCommand::Remove, Step::PreviousWord } },
    // A line edit's keys for completion; a field has none to offer, but takes them as one does.
    { Qt::Key_Up, true, { FieldCommand::Nothing } },
    { Qt::Key_Down, true, { FieldCommand::Nothing } },
};

// The standard keys a field keeps from the window's shortcuts.
const QKeySequence::StandardKey editingShortcuts[] = {
    QKeySequence::Copy,
    QKeySequence::Paste,
    QKeySequence::Cut,
    QKeySequence::Redo,
    QKeySequence::Undo,
    QKeySequence::MoveToNextWord,
    QKeySequence::MoveToPreviousWord,
    QKeySequence::MoveToStartOfLine, // Ctrl+A and Ctrl+E on X11
    QKeySequence::MoveToEndOfLine,
    QKeySequence::MoveToStartOfDocument,
    QKeySequence::MoveToEndOfDocument,
    QKeySequence::SelectNextWord,
    QKeySequence::SelectPreviousWord,
    QKeySequence::SelectStartOfLine,
    QKeySequence::SelectEndOfLine,
    QKeySequence::SelectStartOfBlock,
    QKeySequence::SelectEndOfBlock,
    QKeySequence::SelectStartOfDocument,
    QKeySequence::SelectAll,
    QKeySequence::SelectEndOfDocument,
    QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::DeleteEndOfLine,
    QKeySequence::DeleteCompleteLine,
};

// The unmodified keys a field keeps from the window's shortcuts, besides those that type.
const Qt::Key editingKeys[] = {
    Qt::Key_Home,
    Qt::Key_End,
    Qt::Key_Left,
    Qt::Key_Right,
    Qt::Key_Backspace,
    Qt::Key_Delete,
};

// Tells whether a key press types text, judged by the first character the key produces.
bool isAcceptableInput(const QKeyEvent &event)
{
    const QString text = event.text();
    // Keys such as a lone Shift or an arrow carry no text.
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    // Tested before the modifiers, so that invisible formatting characters, such as the zero-width
    // joiner, can be typed even with Ctrl held.
    if (c.category() == QChar::Other_Format)
        return true;
    // Ctrl and Ctrl+Shift are shortcuts; AltGr (Alt+Ctrl) types characters on some keyboards.
    if (event.modifiers() == Qt::ControlModifier
        || event.modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    // isPrint is false for private-use characters, so they are let in separately.
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse)
        return true;
    // A character beyond the first 65536 arrives as two surrogates, neither of which counts as
    // printable alone. The pair is accepted; half of one is not.
    return c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

// Whether the platform's keys follow X11's conventions (as KDE, GNOME and plain X11 do), rather
// than Windows' or the Mac's. Qt tells its keyboard scheme no public way; of the schemes, only
// X11's pastes with Ctrl+Shift+Insert.
bool followsX11Keys()
{
    static const bool x11 = QKeySequence::keyBindings(QKeySequence::Paste)
                                .contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert));
    return x11;
}

} // namespace

std::optional<KeyCommand> keyCommand(const QKeyEvent &event)
{
    for (const KeyBinding &binding : keyBindings) {
        if (!event.matches(binding.key))
            continue;
        KeyCommand command = binding.command;
        if (command.command == FieldCommand::MoveOffSelection && !followsX11Keys())
            command.command = FieldCommand::Move;
        // X11 pastes its primary selection with this one of the paste keys.
        if (command.command == FieldCommand::Paste && event.key() == Qt::Key_Insert
            && event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))
            command.command = FieldCommand::PasteSelection;
        return command;
    }
    const bool control = event.modifiers() & Qt::ControlModifier;
    for (const PlainKeyBinding &binding : plainKeyBindings) {
        if (event.key() == binding.key && control == binding.control)
            return binding.command;
    }
    if (isAcceptableInput(event))
        return KeyCommand { FieldCommand::Type };
    // Tab, Enter, Escape and the rest belong to the window.
    return std::nullopt;
}

// Says whether the field claims a key before the window's shortcuts see it. A claim carries out
// nothing: the key still goes through keyCommand when it arrives as a press.
bool isEditingShortcut(const QKeyEvent &event)
{
    for (QKeySequence::StandardKey standard : editingShortcuts) {
        if (event.matches(standard))
            return true;
    }
    // The modifiers are compared as a whole, so past this point there is none, Shift alone or the
    // keypad flag alone. Combinations with Ctrl or Alt are claimed only through the list above.
    if (event.modifiers() != Qt::NoModifier && event.modifiers() != Qt::ShiftModifier
        && event.modifiers() != Qt::KeypadModifier)
        return false;
    // Qt numbers the keys that stand for characters below Key_Escape, so plain typing is claimed
    // even where the window has a shortcut on a single letter. Of the special keys, from
    // Key_Escape on, only those in editingKeys are.
    return event.key() < Qt::Key_Escape
        || std::find(std::begin(editingKeys), std::end(editingKeys), event.key())
        != std::end(editingKeys);
}
