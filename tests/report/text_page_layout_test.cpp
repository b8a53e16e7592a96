// Where the printer text device's page layout puts each piece of text, in a monospaced font so
// that a width of n characters is easy to state; that it places any text as the straightforward
// line-by-line measure of the whole rest does, in proportional and monospaced fonts at screen
// and printer resolution; that a long text is broken where the width runs out; and that no
// piece is drawn wider than the room left for it, also where a kerned pair meets the edge.

#include "required_font.h"
#include "text_page_layout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

/// Marks a line end among the pieces a row writes.
const QString lineEnd = QStringLiteral("¶");

QFontMetrics testMetrics()
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSize(12);
    return QFontMetrics(font);
}

/// Records each placement as "x,y:text" and each page break as "page".
class RecordingSink final : public PageSink
{
public:
    void drawText(QPoint topLeft, const QString &text) override
    {
        events << QStringLiteral("%1,%2:%3").arg(topLeft.x()).arg(topLeft.y()).arg(text);
    }
    void newPage() override { events << QStringLiteral("page"); }

    QStringList events;
};

/// The layout measured the plain way: every line finds all the characters of the rest of its run
/// and binary searches over them, measuring each start of the rest on its own, as it would be
/// drawn. Right, but slow on long texts: the model the layout must agree with.
class LineByLineLayout
{
public:
    LineByLineLayout(const QFontMetrics &metrics, QSize area, PageSink &sink)
        : metrics_(metrics)
        , exactMetrics_(metrics)
        , area_(area)
        , sink_(sink)
        , tabWidth_(std::max(1, 8 * metrics.averageCharWidth()))
    {
    }

    void write(const QString &text)
    {
        qsizetype runStart = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            if (c != u'\t' && c != u'\n' && c != u'\f' && c != u'\r')
                continue;
            placeRun(text.sliced(runStart, i - runStart));
            runStart = i + 1;
            if (c == u'\t') {
                const int stop = (x_ / tabWidth_ + 1) * tabWidth_;
                if (stop > area_.width())
                    endLine();
                else
                    x_ = stop;
            } else if (c == u'\n') {
                endLine();
            } else if (c == u'\f') {
                formFeed();
            }
        }
        placeRun(text.sliced(runStart));
    }

    void endLine()
    {
        y_ += lineHeight_ > 0 ? lineHeight_ + 2 : metrics_.height();
        x_ = 0;
        lineHeight_ = 0;
        if (y_ + metrics_.height() > area_.height())
            formFeed();
    }

private:
    void placeRun(QString rest)
    {
        while (!rest.isEmpty()) {
            QList<qsizetype> ends;
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, rest);
            for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary())
                ends.append(end);
            qsizetype fitting = 0;
            qsizetype tooLong = ends.size() + 1;
            while (tooLong - fitting > 1) {
                const qsizetype count = (fitting + tooLong) / 2;
                if (exactMetrics_.horizontalAdvance(rest.first(ends.at(count - 1)))
                    <= area_.width() - x_)
                    fitting = count;
                else
                    tooLong = count;
            }
            qsizetype length = fitting == 0 ? 0 : ends.at(fitting - 1);
            if (length == 0) {
                if (x_ > 0) {
                    endLine();
                    continue;
                }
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

    void formFeed()
    {
        sink_.newPage();
        x_ = 0;
        y_ = 0;
        lineHeight_ = 0;
    }

    QFontMetrics metrics_;
    QFontMetricsF exactMetrics_;
    QSize area_;
    PageSink &sink_;
    int tabWidth_;
    int x_ = 0;
    int y_ = 0;
    int lineHeight_ = 0;
};

