#pragma once

#include "text_model.h"

#include <optional>

class QKeyEvent;

/// What a key asks of a field.
enum class FieldCommand {
    Undo,
    Redo,
    SelectAll,
    Copy,
    Paste,
    PasteSelection, // X11's primary selection
    Cut,
    CutToEnd,
    CutAll,
    Move, // the caret, by a step
    MoveOffSelection, // as Move; where X11's conventions hold, a selection is left at its end in
                      // the step's direction instead
    Select, // the caret by a step, keeping the anchor
    Remove, // the selection, or else the text from the caret to a step
    Type, // the key's text
    Nothing, // taken, so that it reaches no shortcut of the window, but changes nothing
};

/// A command, with the step it moves, selects or removes by.
struct KeyCommand
{
    FieldCommand command;
    TextModel::Step step = TextModel::Step::End;
};

/// The command a key press asks of a field, or none for a key that belongs to the window.
std::optional<KeyCommand> keyCommand(const QKeyEvent &event);
/// Whether a field takes the key even where a shortcut of the window would take it.
bool isEditingShortcut(const QKeyEvent &event);
