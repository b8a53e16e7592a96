// What assistive technology is told about the window: every field is named by the caption below
// it and every button by its caption, each described by its hint; a field taking the focus is
// announced by that name.

#include "edit_field.h"
#include "main_window.h"

#include <QAccessible>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// Each test builds its own TForm1 and reads it through Qt's accessibility interfaces, as a screen
// reader would. Only the focus test shows the window; names, descriptions and roles are expected
// to be there before that.
class AccessibilityTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void namesAndDescriptions_data();
    void namesAndDescriptions();
    void focusedFieldIsAnnouncedByItsCaption();
    void windowIsAWindowNamedByItsCaption();
};

void AccessibilityTest::namesAndDescriptions_data()
{
    // The object name by which the test finds the widget in the form, so renaming a control means
    // changing its row.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("Edit1") << "Edit1" << "(1) Final Total in bank" << "The amount after interest";
    QTest::newRow("Edit2") << "Edit2" << "(2) Initial principal" << "Starting principal";
    QTest::newRow("Edit3") << "Edit3" << "(3) Interest in %" << "Interest rate as a percentage";
    QTest::newRow("Edit4") << "Edit4" << "(4) Compounded times/yr"
                           << "Usually monthly (12) but could be daily (365) or annually (1)";
    QTest::newRow("Edit5") << "Edit5" << "(5) tenure (decimal yrs)"
                           << "Number of years as a decimal";
    // An empty description is checked like the others: a control without a hint must not report
    // some other text in its place.
    QTest::newRow("Edit6") << "Edit6" << "Total in Bank" << "";
    QTest::newRow("Edit7") << "Edit7" << "Result dec years" << "";
    QTest::newRow("Edit8") << "Edit8" << "Original principal" << "";
    QTest::newRow("Edit9") << "Edit9" << "Result interest %" << "";
    QTest::newRow("Edit10") << "Edit10" << "Compound Interest" << "";
    QTest::newRow("Edit11") << "Edit11" << "Simple interest for period"
                            << "It's worth chasing compound interest";
    QTest::newRow("Button1") << "Button1" << "Calculate Total" << "Button click for total";
    QTest::newRow("Button2") << "Button2" << "Calculate years" << "Button click for years required";
    QTest::newRow("Button3") << "Button3" << "Calculate Principal"
                             << "Button click finds original principal";
    QTest::newRow("Button4") << "Button4" << "Calculate Interest %"
                             << "Button click to find interest rate needed";
    QTest::newRow("Button5") << "Button5" << "Load test defaults"
                             << "Experiment with the calculator with examples";
    QTest::newRow("Button6") << "Button6" << "Print results" << "";
}

void AccessibilityTest::namesAndDescriptions()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    TForm1 form;
    // Searches the whole tree below the form, so controls nested in panels are found too. It gives
    // null for an unknown name, which the next check turns into a failure.
    auto *widget = form.findChild<QWidget *>(control);
    QVERIFY(widget);
    // Qt keeps ownership of the interfaces it returns; the test must not delete them.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    // Two roles are enough because the rows name only edit fields and buttons. Any widget that is
    // not an EditField is expected to be a button, so a row for another kind of control needs a
    // case of its own here.
    const QAccessible::Role role = qobject_cast<EditField *>(widget) ? QAccessible::EditableText
                                                                     : QAccessible::Button;
    QCOMPARE(accessible->role(), role);
}

// A screen reader asks the window which control has the focus and announces that one's name.
void AccessibilityTest::focusedFieldIsAnnouncedByItsCaption()
{
    TForm1 form;
    form.show();
    // Without an active window the fields would not take the focus, and the Tab key below would
    // prove nothing.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.Edit1->setFocus(Qt::TabFocusReason);
    // Moves the focus by a real key press from Edit1 to the next field in the tab order. The name
    // expected below is that of Edit2, so this also depends on the two following each other.
    QTest::keyClick(form.Edit1, Qt::Key_Tab);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
    // Asked of the window and not of the field, so the answer shows that the focus can be found
    // from the top.
    QAccessibleInterface *focused = window->focusChild();
    QVERIFY(focused);
    QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("(2) Initial principal"));
    QVERIFY(focused->state().focused);
}

// The window itself is a top-level window named by its caption, not a nameless kind of container,
// and its framed boxes are panels, not windows of their own.
void AccessibilityTest::windowIsAWindowNamedByItsCaption()
{
    TForm1 form;
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    // The window's caption has a small i in "interest"; the similar name "Compound Interest" in
    // the table above belongs to Edit10.
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Compound interest"));
    for (QFrame *panel : { form.Panel1, form.Panel2, form.Panel3, form.Panel4, form.Panel5 }) {
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(panel);
        QVERIFY(box);
        QCOMPARE(box->role(), QAccessible::Pane);
    }
    // A QLabel is itself a QFrame, so this makes sure that the panel role given to the framed
    // boxes does not spread to the labels.
    QCOMPARE(QAccessible::queryAccessibleInterface(form.Label1)->role(), QAccessible::StaticText);
}

// Runs under a plain QApplication, not the program's own Application class that the shell tests
// create.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
