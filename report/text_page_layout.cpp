#include "text_page_layout.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace {

/// Device units between the text of one line and the next.
constexpr int lineGap = 2;
/// A tab stop every so many average character widths.
constexpr int charactersPerTab = 8;

/// Whether a regional indicator (half of a flag) starts at `at`.
bool regionalIndicatorAt(QStringView text, qsizetype at)
{
    if (at + 1 >= text.size() || !text.at(at).isHighSurrogate())
        return false;
    const char32_t c = QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

/// Measures the starts of a run, line by line, only as far as a line can reach, so that placing a
/// run costs time in proportion to its length. Characters are grapheme clusters: none is ever
/// split. The first n characters are measured as they will be drawn: alone, so that their width
/// holds no kerning with the character that follows them, and to the fraction of a device unit.
class RunMeasure
{
public:
    RunMeasure(const QFontMetricsF &metrics, QStringView run)
        : metrics_(metrics)
        , run_(run)
        , finder_(QTextBoundaryFinder::Grapheme, run)
        , charactersPerUnit_(1.0 / std::max(1.0, metrics.averageCharWidth()))
    {
    }

    bool atEnd() const { return start_ == run_.size(); }
    /// Where the rest of the run starts.
    qsizetype start() const { return start_; }
    /// The length of the first `count` characters of the rest.
    qsizetype length(qsizetype count) const { return ends_[count - 1] - start_; }

    /// How many of the rest's characters the room takes at most: the most whose width fits it.
    qsizetype fittingCount(qreal room);
    /// Takes the first `count` characters off the rest.
    void advance(qsizetype count);

private:
    qsizetype available(qsizetype count);
    qsizetype characterEnd(qsizetype from);
    qreal width(qsizetype count);

    const QFontMetricsF &metrics_;
    QStringView run_;
    QTextBoundaryFinder finder_;
    std::vector<qsizetype> ends_; ///< where the characters of the rest end, as far as found
    qsizetype start_ = 0;
    double charactersPerUnit_; ///< characters per device unit on the lines measured so far
};

/// Finds the ends of the rest's first `count` characters; answers how many there are, fewer
/// when the run ends first.
qsizetype RunMeasure::available(qsizetype count)
{
    while (qsizetype(ends_.size()) < count) {
        const qsizetype from = ends_.empty() ? start_ : ends_.back();
        if (from == run_.size())
            break;
        ends_.push_back(characterEnd(from));
    }
    return std::min(count, qsizetype(ends_.size()));
}

/// Where the character that starts at `from` ends.
qsizetype RunMeasure::characterEnd(qsizetype from)
{
    finder_.setPosition(from);
    qsizetype end = finder_.toNextBoundary();
    if (!regionalIndicatorAt(run_, from))
        return end;
    // A flag is a pair of regional indicators, counted from the first of a row of them. Qt 6.4
    // pairs them wrongly after an emoji ("👩🇩🇪" ends a character after 🇩), so a flag is
    // kept whole here: its pair, and what Qt joins to it up to the next regional indicator.
    const qsizetype pairEnd = from + (regionalIndicatorAt(run_, from + 2) ? 4 : 2);
    if (end < pairEnd) {
        finder_.setPosition(pairEnd);
        end = finder_.isAtBoundary() ? pairEnd : finder_.toNextBoundary();
    }
    for (qsizetype at = pairEnd; at < end; ++at) {
        if (regionalIndicatorAt(run_, at))
            return at;
    }
    return end;
}

/// The width of the rest's first `count` characters (all found already), drawn on their own.
qreal RunMeasure::width(qsizetype count)
{
    return metrics_.horizontalAdvance(run_.sliced(start_, length(count)).toString());
}

qsizetype RunMeasure::fittingCount(qreal room)
{
    // The widths of a growing start of the text grow with it (nearly: the form of a joined last
    // letter may narrow it): search for the last count that fits, guessing from the widths
    // measured so far and halving the range where guesses are poor. Nothing beyond the first
    // count that does not fit is measured, and only a count measured to fit is answered.
    qsizetype fits = 0; // a count known to fit
    qreal fitsWidth = 0;
    qsizetype tooMany = -1; // a count known not to fit; -1 while none is known
    qreal tooManyWidth = 0;
    auto guess = qsizetype(room * charactersPerUnit_);
    for (;;) {
        qsizetype count = std::max(guess, fits + 1);
        if (tooMany >= 0)
            count = std::min(count, tooMany - 1);
        count = available(count);
        if (count <= fits)
            break; // the whole rest fits
        const qsizetype range = tooMany >= 0 ? tooMany - fits : -1;
        const qreal measured = width(count);
        if (measured <= room) {
            fits = count;
            fitsWidth = measured;
        } else {
            tooMany = count;
            tooManyWidth = measured;
        }
        if (tooMany >= 0 && tooMany - fits <= 1)
            break;
        // A guess that did not halve the range is followed by a halving step, and so is one
        // between widths that do not grow.
        const bool slow
            = (range >= 0 && tooMany - fits > range / 2) || tooManyWidth <= fitsWidth;
        if (tooMany < 0) {
            // Nothing too wide yet: extrapolate from the characters that fit, at most doubling.
            const qsizetype more
                = fitsWidth > 0 ? qsizetype((room - fitsWidth) * fits / fitsWidth) : fits;
            guess = fits + std::clamp<qsizetype>(more + 1, 1, fits);
        } else if (slow) {
            guess = fits + (tooMany - fits) / 2;
        } else {
            guess = fits
                + qsizetype((room - fitsWidth) * (tooMany - fits) / (tooManyWidth - fitsWidth));
        }
    }
    if (fits > 0 && fitsWidth > 0)
        charactersPerUnit_ = double(fits) / fitsWidth;
    return fits;
}

void RunMeasure::advance(qsizetype count)
{
    start_ = ends_[count - 1];
    ends_.erase(ends_.begin(), ends_.begin() + count);
}

} // namespace

TextPageLayout::TextPageLayout(const QFontMetrics &metrics, QSize printableArea, PageSink &sink)
    : metrics_(metrics)
    , exactMetrics_(metrics)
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
    if (run.isEmpty())
        return;
    RunMeasure rest(exactMetrics_, run);
    while (!rest.atEnd()) {
        qsizetype count = rest.fittingCount(area_.width() - x_);
        if (count == 0) {
            if (x_ > 0) {
                endLine();
                continue;
            }
            // Not even one character fits a whole line: it goes there anyway, or nothing would.
            count = 1;
        }
        const QString piece = run.sliced(rest.start(), rest.length(count)).toString();
        sink_.drawText({ x_, y_ }, piece);
        lineHeight_ = metrics_.height();
        rest.advance(count);
        if (!rest.atEnd())
            endLine();
        else
            x_ += metrics_.horizontalAdvance(piece); // the next piece continues this line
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
