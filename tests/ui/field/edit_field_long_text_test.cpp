// The window's text field with texts of millions of characters, where it lays out only a stretch,
// gives the same answers as with a short one; and the text interface of accessibility.

#include "edit_field_test_support.h"

class EditFieldLongTextTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keysDoTheSameInATextOfMillionsOfCharacters();
    void rightToLeftTextOfMillionsOfCharacters();
    void accessibleTextAndEditing();
};

// The same keys on a field whose text has ten million characters before the short one give the
// same text after them, and the caret and selection shifted by the prefix.
void EditFieldLongTextTest::keysDoTheSameInATextOfMillionsOfCharacters()
{
    const QString prefix(10'000'000, u'7');
    const QString figure = QStringLiteral("58 51.562");
    const struct
    {
        const char *name;
        Keys keys;
        QString typed;
        State expected;
    } rows[] = {
        { "typing at the end", {}, "3", { prefix + "58 51.5623", 10'000'010, "" } },
        { "Shift+Left twice", { { Qt::Key_Left, shift }, { Qt::Key_Left, shift } }, "",
            { prefix + figure, 10'000'007, "62" } },
        { "Backspace", { { Qt::Key_Backspace, none } }, "",
            { prefix + "58 51.56", 10'000'008, "" } },
        { "Ctrl+Left twice", { { Qt::Key_Left, control }, { Qt::Key_Left, control } }, "",
            { prefix + figure, 10'000'005, "" } },
        { "Home, typing", { { Qt::Key_Home, none } }, "0", { "0" + prefix + figure, 1, "" } },
        { "Home, Shift+End", { { Qt::Key_Home, none }, { Qt::Key_End, shift } }, "",
            { prefix + figure, 10'000'009, prefix + figure } },
        { "Home, Ctrl+Right", { { Qt::Key_Home, none }, { Qt::Key_Right, control } }, "",
            { prefix + figure, 10'000'003, "" } },
        { "Ctrl+A, typing", { { Qt::Key_A, control } }, "12", { "12", 2, "" } },
        { "Ctrl+A, typing, Ctrl+Z",
            { { Qt::Key_A, control }, { Qt::Key_1, none }, { Qt::Key_Z, control } }, "",
            { prefix + figure, 10'000'009, prefix + figure } },
    };
    Pair pair;
    pair.field_.setFocus(Qt::MouseFocusReason);
    for (const auto &row : rows) {
        pair.field_.setText(prefix + figure);
        type(pair.field_, row.keys, row.typed);
        QVERIFY2(stateOf(pair.field_) == row.expected, row.name);
        // What is shown is the stretch around the caret: the caret is inside the field.
        QVERIFY2(pair.field_.rect().contains(
                     pair.field_.cursorRectAt(pair.field_.cursorPosition()).center()),
            row.name);
    }
}

// A right-to-left text of millions of characters: only a stretch is laid out, yet the line is
// still right to left throughout, the caret in view at either end and Right going back.
void EditFieldLongTextTest::rightToLeftTextOfMillionsOfCharacters()
{
    QString text;
    const QString word = QStringLiteral("שלום ");
    text.reserve(10'000'000);
    while (text.size() < 10'000'000)
        text += word;
    Pair pair;
    pair.field_.setFocus(Qt::MouseFocusReason);
    pair.field_.setText(QStringLiteral("12") + text);
    const int size = int(text.size()) + 2;
    const auto caretX
        = [&] { return pair.field_.cursorRectAt(pair.field_.cursorPosition()).center().x(); };
    // The end is on the left, the start on the right.
    const int atEnd = caretX();
    QVERIFY(pair.field_.rect().contains(pair.field_.cursorRectAt(size).center()));
    QTest::keyClick(&pair.field_, Qt::Key_Home);
    QCOMPARE(pair.field_.cursorPosition(), 0);
    QVERIFY(pair.field_.rect().contains(pair.field_.cursorRectAt(0).center()));
    QVERIFY(caretX() > atEnd + pair.field_.width() / 2);
    QTest::keyClick(&pair.field_, Qt::Key_End);
    QTest::keyClick(&pair.field_, Qt::Key_Right);
    QCOMPARE(pair.field_.cursorPosition(), size - 1);
    for (const QChar c : QStringLiteral("עו")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, c);
        QApplication::sendEvent(&pair.field_, &press);
    }
    QCOMPARE(pair.field_.cursorPosition(), size + 1);
    QVERIFY(pair.field_.rect().contains(pair.field_.cursorRectAt(size + 1).center()));
    // A click left of the caret lands further on in the text.
    const QPoint left(caretX() - 20, pair.field_.height() / 2);
    QTest::mouseClick(&pair.field_, Qt::LeftButton, {}, left);
    QVERIFY(pair.field_.cursorPosition() > size + 1);
    // Walking right from the middle goes back one character a step across many stretches laid
    // out anew, the caret always in view.
    const int middle = size / 2;
    pair.field_.setCursorPosition(middle);
    for (int step = 1; step <= 2000; ++step) {
        QTest::keyClick(&pair.field_, Qt::Key_Right);
        QCOMPARE(pair.field_.cursorPosition(), middle - step);
        QVERIFY(pair.field_.rect().contains(
            pair.field_.cursorRectAt(pair.field_.cursorPosition()).center()));
    }
}

void EditFieldLongTextTest::accessibleTextAndEditing()
{
    Pair pair;
    pair.field_.setAccessibleName(QStringLiteral("(2) Initial principal"));
    pair.field_.setText(QStringLiteral("5000.0 x"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&pair.field_);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("(2) Initial principal"));
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("5000.0 x"));
    QVERIFY(accessible->state().editable);
    QAccessibleTextInterface *text = accessible->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 8);
    QCOMPARE(text->cursorPosition(), 8);
    QCOMPARE(text->text(2, 4), QStringLiteral("00"));
    int start = 0;
    int end = 0;
    QCOMPARE(text->textAtOffset(7, QAccessible::WordBoundary, &start, &end), QStringLiteral("x"));
    QCOMPARE(start, 7);
    text->setSelection(0, 0, 4);
    QCOMPARE(pair.field_.selectedText(), QStringLiteral("5000"));
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    QVERIFY(editable);
    editable->replaceText(0, 4, QStringLiteral("12"));
    QCOMPARE(pair.field_.text(), QStringLiteral("12.0 x"));
}

QTEST_MAIN(EditFieldLongTextTest)
#include "edit_field_long_text_test.moc"