/// The metrics of a 12-point font on a device of the given resolution (96: a screen; 1200: a
/// printer at high resolution).
QFontMetrics metricsAt(const QString &family, int dotsPerInch)
{
    static QImage device(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    QFont font(family);
    font.setPointSize(12);
    return QFontMetrics(font, &device);
}

/// The width of a text drawn on its own, rounded up to whole device units.
int exactWidth(const QFontMetrics &metrics, const QString &text)
{
    return int(std::ceil(QFontMetricsF(metrics).horizontalAdvance(text)));
}

/// Writes the pieces (lineEnd for a line end) on a layout and answers what it placed.
template<typename Layout>
QStringList place(const QFontMetrics &metrics, QSize area, const QStringList &pieces)
{
    RecordingSink sink;
    Layout layout(metrics, area, sink);
    for (const QString &piece : pieces) {
        if (piece == lineEnd)
            layout.endLine();
        else
            layout.write(piece);
    }
    return sink.events;
}

/// A text of many lines and pages: words of a few letters, figures, a tab and a form feed now
/// and then, and line ends.
QString mixedText(int length)
{
    QString text;
    quint32 state = 7;
    const auto next = [&state](quint32 range) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    static const QStringList words { "Interest", "AVAWAY", "To", "the", "principal", "$851.562",
        "e\u0301te\u0301", "複利", "\U0001F468\u200D\U0001F469\u200D\U0001F467", "ff", "WAVE",
        "monthly", "\u1100\u1161\u11A8", "3.50%", "Quillmarsh" };
    while (text.size() < length) {
        text += words.at(next(quint32(words.size())));
        const quint32 separator = next(100);
        text += separator == 0 ? u'\t' : separator <= 2 ? u'\n' : separator == 3 ? u'\f' : u' ';
    }
    return text;
}

} // namespace

class TextPageLayoutTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void placement_data();
    void placement();
    void sameAsLineByLine_data();
    void sameAsLineByLine();
    void charactersAreNeverSplit();
    void longTextBreaksWhereTheWidthRunsOut();
    void kernedPairAtTheEdgeStaysInside_data();
    void kernedPairAtTheEdgeStaysInside();
};

void TextPageLayoutTest::initTestCase()
{
    REQUIRE_FONT("DejaVu Sans Mono", "fonts-dejavu-core");
    REQUIRE_FONT("DejaVu Sans", "fonts-dejavu-core");
}

void TextPageLayoutTest::placement_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("linesPerPage");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QStringList>("expectedEvents");

    const QFontMetrics metrics = testMetrics();
    const auto width = [&](const QString &text) { return metrics.horizontalAdvance(text); };
    const int h = metrics.height();
    const int tab = 8 * metrics.averageCharWidth();
    const auto at = [](int x, int y, const QString &text) {
        return QStringLiteral("%1,%2:%3").arg(x).arg(y).arg(text);
    };

    QTest::newRow("pieces of one line continue each other")
        << 40 << 4 << QStringList { "Interest rate ", "3.50", "%", lineEnd }
        << QStringList { at(0, 0, "Interest rate "), at(width("Interest rate "), 0, "3.50"),
               at(width("Interest rate ") + width("3.50"), 0, "%") };
    QTest::newRow("a line end moves down by the text height + 2, an empty one by the font height")
        << 40 << 4 << QStringList { lineEnd, "A", lineEnd, lineEnd, "B" }
        << QStringList { at(0, h, "A"), at(0, h + (h + 2) + h, "B") };
    QTest::newRow("an empty piece draws nothing and leaves the line empty")
        << 40 << 4 << QStringList { "", lineEnd, "x" } << QStringList { at(0, h, "x") };
    QTest::newRow("a tab moves to the next stop of eight average character widths")
        << 40 << 4 << QStringList { "a\tb\tc" }
        << QStringList { at(0, 0, "a"), at(tab, 0, "b"), at(2 * tab, 0, "c") };
    QTest::newRow("a tab with no stop left on the line ends it")
        << 20 << 4 << QStringList { "12345678901234567\tx" }
        << QStringList { at(0, 0, "12345678901234567"), at(0, h + 2, "x") };
    QTest::newRow("a form feed starts a new page at the top-left")
        << 40 << 4 << QStringList { "ab", lineEnd, "cd\fef" }
        << QStringList { at(0, 0, "ab"), at(0, h + 2, "cd"), "page", at(0, 0, "ef") };
    QTest::newRow("a carriage return moves nothing")
        << 40 << 4 << QStringList { "ab\rcd" }
        << QStringList { at(0, 0, "ab"), at(width("ab"), 0, "cd") };
    QTest::newRow("a line feed in a text ends the line")
        << 40 << 4 << QStringList { "ab\ncd" }
        << QStringList { at(0, 0, "ab"), at(0, h + 2, "cd") };
    QTest::newRow("a line too long breaks at the width, inside a word, and goes on at the left")
        << 20 << 4 << QStringList { "Total = $", "Supercalifragilisticexpialidocious", lineEnd }
        << QStringList { at(0, 0, "Total = $"), at(width("Total = $"), 0, "Supercalifr"),
               at(0, h + 2, "agilisticexpialidoci"), at(0, 2 * (h + 2), "ous") };
    QTest::newRow("a character wider than the whole line still goes on it, alone")
        << 0 << 4 << QStringList { "ab" } << QStringList { at(0, 0, "a"), at(0, h + 2, "b") };
    QTest::newRow("a line that would not fit goes on at the top of a new page")
        << 40 << 4 << QStringList { "1", lineEnd, "2", lineEnd, "3", lineEnd, "4", lineEnd, "5" }
        << QStringList { at(0, 0, "1"), at(0, h + 2, "2"), at(0, 2 * (h + 2), "3"),
               at(0, 3 * (h + 2), "4"), "page", at(0, 0, "5") };
}

