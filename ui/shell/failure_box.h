#pragma once

#include <QObject>
#include <QString>

#include <exception>

/// The failure message box's rule: a full stop is appended when the last UTF-16 unit is above
/// U+002E, so a text ending in ".", a space, ")", "%" or "," stays as it is.
QString withFullStop(const QString &message);

/// The one place that reports a failure which left an event handler: it reloads the arithmetic
/// environment, then shows the failure message box (the innermost message under the full-stop
/// rule, the application title as caption, the error icon, one OK) and returns; the program goes
/// on with its next event.
void reportFailure(const std::exception_ptr &failure);

/// Runs one event handler so that no failure leaves it into Qt's own frames.
template<typename Handler> void runGuarded(Handler &&handler)
{
    try {
        handler();
    } catch (...) {
        reportFailure(std::current_exception());
    }
}

namespace GuardedDetail {
// QObject::sender() is protected; a pointer to it, named through a derived class, may be taken.
struct SenderAccess : QObject
{
    static constexpr auto senderOf = &SenderAccess::sender;
};
} // namespace GuardedDetail

/// The slot to connect a click handler through, so that its failures end in the failure message
/// box: connect(Button1, &QPushButton::clicked, this, guarded(this, &TForm1::Button1Click)).
/// The handler gets the object whose signal ran it as Sender.
template<typename Receiver>
auto guarded(Receiver *receiver, void (Receiver::*handler)(QObject *Sender))
{
    return [receiver, handler] {
        QObject *const sender = (receiver->*GuardedDetail::SenderAccess::senderOf)();
        runGuarded([&] { (receiver->*handler)(sender); });
    };
}
