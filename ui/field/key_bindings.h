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
    Cut,
    CutToEnd,
    CutAll,
    Move, // the caret, by a step
    Select, // the caret by a step, keeping the anchor
    Remove, // the selection, or else the text from the caret to a step
    Type, // the key's text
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
