#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <chrono>

class QWidget;

/// The timing of control hints (tool tips), for the whole application: a hint shows 500 ms after
/// the pointer came to rest over a control with a tool tip (or inside one), stays up 2500 ms, and
/// goes at any key, mouse button or wheel action, when the pointer moves where no control has a
/// hint, or when the program is activated or deactivated. Moving from one hinted control to
/// another while a hint is up shows the next hint at once. Qt's own tool tip timing is replaced.
class HintTiming : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds hintPause { 500 };
    static constexpr std::chrono::milliseconds hintHidePause { 2500 };

    /// Starts working once installed as an event filter on the application.
    explicit HintTiming(QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pointerMoved(const QPoint &globalPosition);
    void showHint(QWidget *control);
    void cancelHint();

    QTimer pauseTimer_;
    QTimer hideTimer_;
    QPoint pointer_;
    /// The control whose hint is up, or was until its time ran out.
    QPointer<QWidget> shownFor_;
};
