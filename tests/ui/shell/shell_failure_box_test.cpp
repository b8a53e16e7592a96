/*
 * Checks how an exception thrown during event handling becomes one error box, and in what state
 * the program goes on afterwards. A test typically gives Handlers a throwing function, clicks a
 * button connected through guarded(), then looks at the box, the x87 control word or the keyboard
 * focus. Some tests read the boxes from a RecordedBoxes object; others meet a real box in a
 * callback, which has to be set before the click because the click returns only once the box is
 * closed. Separate tables hold the full-stop rules of this box and of the start-up failure text,
 * which differ.
 */
#include "shell_test_support.h"

#include "application_title.h"
#include "exceptions.h"
#include "failure_box.h"
#include "failure_description.h"
#include "fpu_control.h"
#include "startup_failure_box.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <stdexcept>

using Throw = std::function<void()>;
// The meta type declarations let addColumn and QFETCH carry functions as test data.
Q_DECLARE_METATYPE(Throw)
using Dismiss = std::function<void(QMessageBox *)>;
Q_DECLARE_METATYPE(Dismiss)

namespace {

/// Stands in for the main window: one click handler that runs whatever the test gives it.
class Handlers : public QObject
{
public:
    void Button1Click(QObject *Sender)
    {
        // Noted before the action runs, because the action may throw: a failing click leaves its
        // sender in the list too.
        senders.append(Sender);
        action();
    }

    Throw action = [] {};
    QList<QObject *> senders;
};

/// Leaves the x87 unit the way a failing step might: other rounding and precision.
void spoilArithmeticEnvironment()
{
    // In the high byte 0x0E, bits 10 and 11 are 11 (round toward zero) and bits 8 and 9 are 10
    // (53-bit precision). The low byte 0x7F keeps the floating point exceptions masked, so loading
    // the word raises nothing by itself.
    const std::uint16_t truncatingDoublePrecision = 0x0E7F;
    asm volatile("fldcw %0" : : "m"(truncatingDoublePrecision));
}

/// An object whose event handling fails outside any guarded handler.
/// A window with two fields and a button whose guarded click runs `action`: the focus is put on
/// the second field, where a failure box must give it back.
struct WindowWithFocus
{
    explicit WindowWithFocus(Throw action)
    {
        auto *layout = new QVBoxLayout(&window);
        // Comes before edit2 in the tab order, so focus found on edit2 is not just focus given to
        // the first field.
        layout->addWidget(new QLineEdit);
        layout->addWidget(edit2);
        layout->addWidget(button);
        handlers.action = std::move(action);
        QObject::connect(
            button, &QPushButton::clicked, &handlers, guarded(&handlers, &Handlers::Button1Click));
    }

    QWidget window;
    // The initializers run before the constructor body, so both widgets exist when the layout
    // takes them. The layout makes them children of window, which deletes them. Since handlers is
    // declared last it is destroyed first, and its connection to the button ends with it.
    QLineEdit *edit2 = new QLineEdit;
    QPushButton *button = new QPushButton(QStringLiteral("Calculate Total"));
    Handlers handlers;
};

// Throws from event() itself, so neither a slot nor guarded() stands between the exception and the
// delivery of the event.
class FailingObject : public QObject
{
public:
    bool event(QEvent *) override { throw EZeroDivide(); }
};

} // namespace

class FailureBoxTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullStopRule_data();
    void fullStopRule();
    void failingHandlerShowsOneBox_data();
    void failingHandlerShowsOneBox();
    void failureOutsideGuardedHandlerReachesBox();
    void realBoxRestoresFocus();
    void everyWayOfClosingRestoresFocus_data();
    void everyWayOfClosingRestoresFocus();
    void startupFullStopRule_data();
    void startupFullStopRule();
};

void FailureBoxTest::fullStopRule_data()
{
    // clang-format off
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("full stop") << "Done." << "Done.";
    QTest::newRow("closing parenthesis") << "Failed (code 5)" << "Failed (code 5)";
    QTest::newRow("percent sign") << "Rate above 100%" << "Rate above 100%";
    QTest::newRow("comma") << "One," << "One,";
    QTest::newRow("hyphen-minus") << "Rate -" << "Rate -";
    QTest::newRow("space") << "Trailing " << "Trailing ";
    QTest::newRow("letter") << "Floating point overflow" << "Floating point overflow.";
    QTest::newRow("digit") << "I/O error 103" << "I/O error 103.";
    // The rows that stay unchanged end in characters from space (0x20) to full stop (0x2E), or are
    // empty. The slash, 0x2F, is the first character past that range and gets a full stop, as do
    // the digits, colon and question mark after it.
    QTest::newRow("slash") << "Path /" << "Path /.";
    QTest::newRow("colon") << "Reason:" << "Reason:.";
    QTest::newRow("question mark") << "Why?" << "Why?.";
    QTest::newRow("apostrophe") << "Field '1,5'" << "Field '1,5'";
    QTest::newRow("non-ASCII") << QStringLiteral("Taux en ‰") << QStringLiteral("Taux en ‰.");
    QTest::newRow("empty") << "" << "";
    // clang-format on
}

