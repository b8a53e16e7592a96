#pragma once

#include <QStringView>
#include <QTextBoundaryFinder>

#include <optional>
#include <utility>

// Character and word boundaries of a field's text, each searched near a position and never over
// the whole text, so that they cost the same in a text of millions of characters.

/// The start of the next character (grapheme cluster) after `position`, or of the one before it.
int graphemeBoundary(QStringView text, int position, bool forward);
/// The position one character before `position`, a surrogate pair counting as one character.
int previousCodePoint(QStringView text, int position);
/// Where Ctrl+Right goes from `position`: past the word (or run of punctuation) and its spaces.
int nextWord(QStringView text, int position);
/// Where Ctrl+Left goes from `position`: back over spaces to the start of the word before them.
int previousWord(QStringView text, int position);
/// The word a double click at `position` selects, as [start, end), without its trailing spaces.
std::pair<int, int> wordAt(QStringView text, int position);
/// The number that holds the stretch [start, end) of `text`, as [start, end): digits with at
/// most one decimal separator ("." or ",") between digits, such as "9876.25" or "9876,25". It
/// stands apart from letters and other digits (the "12.5" of "abc12.5" is none) and lies near
/// the stretch; nothing when there is none.
std::optional<std::pair<int, int>> numberAround(QStringView text, int start, int end);
/// What a double click at `position` selects: the word there, or the whole number that word is
/// part of, decimal separator included (a word stops at the separator).
std::pair<int, int> doubleClickSelection(QStringView text, int position);
/// The piece of `type` (grapheme, word, sentence) around `offset`, as [start, end); empty at the
/// end of the text.
std::pair<int, int> pieceAround(
    QStringView text, int offset, QTextBoundaryFinder::BoundaryType type);
