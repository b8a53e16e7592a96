#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

class QWidget;

/// A single-shot timer for the hint timing: the program's runs on Qt's precise timers, a test's
/// on a clock the test moves on by hand.
class HintTimer
{
public:
    virtual ~HintTimer() = default;
    /// Fires once, `interval` from now, unless stopped or started again before.
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

/// Makes a timer that calls `timeout` each time it fires.
using HintTimerFactory = std::function<std::unique_ptr<HintTimer>(std::function<void()> timeout)>;

/// The timing of control hints (tool tips), for the whole application: a hint shows 500 ms after
/// the pointer came to rest over a control with a tool tip (or inside one), stays up 2500 ms, and
/// goes at any key, mouse button or wheel action, when the pointer moves where no control has a
/// hint, or when the program is activated or deactivated. Moving from one hinted control to
/// another while a hint is up shows the next hint at once, for its own 2500 ms. Qt's own tool tip
/// timing is replaced.
class HintTiming : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds hintPause { 500 };
    static constexpr std::chrono::milliseconds hintShortPause { 0 };
    static constexpr std::chrono::milliseconds hintHidePause { 2500 };

    /// Starts working once installed as an event filter on the application.
    explicit HintTiming(QObject *parent = nullptr);
    /// The same, timed by the timers `makeTimer` makes.
    explicit HintTiming(const HintTimerFactory &makeTimer, QObject *parent = nullptr);
    ~HintTiming() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pointerMoved(const QPoint &globalPosition);
    void showHint(QWidget *control);
    void cancelHint();

    std::unique_ptr<HintTimer> pauseTimer_;
    std::unique_ptr<HintTimer> hideTimer_;
    QPoint pointer_;
    /// The control whose hint is up, or was until its time ran out.
    QPointer<QWidget> shownFor_;
};
