// The proportional layout rule on its own, without a window: rounding, the floor of 1, the font
// factor and the first placement of the window.

#include "proportional_layout.h"

#include <QTest>

// Checks the results of scaledLength, scaled, scaledFontPoints and centredOnDesktop against tables
// of worked values. Qt Test pairs each slot with the one of the same name ending in _data, which
// runs first and fills the table; the slot then runs once for each row. The tests share no state,
// so a row or a pair of slots can be added without regard to the others.
class ProportionalLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scaledLengthRoundsHalfUp_data();
    void scaledLengthRoundsHalfUp();
    void scaledRectangles_data();
    void scaledRectangles();
    void fontPointsFollowTheSmallerFactor_data();
    void fontPointsFollowTheSmallerFactor();
    void windowIsCentredOnTheDesktop_data();
    void windowIsCentredOnTheDesktop();
};

void ProportionalLayoutTest::scaledLengthRoundsHalfUp_data()
{
    // The order of the columns is the order of the << values in each row, and their names and
    // types must match the QFETCH calls in the test, so a change here has to be made in all three
    // places.
    QTest::addColumn<int>("reference");
    QTest::addColumn<int>("client");
    QTest::addColumn<int>("design");
    QTest::addColumn<int>("expected");

    QTest::newRow("design size keeps the value") << 233 << 439 << 439 << 233;
    QTest::newRow("twice as large doubles") << 145 << 1226 << 613 << 290;
    // 5 * 1 / 2 is an exact tie. Rounding half to even would give 2 here, whereas for 1.5 both
    // rules give 2, so only this row tells them apart.
    QTest::newRow("2.5 rounds up, not to even") << 5 << 1 << 2 << 3;
    QTest::newRow("1.5 rounds up") << 3 << 1 << 2 << 2;
    QTest::newRow("just below a half rounds down") << 482 << 700 << 613 << 550; // 550.42
    QTest::newRow("just above a half rounds up") << 129 << 500 << 439 << 147; // 146.92
    QTest::newRow("a sliver stays 1 pixel") << 1 << 1 << 613 << 1;
    QTest::newRow("an empty client area leaves 1") << 609 << 0 << 613 << 1;
    QTest::newRow("zero becomes 1 pixel") << 0 << 613 << 613 << 1;
    QTest::newRow("no overflow on a huge screen") << 609 << 16384 << 613 << 16277; // 16277.2
}

void ProportionalLayoutTest::scaledLengthRoundsHalfUp()
{
    QFETCH(int, reference);
    QFETCH(int, client);
    QFETCH(int, design);
    QFETCH(int, expected);
    QCOMPARE(scaledLength(reference, client, design), expected);
}

void ProportionalLayoutTest::scaledRectangles_data()
{
    QTest::addColumn<QRect>("reference");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("expected");

    // Twice the design width at the design height: x and width must double while y and height
    // stay, which shows that the two axes scale independently.
    const QSize wide(1226, 439);
    QTest::newRow("Panel1, twice as wide")
        << QRect(2, 168, 145, 233) << wide << QRect(4, 168, 290, 233);
    QTest::newRow("Button1, twice as wide")
        << QRect(16, 16, 108, 33) << wide << QRect(32, 16, 216, 33);
    QTest::newRow("Label9, twice as wide")
        << QRect(460, 424, 149, 30) << wide << QRect(920, 424, 298, 30);
    // The floor of 1 holds for positions as well as sizes: 0 * 2 is raised to 1, while 609 and 153
    // simply double.
    QTest::newRow("Panel5, twice the size: its corner stays 1 pixel in")
        << QRect(0, 0, 609, 153) << QSize(1226, 878) << QRect(1, 1, 1218, 306);
    // Across, 482 and 127 times 700 / 613 give 550.4 and 145.0; down, 168 and 129 times 500 / 439
    // give 191.3 and 146.9.
    QTest::newRow("Panel3 at 700 x 500")
        << QRect(482, 168, 127, 129) << QSize(700, 500) << QRect(550, 191, 145, 147);
    QTest::newRow("Label9 at 1 x 1")
        << QRect(460, 424, 149, 30) << QSize(1, 1) << QRect(1, 1, 1, 1);
}

void ProportionalLayoutTest::scaledRectangles()
{
    QFETCH(QRect, reference);
    QFETCH(QSize, client);
    QFETCH(QRect, expected);
    // 613 x 439 is the design client size that the expected values in the table are worked from.
    QCOMPARE(scaled(reference, QSize(613, 439), client), expected);
}

void ProportionalLayoutTest::fontPointsFollowTheSmallerFactor_data()
{
    QTest::addColumn<int>("reference");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("expected");

    QTest::newRow("twice as wide keeps 8") << 8 << QSize(1226, 439) << 8;
    QTest::newRow("twice as wide keeps 10") << 10 << QSize(1226, 439) << 10;
    QTest::newRow("twice as high keeps 8") << 8 << QSize(613, 878) << 8;
    QTest::newRow("twice the size: 16") << 8 << QSize(1226, 878) << 16;
    QTest::newRow("twice the size: 20") << 10 << QSize(1226, 878) << 20;
    // The factors are 700 / 613 = 1.142 and 500 / 439 = 1.139; the height's is smaller, so 8
    // becomes 9.11.
    QTest::newRow("700 x 500: 9.1 gives 9") << 8 << QSize(700, 500) << 9;
    QTest::newRow("700 x 500: 11.4 gives 11") << 10 << QSize(700, 500) << 11;
    QTest::newRow("half as high: 4") << 8 << QSize(613, 220) << 4;
    QTest::newRow("three quarters wide: 6") << 8 << QSize(460, 439) << 6;
    QTest::newRow("never below 1") << 8 << QSize(1, 1) << 1;
    QTest::newRow("empty client area") << 10 << QSize(0, 0) << 1;
}

void ProportionalLayoutTest::fontPointsFollowTheSmallerFactor()
{
    QFETCH(int, reference);
    QFETCH(QSize, client);
    QFETCH(int, expected);
    QCOMPARE(scaledFontPoints(reference, QSize(613, 439), client), expected);
}

void ProportionalLayoutTest::windowIsCentredOnTheDesktop_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QPoint>("expected");

    const QSize window(653, 479);
    // Each half is truncated before subtracting: 1920 / 2 - 653 / 2 = 960 - 326 = 634. Halving the
    // difference, 1267 / 2, would truncate to 633.
    QTest::newRow("one screen") << window << QRect(0, 0, 1920, 1080) << QPoint(634, 301);
    QTest::newRow("odd sizes truncate each half")
        << window << QRect(0, 0, 1025, 769) << QPoint(186, 145);
    // The middle of the whole desktop is x = -1920 + 1920 = 0, so the window starts at -326. A
    // negative position is valid when the desktop itself begins left of zero.
    QTest::newRow("two screens, the left one first")
        << window << QRect(-1920, 0, 3840, 1080) << QPoint(-326, 301);
    // Centring would give 960 - 1000 = -40 and 540 - 750 = -210; both are held at the desktop's
    // top left corner.
    QTest::newRow("larger than the desktop: its corner")
        << QSize(2000, 1500) << QRect(0, 0, 1920, 1080) << QPoint(0, 0);
}

void ProportionalLayoutTest::windowIsCentredOnTheDesktop()
{
    QFETCH(QSize, window);
    QFETCH(QRect, desktop);
    QFETCH(QPoint, expected);
    QCOMPARE(centredOnDesktop(window, desktop), expected);
}

QTEST_MAIN(ProportionalLayoutTest)
#include "proportional_layout_test.moc"