void TextPageLayoutTest::placement()
{
    QFETCH(int, columns);
    QFETCH(int, linesPerPage);
    QFETCH(QStringList, pieces);
    QFETCH(QStringList, expectedEvents);

    const QFontMetrics metrics = testMetrics();
    // Half a character to spare, so that rounding never decides whether a character fits.
    const int width
        = metrics.horizontalAdvance(QString(columns, u'M')) + metrics.horizontalAdvance(u'M') / 2;
    const int height = (linesPerPage - 1) * (metrics.height() + 2) + metrics.height();
    RecordingSink sink;
    TextPageLayout layout(metrics, QSize(width, height), sink);
    for (const QString &piece : pieces) {
        if (piece == lineEnd)
            layout.endLine();
        else
            layout.write(piece);
    }

    QCOMPARE(sink.events, expectedEvents);
}

void TextPageLayoutTest::sameAsLineByLine_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("dotsPerInch");
    QTest::addColumn<QString>("widthOf"); ///< the line is as wide as this text, rounded up...
    QTest::addColumn<int>("extraWidth"); ///< ...and this many device units
    QTest::addColumn<int>("linesPerPage");
    QTest::addColumn<QStringList>("pieces");

    const QString sans = QStringLiteral("DejaVu Sans");
    const QString mono = QStringLiteral("DejaVu Sans Mono");
    const QString sentence = QStringLiteral("Program assumes that interest is added to the "
                                            "principal each period e.g. monthly or daily");
    const QString cjk = QStringLiteral("複利計算機の結果を印刷します。元金と利率と期間、"
                                       "最終合計と単利の合計を一枚に並べます。");
    const QString combining = QStringLiteral("e\u0301te\u0301 cafe\u0301 n\u0303o a\u0308\u0304 "
                                             "\u0433\u0301\u0436\u0306 \u05E9\u05C1\u05B8 "
                                             "\u1100\u1161\u11A8\u1100\u1161\u11A8");
    const QString emoji = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D"
                                         "\U0001F466\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7"
                                         "\U0001F44D\U0001F3FD\u2708\uFE0F1\uFE0F\u20E3\U0001D400"
                                         "\U0001D401\U0001F600\U0001F600\U0001F600");
    const QString arabic = QStringLiteral("\u0627\u0644\u0633\u0644\u0627\u0645 "
                                          "\u0639\u0644\u064A\u0643\u0645 \u0648\u0631\u062D"
                                          "\u0645\u0629 \u0627\u0644\u0644\u0647");
    const QString kerning = QStringLiteral("AVAWAYToTyWaVoLTAVAWAYToTyWaVoLTAVAWAY");

    for (const int dpi : { 96, 1200 }) {
        const auto row = [dpi](const char *name) -> QTestData & {
            return QTest::addRow("%s, %d dpi", name, dpi);
        };
        row("short pieces of one line")
            << sans << dpi << sentence << 0 << 10
            << QStringList { "Actual Interest $", "851.562", lineEnd, "Final total", lineEnd };
        row("a long line, broken inside words")
            << sans << dpi << "Initial Principal" << 0 << 10
            << QStringList { sentence, lineEnd, sentence + sentence };
        row("monospaced, broken inside words")
            << mono << dpi << "Initial Principal $" << 3 << 10
            << QStringList { "Total = $", sentence, lineEnd, sentence };
        row("a line exactly full")
            << sans << dpi << sentence << 0 << 10 << QStringList { sentence, lineEnd, sentence };
        row("a line exactly full, then another piece")
            << sans << dpi << "Tenure 4.5" << 0 << 10
            << QStringList { "Tenure ", "4.5", " in number of years", lineEnd };
        row("one character too many") << sans << dpi << sentence.chopped(1) << 0 << 10
                                      << QStringList { sentence, lineEnd, sentence };
        row("one device unit short")
            << sans << dpi << sentence << -1 << 10 << QStringList { sentence };
        row("tabs, a tab with no stop left, tabs in a row")
            << sans << dpi << "Compounded 12 ti" << 0 << 10
            << QStringList { "a\tbb\tccc\t\t\tddd", lineEnd, "\t", "x\t\t\t\t\t\t\ty", lineEnd };
        row("form feeds, carriage returns, line feeds")
            << sans << dpi << sentence << 0 << 10
            << QStringList { "ab\fcd\f\fef", lineEnd, "gh\rij\r\nkl\n\nmn", lineEnd, "\f" };
        row("empty lines, and empty pieces")
            << sans << dpi << sentence << 0 << 4
            << QStringList { lineEnd, lineEnd, "", "x", lineEnd, "", lineEnd, lineEnd, lineEnd, "y",
                   lineEnd, lineEnd };
        row("wide characters: CJK") << sans << dpi << "Initial Prin" << 0 << 10
                                    << QStringList { "Interest ", cjk, lineEnd, cjk };
        row("combining marks, Hangul syllables of jamo")
            << sans << dpi << "e e e e" << 0 << 10 << QStringList { combining, lineEnd, combining };
        row("emoji sequences, flags and surrogate pairs")
            << sans << dpi << "Initial" << 0 << 10 << QStringList { "$", emoji, lineEnd, emoji };
        row("right to left, joined letters") << sans << dpi << "Interest" << 0 << 10
                                             << QStringList { arabic, lineEnd, arabic + arabic };
        row("kerned pairs across the break") << sans << dpi << "AVAWAYTo" << 0 << 10
                                             << QStringList { kerning, lineEnd, "T", kerning };
        row("zero-width characters, many on one line")
            << sans << dpi << "Initial Prin" << 0 << 10
            << QStringList { QString(700, QChar(0x200B)) + sentence + QString(300, QChar(0x200B)) };
        row("narrower than any character")
            << sans << dpi << "" << 0 << 3
            << QStringList { "ab", cjk.left(2), emoji.left(3), lineEnd };
        row("a text over several pages")
            << sans << dpi << "Program assumes that" << 0 << 4
            << QStringList { "Actual Interest $", mixedText(6000), lineEnd };
    }
}