void FailureBoxTest::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(withFullStop(message), shown);
}

void FailureBoxTest::failingHandlerShowsOneBox_data()
{
    // clang-format off
    QTest::addColumn<Throw>("failure");
    QTest::addColumn<QString>("text");
    QTest::newRow("EInvalidOp") << Throw([] { throw EInvalidOp(); })
                                << "Invalid floating point operation.";
    QTest::newRow("EZeroDivide") << Throw([] { throw EZeroDivide(); })
                                 << "Floating point division by zero.";
    QTest::newRow("EOverflow") << Throw([] { throw EOverflow(); }) << "Floating point overflow.";
    QTest::newRow("EUnderflow") << Throw([] { throw EUnderflow(); })
                                << "Floating point underflow.";
    QTest::newRow("EConvertError")
        << Throw([] { throw EConvertError(u"'12a' is not a valid floating point value"); })
        << "'12a' is not a valid floating point value.";
    QTest::newRow("EInOutError") << Throw([] { throw EInOutError(103); }) << "I/O error 103.";
    QTest::newRow("Exception ending in a parenthesis")
        << Throw([] { throw Exception(u"Printer selected is not valid (none)"); })
        << "Printer selected is not valid (none)";
    QTest::newRow("Exception with an empty message") << Throw([] { throw Exception(u""); }) << "";
    QTest::newRow("wrapped: the innermost message") << Throw([] {
        try {
            throw EOverflow();
        } catch (...) {
            // Has to be called inside the catch block: it attaches the exception being handled,
            // here EOverflow, to the new one. The box then shows the text of EOverflow and not
            // "Printing failed".
            std::throw_with_nested(Exception(u"Printing failed"));
        }
    }) << "Floating point overflow.";
    // An empty message is passed over in favour of the nearest text outside it, which then gets
    // its full stop as usual.
    QTest::newRow("wrapped: an empty innermost message keeps the outer") << Throw([] {
        try {
            throw Exception(u"");
        } catch (...) {
            std::throw_with_nested(Exception(u"Printing failed"));
        }
    }) << "Printing failed.";
    QTest::newRow("std::exception") << Throw([] { throw std::runtime_error("out of range"); })
                                    << "out of range.";
    // An int carries no message, yet a box must still appear, with empty text.
    QTest::newRow("anything else") << Throw([] { throw 42; }) << "";
    // clang-format on
}

