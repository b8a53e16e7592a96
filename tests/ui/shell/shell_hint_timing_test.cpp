#include "hint_timing.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <vector>

using namespace std::chrono_literals;
using std::chrono::milliseconds;

using Action = std::function<void(QWidget *window)>;
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(milliseconds)

namespace {

/// A clock the test moves on by hand, and the hint timers that run on it: every pause is exact to
/// the millisecond, however busy the machine.
class ManualClock
{
public:
    HintTimerFactory timerFactory()
    {
        return [this](std::function<void()> timeout) {
            return std::make_unique<Timer>(*this, std::move(timeout));
        };
    }

    /// Moves the clock on by `step`, firing every timer that falls due on the way, in order.
    void advance(milliseconds step)
    {
        const milliseconds end = now_ + step;
        for (;;) {
            const auto next = std::min_element(timers_.begin(), timers_.end(),
                [](const Timer *a, const Timer *b) { return a->dueAt() < b->dueAt(); });
            if (next == timers_.end() || !(*next)->isActive() || (*next)->dueAt() > end)
                break;
            now_ = (*next)->dueAt();
            (*next)->fire();
        }
        now_ = end;
    }

private:
    class Timer final : public HintTimer
    {
    public:
        Timer(ManualClock &clock, std::function<void()> timeout)
            : clock_(clock)
            , timeout_(std::move(timeout))
        {
            clock_.timers_.push_back(this);
        }
        ~Timer() override { std::erase(clock_.timers_, this); }

        void start(milliseconds interval) override { dueAt_ = clock_.now_ + interval; }
        void stop() override { dueAt_ = idle; }
        bool isActive() const override { return dueAt_ != idle; }

        milliseconds dueAt() const { return dueAt_; }
        void fire()
        {
            dueAt_ = idle;
            timeout_();
        }

    private:
        static constexpr milliseconds idle = milliseconds::max();
        ManualClock &clock_;
        std::function<void()> timeout_;
        milliseconds dueAt_ = idle;
    };

    milliseconds now_ { 0 };
    std::vector<Timer *> timers_;
};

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

/// Qt takes its tool tip down 300 ms after the pointer leaves a widget, on a timer of its own
/// that the test's clock does not drive; this real wait lets it run out.
constexpr auto pastQtsOwnHideDelay = 600ms;

} // namespace

class HintTimingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void hintShowsAtRestThenHides();
    void nextHint_data();
    void nextHint();
    void enclosingControlGivesTheHint();
    void noHintWhereNoControlHasOne();
    void inputHidesHint_data();
    void inputHidesHint();
    void qtOwnToolTipEventShowsNothing();

private:
    void pointAt(QWidget *control, QPoint offset = {});
    /// The hint with `text` shows exactly `pause` from now, not a millisecond before.
    void expectHintAfter(milliseconds pause, const QString &text);
    /// The hint with `text`, up now, stays exactly its hide pause, then goes.
    void expectHintStaysItsTime(const QString &text);
    void expectHintGoneAtOnce();

    ManualClock clock_;
    HintTiming *timing_ = nullptr;
    HintedWindow *window_ = nullptr;
};

void HintTimingTest::init()
{
    timing_ = new HintTiming(clock_.timerFactory());
    qApp->installEventFilter(timing_);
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
    delete timing_;
    timing_ = nullptr;
}

void HintTimingTest::pointAt(QWidget *control, QPoint offset)
{
    QTest::mouseMove(
        window_->windowHandle(), control->mapTo(window_, control->rect().center() + offset));
}

void HintTimingTest::expectHintAfter(milliseconds pause, const QString &text)
{
    if (pause > 0ms) {
        clock_.advance(pause - 1ms);
        QVERIFY(!QToolTip::isVisible() || QToolTip::text() != text);
        clock_.advance(1ms);
    } else {
        clock_.advance(0ms);
    }
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), text);
}

void HintTimingTest::expectHintStaysItsTime(const QString &text)
{
    clock_.advance(HintTiming::hintHidePause - 1ms);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), text);
    clock_.advance(1ms);
    expectHintGoneAtOnce();
}

void HintTimingTest::expectHintGoneAtOnce()
{
    // Not after a delay of Qt's own: nothing that waits for a timer may run first.
    QCoreApplication::processEvents();
    QVERIFY(!QToolTip::isVisible());
}

void HintTimingTest::hintShowsAtRestThenHides()
{
    // The pause starts again while the pointer still moves over the control.
    pointAt(&window_->buttonA);
    clock_.advance(HintTiming::hintPause - 100ms);
    pointAt(&window_->buttonA, QPoint(5, 0));
    expectHintAfter(HintTiming::hintPause, QStringLiteral("Hint A"));
    expectHintStaysItsTime(QStringLiteral("Hint A"));

    // It stays away while the pointer stays on the same control...
    pointAt(&window_->buttonA);
    clock_.advance(10 * HintTiming::hintHidePause);
    QVERIFY(!QToolTip::isVisible());
    // ...and comes back after the pointer has been elsewhere.
    pointAt(&window_->unhinted);
    pointAt(&window_->buttonA);
    expectHintAfter(HintTiming::hintPause, QStringLiteral("Hint A"));
}

void HintTimingTest::nextHint_data()
{
    QTest::addColumn<milliseconds>("onFirst");
    QTest::addColumn<milliseconds>("pause");
    QTest::newRow("at once, the first hint just up") << 0ms << HintTiming::hintShortPause;
    QTest::newRow("at once, the first hint up a while") << 1000ms << HintTiming::hintShortPause;
    QTest::newRow("at once, the first hint about to go")
        << HintTiming::hintHidePause - 1ms << HintTiming::hintShortPause;
    QTest::newRow("after the pause, the first hint gone")
        << HintTiming::hintHidePause << HintTiming::hintPause;
}

void HintTimingTest::nextHint()
{
    QFETCH(milliseconds, onFirst);
    QFETCH(milliseconds, pause);
    pointAt(&window_->buttonA);
    expectHintAfter(HintTiming::hintPause, QStringLiteral("Hint A"));
    clock_.advance(onFirst);

    pointAt(&window_->buttonB);
    expectHintAfter(pause, QStringLiteral("Hint B"));
    // Nothing of Qt's own takes the next hint down before its time.
    QTest::qWait(int(pastQtsOwnHideDelay.count()));
    expectHintStaysItsTime(QStringLiteral("Hint B"));
}

void HintTimingTest::enclosingControlGivesTheHint()
{
    pointAt(&window_->insidePanel);
    expectHintAfter(HintTiming::hintPause, QStringLiteral("Panel hint"));
}

void HintTimingTest::noHintWhereNoControlHasOne()
{
    pointAt(&window_->buttonA);
    expectHintAfter(HintTiming::hintPause, QStringLiteral("Hint A"));
    pointAt(&window_->unhinted);
    expectHintGoneAtOnce();
    clock_.advance(10 * HintTiming::hintHidePause);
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
    expectHintAfter(HintTiming::hintPause, QStringLiteral("Hint A"));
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

QTEST_MAIN(HintTimingTest)
#include "shell_hint_timing_test.moc"
