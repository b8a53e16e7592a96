#include "text_boundaries.h"

#include <algorithm>

namespace {

// How far grapheme boundaries are looked for around a position; a cluster is never longer.
constexpr int graphemeReach = 64;
// How far words and sentences are looked for around a position for assistive technologies.
constexpr int pieceReach = 4096;

// Word moves and double clicks treat control characters as the spaces they are shown as.
bool isSpace(QStringView text, int position)
{
    const QChar c = text.at(position);
    return c.isSpace() || c.unicode() < 0x20;
}

bool isWordSeparator(QStringView text, int position)
{
    // The punctuation QLineEdit stops at in word moves.
    static constexpr QStringView separators = u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\";
    return separators.contains(text.at(position));
}

} // namespace

int graphemeBoundary(QStringView text, int position, bool forward)
{
    const int size = int(text.size());
    if (forward && position >= size)
        return size;
    if (!forward && position <= 0)
        return 0;
    // The finder counts from the window's start, so `start` is taken off before the search and
    // added back after it: position 100 in a text of 1000 gives the window [36, 164), searched
    // from 64.
    const int start = std::max(0, position - graphemeReach);
    const int end = std::min(size, position + graphemeReach);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data() + start, end - start);
    finder.setPosition(position - start);
    const qsizetype boundary = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
    if (boundary < 0)
        return forward ? end : start;
    return start + int(boundary);
}

int previousCodePoint(QStringView text, int position)
{
    int previous = position - 1;
    // `previous > 0` guards the read at `previous - 1`, and keeps position 0 from reading index
    // -1.
    if (previous > 0 && text.at(previous).isLowSurrogate()
        && text.at(previous - 1).isHighSurrogate())
        --previous;
    return std::max(0, previous);
}

int nextWord(QStringView text, int position)
{
    const int size = int(text.size());
    // From 0 in "foo, bar" the move stops at 3, before the comma; from 3 it passes the comma and
    // the space to 5.
    if (position < size && isWordSeparator(text, position)) {
        while (position < size && isWordSeparator(text, position))
            ++position;
    } else {
        while (position < size && !isSpace(text, position) && !isWordSeparator(text, position))
            ++position;
    }
    while (position < size && isSpace(text, position))
        ++position;
    return position;
}

int previousWord(QStringView text, int position)
{
    while (position > 0 && isSpace(text, position - 1))
        --position;
    if (position > 0 && isWordSeparator(text, position - 1)) {
        while (position > 0 && isWordSeparator(text, position - 1))
            --position;
    } else {
        while (position > 0 && !isSpace(text, position - 1) && !isWordSeparator(text, position - 1))
            --position;
    }
    return position;
}

std::pair<int, int> wordAt(QStringView text, int position)
{
    const int start = previousWord(text, std::min(position + 1, int(text.size())));
    int end = nextWord(text, start);
    // Only true spaces are left out of the word; a control character stays in it.
    while (end > position && end > start && text.at(end - 1).isSpace())
        --end;
    return { start, end };
}

namespace {

/// How far a number is looked for on either side of a double click.
constexpr int numberReach = 1000;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isDecimalSeparator(QChar c)
{
    return c == u'.' || c == u',';
}

/// A letter, digit or other character of a word, which a number may not touch.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == u'_';
}

} // namespace

std::optional<std::pair<int, int>> numberAround(QStringView text, int wordStart, int wordEnd)
{
    const int size = int(text.size());
    wordStart = std::clamp(wordStart, 0, size);
    wordEnd = std::clamp(wordEnd, wordStart, size);
    int start = wordStart;
    int end = wordEnd;
    const auto inNumber
        = [&](int at) { return isAsciiDigit(text[at]) || isDecimalSeparator(text[at]); };
    if (start == end || end - start > numberReach)
        return std::nullopt;
    for (int at = start; at < end; ++at) {
        if (!inNumber(at))
            return std::nullopt;
    }
    const int from = std::max(0, start - numberReach);
    const int to = std::min(size, end + numberReach);
    while (start > from && inNumber(start - 1))
        --start;
    while (end < to && inNumber(end))
        ++end;
    if ((start == from && from > 0) || (end == to && to < size))
        return std::nullopt; // longer than the reach: taken as no number
    // A separator at either end is punctuation, as the full stop of "is 5.5.", not the number's.
    if (isDecimalSeparator(text[start]))
        ++start;
    if (end > start && isDecimalSeparator(text[end - 1]))
        --end;
    if (start > wordStart || end < wordEnd)
        return std::nullopt;
    // Digits alone, or digits, one separator and digits.
    const QStringView run = text.sliced(start, end - start);
    const auto separators = std::count_if(run.begin(), run.end(), isDecimalSeparator);
    if (separators > 1 || !isAsciiDigit(run.front()) || !isAsciiDigit(run.back()))
        return std::nullopt;
    if ((start > 0 && isWordCharacter(text[start - 1]))
        || (end < size && isWordCharacter(text[end])))
        return std::nullopt;
    return std::pair { start, end };
}

std::pair<int, int> doubleClickSelection(QStringView text, int position)
{
    const std::pair<int, int> word = wordAt(text, position);
    return numberAround(text, word.first, word.second).value_or(word);
}

std::pair<int, int> pieceAround(
    QStringView text, int offset, QTextBoundaryFinder::BoundaryType type)
{
    const int size = int(text.size());
    offset = std::clamp(offset, 0, size);
    if (offset == size)
        return { size, size };
    const int from = std::max(0, offset - pieceReach);
    const int to = std::min(size, offset + pieceReach);
    QTextBoundaryFinder finder(type, text.data() + from, to - from);
    finder.setPosition(offset - from);
    const qsizetype before = finder.isAtBoundary() ? offset - from : finder.toPreviousBoundary();
    // toPreviousBoundary() may have moved the finder, so it is put back before looking forward.
    finder.setPosition(offset - from);
    const qsizetype after = finder.toNextBoundary();
    // A negative result means no boundary was found, and the window's edge stands in for it.
    return { before < 0 ? from : from + int(before), after < 0 ? to : from + int(after) };
}
