// Where the printer text device's page layout puts each piece of text, in a monospaced font so
// that a width of n characters is easy to state.

#include "text_page_layout.h"

#include <QFont>
#include <QStringList>
#include <QTest>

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

} // namespace

class TextPageLayoutTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placement_data();
    void placement();
};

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

QTEST_MAIN(TextPageLayoutTest)
#include "text_page_layout_test.moc"