void TextPageLayoutTest::sameAsLineByLine()
{
    QFETCH(QString, family);
    QFETCH(int, dotsPerInch);
    QFETCH(QString, widthOf);
    QFETCH(int, extraWidth);
    QFETCH(int, linesPerPage);
    QFETCH(QStringList, pieces);

    const QFontMetrics metrics = metricsAt(family, dotsPerInch);
    const int width = exactWidth(metrics, widthOf) + extraWidth;
    const QSize area(width, (linesPerPage - 1) * (metrics.height() + 2) + metrics.height());
    const QStringList expected = place<LineByLineLayout>(metrics, area, pieces);
    const QStringList placed = place<TextPageLayout>(metrics, area, pieces);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(placed, expected);
}

void TextPageLayoutTest::charactersAreNeverSplit()
{
    // On a line narrower than any character, each character goes on a line of its own, whole:
    // a letter with its combining marks, a surrogate pair, an emoji sequence, a flag.
    const QStringList characters { "e\u0301\u0302", "\U0001D400", "\U0001F44D\U0001F3FD",
        "\U0001F468\u200D\U0001F469\u200D\U0001F467", "\U0001F1E9\U0001F1EA",
        "\U0001F1EB\U0001F1F7", "x" };
    const QFontMetrics metrics = metricsAt(QStringLiteral("DejaVu Sans"), 1200);
    const QStringList placed = place<TextPageLayout>(
        metrics, QSize(1, 1000 * metrics.height()), { characters.join(QString()) });
    QStringList pieces;
    for (const QString &event : placed)
        pieces << event.section(u':', 1);
    QCOMPARE(pieces, characters);
}

