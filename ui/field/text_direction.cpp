#include "text_direction.h"

#include <algorithm>

namespace {

// U+2066 to U+2069: the isolate initiators LRI, RLI, FSI and their terminator PDI.
bool isIsolateControl(QChar c)
{
    return c.unicode() >= 0x2066 && c.unicode() <= 0x2069;
}

bool hasIsolateControl(QStringView text)
{
    return std::any_of(text.begin(), text.end(), isIsolateControl);
}

struct StrongCharacter
{
    int index = -1; // none
    bool rightToLeft = false;
    bool isolatesBefore = false;
};

// The first strong character of text[from, to) outside isolates, as QString::isRightToLeft
// looks for it: a surrogate pair is one character, a lone surrogate none; `from` is taken to be
// outside any isolate.
StrongCharacter firstStrongCharacter(QStringView text, int from, int to)
{
    StrongCharacter found;
    int isolates = 0;
    const int size = int(text.size());
    if (from > 0 && from < size && text.at(from).isLowSurrogate()
        && text.at(from - 1).isHighSurrogate())
        --from;
    for (int i = from; i < std::min(to, size); ++i) {
        const int start = i;
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            continue;
        }
        switch (QChar::direction(c)) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++isolates;
            found.isolatesBefore = true;
            break;
        case QChar::DirPDI:
            isolates = std::max(0, isolates - 1);
            found.isolatesBefore = true;
            break;
        case QChar::DirL:
        case QChar::DirR:
        case QChar::DirAL:
            if (isolates == 0) {
                found.index = start;
                found.rightToLeft = QChar::direction(c) != QChar::DirL;
                return found;
            }
            break;
        default:
            break;
        }
    }
    return found;
}

} // namespace

int TextDirection::firstStrongIsRightToLeft(QStringView text)
{
    const StrongCharacter strong = firstStrongCharacter(text, 0, int(text.size()));
    return strong.index < 0 ? -1 : int(strong.rightToLeft);
}

void TextDirection::find(const QString &text, int from)
{
    const StrongCharacter strong = firstStrongCharacter(text, from, int(text.size()));
    firstStrong_ = strong.index;
    rightToLeft_ = strong.rightToLeft;
    isolatesBeforeStrong_ = strong.isolatesBefore || (from > 0 && isolatesBeforeStrong_);
}

// Keeps the first strong character without scanning the text: only an edit up to it can change
// it, and then, unless isolates are involved, only the inserted text or, when the character
// itself went, the text after the edit can hold the new one.
void TextDirection::replaced(
    const QString &text, int position, const QString &removed, const QString &inserted)
{
    if (firstStrong_ >= 0 && position > firstStrong_) {
        // An edit that splits the strong character's surrogate pair.
        if (position == firstStrong_ + 1 && text.at(firstStrong_).isHighSurrogate())
            find(text, firstStrong_);
        return;
    }
    if (isolatesBeforeStrong_ || hasIsolateControl(removed) || hasIsolateControl(inserted)) {
        find(text, 0);
        return;
    }
    if (firstStrong_ >= 0 && position + removed.size() > firstStrong_) {
        find(text, position);
        return;
    }
    // The inserted text, with a character on each side that it may join as a surrogate pair.
    const int insertedEnd = position + int(inserted.size());
    const StrongCharacter strong = firstStrongCharacter(text, position, insertedEnd + 1);
    if (strong.index >= 0 && (firstStrong_ < 0 || strong.index <= insertedEnd)) {
        firstStrong_ = strong.index;
        rightToLeft_ = strong.rightToLeft;
    } else if (firstStrong_ >= 0) {
        firstStrong_ += int(inserted.size() - removed.size());
    }
}
