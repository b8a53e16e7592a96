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
    if (previous > 0 && text.at(previous).isLowSurrogate()
        && text.at(previous - 1).isHighSurrogate())
        --previous;
    return std::max(0, previous);
}

int nextWord(QStringView text, int position)
{
    const int size = int(text.size());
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
    finder.setPosition(offset - from);
    const qsizetype after = finder.toNextBoundary();
    return { before < 0 ? from : from + int(before), after < 0 ? to : from + int(after) };
}
