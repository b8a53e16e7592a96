#include "shell_test_support.h"

#include <QFrame>
#include <QLabel>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

using Action = std::function<void(QWidget *window)>;
Q_DECLARE_METATYPE(Action)

namespace {

/// A window of hinted and unhinted controls, laid out by hand so the pointer's places are plain.
class HintedWindow : public QWidget
{
public:
    HintedWindow()
    {
        resize(400, 200);
        buttonA.setGeometry(10, 10, 100, 30);
        buttonA.setToolTip(QStringLiteral("Hint A"));
        buttonB.setGeometry(120, 10, 100, 30);
        buttonB.setToolTip(QStringLiteral("Hint B"));
        unhinted.setGeometry(230, 10, 100, 30);
        panel.setGeometry(10, 60, 200, 100);
        panel.setToolTip(QStringLiteral("Panel hint"));
        insidePanel.setGeometry(10, 10, 100, 30);
    }

    QPushButton buttonA { QStringLiteral("A"), this };
    QPushButton buttonB { QStringLiteral("B"), this };
    QLabel unhinted { QStringLiteral("no hint"), this };
    QFrame panel { this };
    QLabel insidePanel { QStringLiteral("in panel"), &panel };
};

/// How long to wait to be sure a hint would have appeared by now, had it been due.
constexpr auto wellAfterHintPause = 3 * HintTiming::hintPause;

} // namespace

class HintTimingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void hintShowsAtRestThenHides();
    void nextHintShowsAtOnce();
    void enclosingControlGivesTheHint();
    void noHintWhereNoControlHasOne();
    void inputHidesHint_data();
    void inputHidesHint();
    void qtOwnToolTipEventShowsNothing();

private:
    void pointAt(QWidget *control);
    void waitForHint(const QString &text);
    void expectHintGoneAtOnce();

    HintedWindow *window_ = nullptr;
};

void HintTimingTest::init()
{
    window_ = new HintedWindow;
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    pointAt(&window_->unhinted);
    QTRY_VERIFY(!QToolTip::isVisible());
}

void HintTimingTest::cleanup()
{
    delete window_;
    window_ = nullptr;
}

void HintTimingTest::pointAt(QWidget *control)
{
    QTest::mouseMove(window_->windowHandle(), control->mapTo(window_, control->rect().center()));
}

void HintTimingTest::waitForHint(const QString &text)
{
    QVERIFY(!QToolTip::isVisible());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), text);
}

void HintTimingTest::expectHintGoneAtOnce()
{
    // Not after a delay of Qt's own: nothing that waits for a timer may run first.
    QCoreApplication::processEvents();
    QVERIFY(!QToolTip::isVisible());
}

void HintTimingTest::hintShowsAtRestThenHides()
{
    pointAt(&window_->buttonA);
    waitForHint(QStringLiteral("Hint A"));
    QTRY_VERIFY(!QToolTip::isVisible());

    // It stays away while the pointer stays on the same control...
    pointAt(&window_->buttonA);
    QTest::qWait(int(wellAfterHintPause.count()));
    QVERIFY(!QToolTip::isVisible());
    // ...and comes back after the pointer has been elsewhere.
    pointAt(&window_->unhinted);
    pointAt(&window_->buttonA);
    waitForHint(QStringLiteral("Hint A"));
}

void HintTimingTest::nextHintShowsAtOnce()
{
    pointAt(&window_->buttonA);
    waitForHint(QStringLiteral("Hint A"));
    pointAt(&window_->buttonB);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Hint B"));
}

void HintTimingTest::enclosingControlGivesTheHint()
{
    pointAt(&window_->insidePanel);
    waitForHint(QStringLiteral("Panel hint"));
}

void HintTimingTest::noHintWhereNoControlHasOne()
{
    pointAt(&window_->buttonA);
    waitForHint(QStringLiteral("Hint A"));
    pointAt(&window_->unhinted);
    expectHintGoneAtOnce();
    QTest::qWait(int(wellAfterHintPause.count()));
    QVERIFY(!QToolTip::isVisible());
}

void HintTimingTest::inputHidesHint_data()
{
    // clang-format off
    QTest::addColumn<Action>("input");
    QTest::newRow("key") << Action([](QWidget *window) { QTest::keyClick(window, Qt::Key_A); });
    QTest::newRow("mouse button") << Action([](QWidget *window) {
        QTest::mousePress(window->windowHandle(), Qt::RightButton, {}, QPoint(300, 150));
        QTest::mouseRelease(window->windowHandle(), Qt::RightButton, {}, QPoint(300, 150));
    });
    QTest::newRow("wheel") << Action([](QWidget *window) {
        QWheelEvent wheel(QPointF(300, 150), window->mapToGlobal(QPointF(300, 150)), QPoint(),
            QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &wheel);
    });
    // clang-format on
}

void HintTimingTest::inputHidesHint()
{
    QFETCH(Action, input);
    pointAt(&window_->buttonA);
    waitForHint(QStringLiteral("Hint A"));
    input(window_);
    expectHintGoneAtOnce();
}

void HintTimingTest::qtOwnToolTipEventShowsNothing()
{
    const QPoint position = window_->buttonA.rect().center();
    QHelpEvent help(QEvent::ToolTip, position, window_->buttonA.mapToGlobal(position));
    QCoreApplication::sendEvent(&window_->buttonA, &help);
    QVERIFY(!QToolTip::isVisible());
}

SHELL_TEST_MAIN(HintTimingTest)
#include "shell_hint_timing_test.moc"