void TextPageLayoutTest::longTextBreaksWhereTheWidthRunsOut()
{
    // 200 KB: the pieces together are the text without its tabs, form feeds, carriage returns
    // and line feeds; each piece, drawn on its own, fits the room left on its line; and a piece
    // that ends a line inside a run leaves out a character that would not have fitted.
    QString text = mixedText(200'000);
    text.replace(QStringLiteral("e\u0301"), QStringLiteral("e\r\u0301"));
    const QFontMetrics metrics = metricsAt(QStringLiteral("DejaVu Sans"), 1200);
    const int width = metrics.horizontalAdvance(QStringLiteral("Program assumes that interest is "
                                                               "added to the principal"));
    const QSize area(width, 60 * (metrics.height() + 2));

    RecordingSink sink;
    TextPageLayout layout(metrics, area, sink);
    layout.write(text);

    const auto isControl
        = [](QChar c) { return c == u'\t' || c == u'\f' || c == u'\r' || c == u'\n'; };
    // The width of text[from, to) drawn on its own, as the piece is.
    const QFontMetricsF exact(metrics);
    const auto widthInText
        = [&](qsizetype from, qsizetype to) { return exact.horizontalAdvance(text.sliced(from, to - from)); };
    QString joined;
    qsizetype at = 0; // where the next piece starts in the text
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    for (const QString &event : std::as_const(sink.events)) {
        if (event == QLatin1String("page"))
            continue;
        const int x = event.section(u',', 0, 0).toInt();
        const QString piece = event.section(u':', 1);
        while (isControl(text.at(at)))
            ++at;
        QCOMPARE(text.sliced(at, piece.size()), piece);
        const qsizetype end = at + piece.size();
        QVERIFY2(x + widthInText(at, end) <= width, qPrintable(event));
        if (end < text.size() && !isControl(text.at(end))) {
            characters.setPosition(end);
            QVERIFY2(x + widthInText(at, characters.toNextBoundary()) > width, qPrintable(event));
        }
        joined += piece;
        at = end;
    }
    QString expected = text;
    expected.remove(QRegularExpression(QStringLiteral("[\\t\\f\\r\\n]")));
    QCOMPARE(joined.size(), expected.size());
    QVERIFY(joined == expected);
    QVERIFY(sink.events.count(QStringLiteral("page")) > 50);
}

void TextPageLayoutTest::kernedPairAtTheEdgeStaysInside_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("pair");
    // The report's font is the default one; DejaVu Sans is what it is here.
    for (const QString &family : { QFont().family(), QStringLiteral("DejaVu Sans") }) {
        for (const char *pair : { "Ty", "To", "Te", "AV" })
            QTest::addRow("%s, %s", qPrintable(family), pair) << family << QString::fromLatin1(pair);
    }
}

void TextPageLayoutTest::kernedPairAtTheEdgeStaysInside()
{
    // Line 7 of the report with a field of one kerned pair over and over, on lines from the width
    // of a whole A4 page at 1200 dpi to one pair wider, so that the edge falls at every place
    // between the two letters. A piece is drawn on its own, without the kerning it has with the
    // next line's first letter: measured that way it must fit. The widths are also checked to
    // meet the case that shows the difference: a line where the pair's first letter, measured
    // together with the next, would have fitted and the piece, drawn on its own, would not.
    QFETCH(QString, family);
    QFETCH(QString, pair);
    const QFontMetrics metrics = metricsAt(family, 1200);
    const QFontMetricsF exact(metrics);
    const QString fixedText = QStringLiteral("Initial Principal $");
    const QString field = pair.repeated(800);
    const int a4Width = qRound(594.96 / 72 * 1200);
    const int pairWidth = exactWidth(metrics, pair);

    int kernedAtTheEdge = 0;
    for (int width = a4Width; width <= a4Width + pairWidth; width += 3) {
        const QSize area(width, 1000 * (metrics.height() + 2));
        const QStringList placed = place<TextPageLayout>(metrics, area, { fixedText, field });
        QStringList pieces;
        for (const QString &event : placed) {
            const int x = event.section(u',', 0, 0).toInt();
            const QString piece = event.section(u':', 1);
            const qreal room = width - x;
            QVERIFY2(exact.horizontalAdvance(piece) <= room,
                qPrintable(QStringLiteral("%1 at width %2").arg(event).arg(width)));
            pieces << piece;
            // The field's next character, measured together with the one after it, as the
            // field's pieces were once measured.
            const QString rest = (fixedText + field).sliced(pieces.join(QString()).size());
            if (pieces.size() > 1 && !rest.isEmpty()
                && exact.horizontalAdvance(piece + rest.first(std::min<qsizetype>(rest.size(), 2)),
                       int(piece.size() + 1))
                    <= room)
                ++kernedAtTheEdge;
        }
        QCOMPARE(pieces.join(QString()), fixedText + field);
    }
    QVERIFY(kernedAtTheEdge > 0);
}

QTEST_MAIN(TextPageLayoutTest)
#include "text_page_layout_test.moc"
