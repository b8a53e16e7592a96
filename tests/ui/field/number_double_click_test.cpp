// A double click selects a whole number, decimal separator included, where QLineEdit's word
// stops at the separator; on any other text it selects QLineEdit's word. First the rule on texts
// (where the double click lands and what it selects), then a real double click on the field.
//
// A case is written as its text with `|` where the double click lands and the expected
// selection in brackets: "[9876.2|5]".

#include "edit_field.h"
#include "text_boundaries.h"

#include <QTest>

namespace {

struct Marked
{
    QString text;
    int click = 0;
    int start = 0;
    int end = 0;
};

Marked parse(QString marked)
{
    Marked result;
    result.click = int(marked.indexOf(u'|'));
    marked.remove(result.click, 1);
    result.start = int(marked.indexOf(u'['));
    marked.remove(result.start, 1);
    result.click -= result.click > result.start ? 1 : 0;
    result.end = int(marked.indexOf(u']'));
    marked.remove(result.end, 1);
    result.click -= result.click > result.end ? 1 : 0;
    result.text = marked;
    return result;
}

} // namespace

class NumberDoubleClickTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void selection_data()
    {
        QTest::addColumn<QString>("marked");
        // Numbers, whole.
        QTest::newRow("on the integer part") << "[98|76.25]";
        QTest::newRow("on the fraction") << "[9876.2|5]";
        QTest::newRow("on the full stop") << "[9876|.25]";
        QTest::newRow("after the last digit") << "[9876.25]|";
        QTest::newRow("decimal comma") << "[98|76,25]";
        QTest::newRow("among words") << "Total [58|51.562] in bank";
        QTest::newRow("digits alone") << "[12|3]";
        QTest::newRow("after a minus sign, without it") << "-[12|.5]";
        QTest::newRow("the fraction part of a figure ending a sentence") << "is [5.|5]. Then";
        // Not numbers: QLineEdit's word.
        QTest::newRow("two separators") << "1.2.[3|4]";
        QTest::newRow("after letters") << "[abc1|2].5";
        QTest::newRow("before letters") << "12.[5k|m]";
        QTest::newRow("before a full stop") << "[1|2].";
        QTest::newRow("on a full stop after a number") << "12[.|]";
        QTest::newRow("words") << "one [tw|o] three";
        QTest::newRow("empty") << "[]|";
    }
    void selection()
    {
        QFETCH(QString, marked);
        const Marked expected = parse(marked);
        const auto [start, end] = doubleClickSelection(expected.text, expected.click);
        QCOMPARE(expected.text.mid(start, end - start),
            expected.text.mid(expected.start, expected.end - expected.start));
        QCOMPARE(start, expected.start);
    }

    void numberLongerThanTheSearchIsAWord()
    {
        // A pasted run of digits far longer than any figure is searched near the click only, and
        // is no number: the double click selects a word of it.
        const QString digits(5000, u'7');
        const QString text = digits + u'.' + digits;
        const auto [start, end] = doubleClickSelection(text, 10);
        QVERIFY(start < 10 && end > 10);
        QVERIFY2(end <= 5000, "the selection ran past the full stop");
    }

    void doubleClickOnTheField()
    {
        EditField field;
        field.resize(300, 24);
        field.setText(QStringLiteral("Total 9876.25 now"));
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        // Somewhere over the "25", right of the full stop.
        const int x = field.cursorRectAt(11).center().x();
        QTest::mouseDClick(&field, Qt::LeftButton, {}, QPoint(x, field.height() / 2));
        QCOMPARE(field.selectedText(), QStringLiteral("9876.25"));
    }
};

QTEST_MAIN(NumberDoubleClickTest)
#include "number_double_click_test.moc"
