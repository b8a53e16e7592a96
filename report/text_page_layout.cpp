#include "text_page_layout.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

/// Device units between the text of one line and the next.
constexpr int lineGap = 2;
/// A tab stop every so many average character widths.
constexpr int charactersPerTab = 8;

/// Where each character of the run ends (grapheme clusters, so no character is ever split).
QList<qsizetype> characterEnds(const QString &run)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, run);
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary())
        ends.append(end);
    return ends;
}

} // namespace

TextPageLayout::TextPageLayout(const QFontMetrics &metrics, QSize printableArea, PageSink &sink)
    : metrics_(metrics)
    , area_(printableArea)
    , sink_(sink)
    , tabWidth_(std::max(1, charactersPerTab * metrics.averageCharWidth()))
{
}

void TextPageLayout::write(const QString &text)
{
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c != u'\t' && c != u'\n' && c != u'\f' && c != u'\r')
            continue;
        placeRun(QStringView(text).sliced(runStart, i - runStart));
        runStart = i + 1;
        if (c == u'\t')
            tab();
        else if (c == u'\n')
            endLine();
        else if (c == u'\f')
            formFeed();
        // A carriage return moves nothing.
    }
    placeRun(QStringView(text).sliced(runStart));
}

void TextPageLayout::endLine()
{
    y_ += lineHeight_ > 0 ? lineHeight_ + lineGap : metrics_.height();
    x_ = 0;
    lineHeight_ = 0;
    if (y_ + metrics_.height() > area_.height())
        formFeed();
}

void TextPageLayout::placeRun(QStringView run)
{
    QString rest = run.toString();
    while (!rest.isEmpty()) {
        const QList<qsizetype> ends = characterEnds(rest);
        qsizetype length = fittingLength(rest, ends, area_.width() - x_);
        if (length == 0) {
            if (x_ > 0) {
                endLine();
                continue;
            }
            // Not even one character fits a whole line: it goes there anyway, or nothing would.
            length = ends.first();
        }
        const QString piece = rest.first(length);
        sink_.drawText({ x_, y_ }, piece);
        x_ += metrics_.horizontalAdvance(piece);
        lineHeight_ = metrics_.height();
        rest.remove(0, length);
        if (!rest.isEmpty())
            endLine();
    }
}

void TextPageLayout::tab()
{
    const int stop = (x_ / tabWidth_ + 1) * tabWidth_;
    if (stop > area_.width()) {
        endLine(); // no stop left on this line: the next line starts at its left edge
        return;
    }
    x_ = stop;
}

void TextPageLayout::formFeed()
{
    sink_.newPage();
    x_ = 0;
    y_ = 0;
    lineHeight_ = 0;
}

qsizetype TextPageLayout::fittingLength(
    const QString &run, const QList<qsizetype> &ends, int room) const
{
    // Binary search for the longest run of whole characters whose width fits the room.
    qsizetype fitting = 0;
    qsizetype tooLong = ends.size() + 1;
    while (tooLong - fitting > 1) {
        const qsizetype count = (fitting + tooLong) / 2;
        if (metrics_.horizontalAdvance(run, int(ends.at(count - 1))) <= room)
            fitting = count;
        else
            tooLong = count;
    }
    return fitting == 0 ? 0 : ends.at(fitting - 1);
}
