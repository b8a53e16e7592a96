/*
 * Tests ShowMessage from two sides. One test swaps in RecordedBoxes and looks at the box that was
 * asked for, without showing it; the others let the real modal box open over a window and answer
 * it from a callback. ShowMessage does not return until the box is dismissed, so
 * whenMessageBoxShows has to be called before it.
 */
#include "shell_test_support.h"

#include "application_title.h"
#include "message_dialog.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

using Dismiss = std::function<void(QMessageBox *)>;
// Lets a Dismiss be stored as a test data column and fetched again by QFETCH.
Q_DECLARE_METATYPE(Dismiss)

/// A shown window with two fields, as the one a dialog is opened over.
struct TwoFieldWindow
{
    TwoFieldWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(edit1);
        layout->addWidget(edit2);
        window.show();
    }

    // Must stay declared before the fields: members are initialised in this order, and both fields
    // take the window as parent. The window deletes them, so nothing else may.
    QWidget window;
    QLineEdit *edit1 = new QLineEdit(&window);
    QLineEdit *edit2 = new QLineEdit(&window);
};

class MessageDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsTextWithTitleAndNoIcon();
    void returnsOnceDismissed_data();
    void returnsOnceDismissed();
    void runOfDialogsKeepsOwnerAndFocus();
};

void MessageDialogTest::showsTextWithTitleAndNoIcon()
{
    RecordedBoxes recorded;
    ShowMessage(QStringLiteral("Item 3 has an invalid value"));

    QCOMPARE(recorded.boxes.size(), 1);
    QCOMPARE(recorded.boxes[0].icon, QMessageBox::NoIcon);
    QCOMPARE(recorded.boxes[0].caption, QStringLiteral("shell_message_dialog_test"));
    QCOMPARE(recorded.boxes[0].text, QStringLiteral("Item 3 has an invalid value"));
    QVERIFY(recorded.boxes[0].ownedByActiveWindow);
}

void MessageDialogTest::returnsOnceDismissed_data()
{
    // clang-format off
    QTest::addColumn<Dismiss>("dismiss");
    // The Dismiss around the lambda is needed, as a data row takes the type from the value and a
    // lambda's own type would not match the column.
    QTest::newRow("OK clicked") << Dismiss([](QMessageBox *box) { box->buttons()[0]->click(); });
    QTest::newRow("Enter") << Dismiss([](QMessageBox *box) {
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::newRow("Esc") << Dismiss([](QMessageBox *box) {
        QTest::keyClick(box, Qt::Key_Escape);
    });
    // Alt+F4 and the close box both reach the dialog as a close request.
    QTest::newRow("close box") << Dismiss([](QMessageBox *box) { box->close(); });
    // clang-format on
}

void MessageDialogTest::returnsOnceDismissed()
{
    QFETCH(Dismiss, dismiss);
    TwoFieldWindow form;
    QWidget &window = form.window;
    QLineEdit *edit2 = form.edit2;
    // A field becomes the application's focus widget only while its window is active, so this wait
    // comes before setFocus.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit2->setFocus();

    ShownBox shown;
    bool dismissed = false;
    whenMessageBoxShows([&](QMessageBox *box) {
        // The box is described before it is dismissed, while it is still up. The callback runs
        // inside ShowMessage, so the locals it captures by reference are still alive.
        shown = shownBox(box);
        dismiss(box);
        dismissed = true;
    });
    ShowMessage(QStringLiteral("'<b>' is not a valid value"));

    QVERIFY(dismissed);
    QCOMPARE(shown.caption, applicationTitle());
    QCOMPARE(shown.text, QStringLiteral("'<b>' is not a valid value"));
    QCOMPARE(shown.textFormat, Qt::PlainText);
    QCOMPARE(shown.icon, QMessageBox::NoIcon);
    QCOMPARE(shown.buttons, QStringList { QStringLiteral("OK") });
    QCOMPARE(shown.defaultButton, QStringLiteral("OK"));
    QCOMPARE(shown.escapeButton, QStringLiteral("OK"));
    QVERIFY(shown.applicationModal);
    // Activation comes back from the window system some time after the box closes, so this polls;
    // the focus is compared after it.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(QApplication::focusWidget(), edit2);
}

// One handler reporting several bad items shows one dialog after the other: each belongs to the
// window, however soon after the previous one it comes, and the focus ends where it was.
void MessageDialogTest::runOfDialogsKeepsOwnerAndFocus()
{
    TwoFieldWindow form;
    QWidget &window = form.window;
    QLineEdit *edit2 = form.edit2;
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit2->setFocus();

    constexpr int dialogs = 4;
    QList<QWidget *> owners;
    // Spelled out as std::function, not auto, because the lambda has to name itself to be armed
    // again.
    std::function<void(QMessageBox *)> answer = [&](QMessageBox *box) {
        owners.append(box->parentWidget());
        // Each whenMessageBoxShows call serves one box. With four dialogs the size is 1, 2 and 3
        // when the next is armed and 4 at the last, so no timer is left polling after the test.
        if (owners.size() < dialogs)
            whenMessageBoxShows(answer);
        QTest::keyClick(box, Qt::Key_Return);
    };
    whenMessageBoxShows(answer);
    for (int item = 2; item < 2 + dialogs; ++item)
        ShowMessage(QStringLiteral("Input error in (%1)").arg(item));

    // Checks the count as well as the owner: four entries, each the window and not an earlier
    // dialog.
    QCOMPARE(owners, QList<QWidget *>(dialogs, &window));
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(QApplication::focusWidget(), edit2);
}

SHELL_TEST_MAIN(MessageDialogTest)
#include "shell_message_dialog_test.moc"