void FailureBoxTest::failingHandlerShowsOneBox()
{
    QFETCH(Throw, failure);
    QFETCH(QString, text);
    RecordedBoxes recorded;
    QPushButton button;
    Handlers handlers;
    QObject::connect(
        &button, &QPushButton::clicked, &handlers, guarded(&handlers, &Handlers::Button1Click));

    // The control word is spoiled before the throw, so the comparison below holds only if handling
    // the failure puts the extended setting back. The function is captured by value and stays
    // valid for as long as the action is kept.
    handlers.action = [failure] {
        spoilArithmeticEnvironment();
        failure();
    };
    button.click();

    QCOMPARE(recorded.boxes.size(), 1);
    QCOMPARE(recorded.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(recorded.boxes[0].caption, QStringLiteral("shell_failure_box_test"));
    QCOMPARE(recorded.boxes[0].text, text);
    QCOMPARE(currentControlWord(), extendedControlWord);
    // The handler receives the clicked button as its Sender, though clicked() itself passes no
    // such argument.
    QCOMPARE(handlers.senders, QList<QObject *> { &button });

    // The program goes on: the next click runs the handler again, and nothing more is shown.
    handlers.action = [] {};
    // Two senders but still one box: the second click reached the handler and added no failure.
    button.click();
    QCOMPARE(handlers.senders.size(), 2);
    QCOMPARE(recorded.boxes.size(), 1);
}

void FailureBoxTest::failureOutsideGuardedHandlerReachesBox()
{
    RecordedBoxes recorded;
    FailingObject object;
    QEvent event(QEvent::User);
    spoilArithmeticEnvironment();

    // Has to return normally for the checks below to run, so the exception must be caught within
    // the delivery of the event.
    QCoreApplication::sendEvent(&object, &event);

    QCOMPARE(recorded.boxes.size(), 1);
    QCOMPARE(recorded.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(recorded.boxes[0].caption, applicationTitle());
    QCOMPARE(recorded.boxes[0].text, QStringLiteral("Floating point division by zero."));
    QCOMPARE(currentControlWord(), extendedControlWord);
}

void FailureBoxTest::realBoxRestoresFocus()
{
    WindowWithFocus form([] { throw EOverflow(); });
    QWidget &window = form.window;
    QLineEdit *edit2 = form.edit2;
    QPushButton *button = form.button;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Set only once the window is active, since QApplication::focusWidget() reports a widget of
    // the active window. The later click() does not move the focus to the button, so edit2 still
    // holds it when the box opens.
    edit2->setFocus();

    ShownBox shown;
    whenMessageBoxShows([&](QMessageBox *box) {
        // The properties are copied while the box is open; the Return key then closes it and lets
        // click() return.
        shown = shownBox(box);
        QTest::keyClick(box, Qt::Key_Return);
    });
    button->click();

    QCOMPARE(shown.caption, applicationTitle());
    QCOMPARE(shown.text, QStringLiteral("Floating point overflow."));
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.textFormat, Qt::PlainText);
    QCOMPARE(shown.buttons, QStringList { QStringLiteral("OK") });
    QCOMPARE(shown.defaultButton, QStringLiteral("OK"));
    QVERIFY(shown.applicationModal);
    QVERIFY(shown.hasOwner);
    // Activation comes back through the window system and may take a few event loop turns, so it
    // is waited for before the focus is compared.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(QApplication::focusWidget(), edit2);
}

void FailureBoxTest::everyWayOfClosingRestoresFocus_data()
{
    // clang-format off
    QTest::addColumn<Dismiss>("dismiss");
    QTest::newRow("OK clicked") << Dismiss([](QMessageBox *box) {
        QTest::mouseClick(box->buttons().value(0), Qt::LeftButton);
    });
    QTest::newRow("Enter") << Dismiss([](QMessageBox *box) {
        QTest::keyClick(box, Qt::Key_Return);
    });
    // With OK as its only button, a QMessageBox takes that button as its escape button too, so
    // Escape closes it.
    QTest::newRow("Escape") << Dismiss([](QMessageBox *box) {
        QTest::keyClick(box, Qt::Key_Escape);
    });
    // The close button in the title bar reaches the box as the window system's close request.
    QTest::newRow("close button") << Dismiss([](QMessageBox *box) {
        // Sent to the QWindow behind the box rather than to the widget, so that it takes the same
        // path as a request from outside.
        QCloseEvent close;
        QCoreApplication::sendEvent(box->windowHandle(), &close);
    });
    // clang-format on
}

void FailureBoxTest::everyWayOfClosingRestoresFocus()
{
    QFETCH(Dismiss, dismiss);
    WindowWithFocus form([] { throw EZeroDivide(); });
    QWidget &window = form.window;
    QLineEdit *edit2 = form.edit2;
    QPushButton *button = form.button;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit2->setFocus();

    // A box that this way left open is closed all the same, so that the click returns and the
    // test fails at once rather than at its time limit.
    bool leftOpen = false;
    whenMessageBoxShows([&](QMessageBox *box) {
        dismiss(box);
        // Still visible means that the dismissal had no effect. The flag is set before done()
        // closes the box, because afterwards the two cases look alike.
        if (box->isVisible()) {
            leftOpen = true;
            box->done(QMessageBox::Ok);
        }
    });
    button->click();

    QVERIFY(!leftOpen);
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(QApplication::focusWidget(), edit2);
}

void FailureBoxTest::startupFullStopRule_data()
{
    // Unlike the failure message box, only a full stop itself keeps another one away.
    // clang-format off
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("secondLine");
    QTest::newRow("full stop") << "Done." << "Done.";
    QTest::newRow("closing parenthesis") << "Failed (code 5)" << "Failed (code 5).";
    QTest::newRow("percent sign") << "Rate above 100%" << "Rate above 100%.";
    // The failure box leaves "One," as it is; here it becomes "One,.".
    QTest::newRow("comma") << "One," << "One,.";
    QTest::newRow("space") << "Trailing " << "Trailing .";
    QTest::newRow("letter") << "Floating point overflow" << "Floating point overflow.";
    QTest::newRow("question mark") << "Why?" << "Why?.";
    QTest::newRow("two full stops") << "Wait.." << "Wait..";
    QTest::newRow("non-ASCII") << QStringLiteral("Taux en ‰") << QStringLiteral("Taux en ‰.");
    // An empty message gets no full stop, so the second line is blank but still ends in a newline.
    QTest::newRow("empty") << "" << "";
    // clang-format on
}

void FailureBoxTest::startupFullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, secondLine);
    const FailureDescription failure { QStringLiteral("EConvertError"), message };
    // The offset is written as 16 upper-case hexadecimal digits, padded with zeros: 0x2A5F0 has
    // five digits and so gets eleven zeros in front. The message follows on a line of its own.
    QCOMPARE(startupFailureText(failure, CodePlace { QStringLiteral("compound-interest"), 0x2A5F0 }),
        QStringLiteral("Exception EConvertError in module compound-interest at 000000000002A5F0.\n")
            + secondLine + u'\n');
}

SHELL_TEST_MAIN(FailureBoxTest)
#include "shell_failure_box_test.moc"
