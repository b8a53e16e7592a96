// The window's text field against QLineEdit, by the mouse: presses, drags and double clicks select
// what they select in a QLineEdit, a click lands on the character under the pointer, and dropped
// text goes where it falls.

#include "edit_field_test_support.h"

// Sends the same mouse events to a QLineEdit and to the window's text field and takes what the
// QLineEdit ends up with as the expected answer, so the table rows spell out no caret or
// selection. The drop test is the exception and states its results outright. Qt Test runs a slot
// once for each row that its _data twin adds, and each run builds a Pair of its own.
class EditFieldMouseTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mouseSelectsAsInALineEdit_data();
    void mouseSelectsAsInALineEdit();
    void clickLandsOnTheCharacterUnderThePointer_data();
    void clickLandsOnTheCharacterUnderThePointer();
    void droppedTextGoesWhereItFalls();
};

// Steps name characters by index: in "one two six" the words start at 0, 4 and 8, and an index
// past 10 points beyond the text. A third number is the height in the field.
void EditFieldMouseTest::mouseSelectsAsInALineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<MouseSteps>("steps");

    using S = MouseStep;
    const QString words = QStringLiteral("one two six");
    QTest::newRow("a drag along the line")
        << words << MouseSteps { { S::Press, 1 }, { S::Move, 5 }, { S::Release, 5 } };
    // The pointer ends to the right of the press, at 8 against 5, so following it sideways would
    // select the other way: only its height can take the selection to the start.
    QTest::newRow("a drag well above the line selects to the start")
        << words << MouseSteps { { S::Press, 5 }, { S::Move, 8, -15 }, { S::Release, 8, -15 } };
    // The mirror case: the pointer ends to the left of the press, yet the selection must run
    // right, to the end.
    QTest::newRow("a drag well below the line selects to the end")
        << words << MouseSteps { { S::Press, 5 }, { S::Move, 1, 40 }, { S::Release, 1, 40 } };
    QTest::newRow("a drag a little above the line follows the pointer")
        << words << MouseSteps { { S::Press, 5 }, { S::Move, 1, 3 }, { S::Release, 1, 3 } };
    // No release follows, so the selection is the one left by the last move; the test lets the
    // button go over the window.
    QTest::newRow("out below, then back on the line")
        << words << MouseSteps { { S::Press, 5 }, { S::Move, 1, 40 }, { S::Move, 2 } };
    QTest::newRow("Shift+click extends the selection")
        << words << MouseSteps { { S::Click, 1 }, { S::ShiftClick, 6 } };
    QTest::newRow("Shift+press and drag")
        << words << MouseSteps { { S::Click, 9 }, { S::ShiftPress, 6 }, { S::Move, 2 } };
    QTest::newRow("a double click selects the word")
        << words << MouseSteps { { S::DoubleClick, 5 }, { S::Release, 5 } };
    QTest::newRow("a double click past the end selects the last word")
        << words << MouseSteps { { S::DoubleClick, 20 }, { S::Release, 20 } };
    QTest::newRow("a double click on a space")
        << words << MouseSteps { { S::DoubleClick, 3 }, { S::Release, 3 } };
    QTest::newRow("a drag after a double click goes on selecting")
        << words << MouseSteps { { S::DoubleClick, 5 }, { S::Move, 9 }, { S::Release, 9 } };
    QTest::newRow("a triple click selects all")
        << words << MouseSteps { { S::DoubleClick, 5 }, { S::Release, 5 }, { S::Click, 5 } };
    // A press on a selected character may start a drag: the selection stays while it is down.
    QTest::newRow("a press on the first selected character")
        << words << MouseSteps { { S::Click, 9 }, { S::ShiftClick, 4 }, { S::Press, 4 } };
    // The clicks at 9 and 4 select characters 4 to 8, "two s", so 8 is the last one inside and 9,
    // in the next row, the first one outside.
    QTest::newRow("a press on the last selected character")
        << words << MouseSteps { { S::Click, 9 }, { S::ShiftClick, 4 }, { S::Press, 8 } };
    QTest::newRow("a press beside the selection")
        << words << MouseSteps { { S::Click, 9 }, { S::ShiftClick, 4 }, { S::Press, 9 } };
    QTest::newRow("a press past the end of a whole selection")
        << words
        << MouseSteps { { S::DoubleClick, 5 }, { S::Release, 5 }, { S::Click, 5 },
               { S::Press, 20 } };
    // The control character is at index 3, so 5 falls on the "w" of the word after it.
    QTest::newRow("a double click beside a control character") << QStringLiteral(
        "one\u0001two") << MouseSteps { { S::DoubleClick, 5 }, { S::Release, 5 } };
    QTest::newRow("a double click on a control character") << QStringLiteral(
        "one\u0001two") << MouseSteps { { S::DoubleClick, 3 }, { S::Release, 3 } };
    QTest::newRow("a double click before a line break")
        << QStringLiteral("one\ntwo") << MouseSteps { { S::DoubleClick, 1 }, { S::Release, 1 } };
}

// Presses, drags and double clicks select what they select in a QLineEdit, and on X11 leave the
// same primary selection.
void EditFieldMouseTest::mouseSelectsAsInALineEdit()
{
    QFETCH(QString, text);
    QFETCH(MouseSteps, steps);
    Pair pair;
    pair.line_.setDragEnabled(true); // as the field, which drags its selection out
    QClipboard *clipboard = QGuiApplication::clipboard();
    const auto run = [&](auto &field) {
        // A known text goes in first, so a field that leaves the primary selection alone reads
        // back as "before" and not as what the previous run left there.
        if (clipboard->supportsSelection())
            clipboard->setText(QStringLiteral("before"), QClipboard::Selection);
        field.setText(text);
        field.setFocus(Qt::MouseFocusReason);
        // Both fields get points measured on the EditField, so they are pressed at the same
        // pixels.
        sendMouse(field, steps, pair.field_);
        // The button a lone double click leaves down in QTest's record is let go.
        QTest::mouseRelease(&pair.window_, Qt::LeftButton, {}, QPoint(1, 1));
        const QString primary
            = clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
        return std::pair(stateOf(field), primary);
    };
    // The QLineEdit runs first, and its points would otherwise be measured on an empty field.
    pair.field_.setText(text); // the places are the field's
    const auto expected = run(pair.line_);
    const auto actual = run(pair.field_);
    QCOMPARE(actual.first, expected.first);
    // Where the platform has no primary selection both strings are empty and this compares
    // nothing.
    QCOMPARE(actual.second, expected.second);
}

void EditFieldMouseTest::clickLandsOnTheCharacterUnderThePointer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("x");
    const QString hebrew = QStringLiteral("שלום עולם");
    const QString mixed = QStringLiteral("שלום 58.5 abc עולם");
    for (const int x : { 2, 40, 60, 75, 85, 94 })
        QTest::addRow("Hebrew at %d", x) << hebrew << x;
    // Steps of ten pixels cross the Hebrew as well as the figure and the Latin word, which run
    // left to right inside a right-to-left line.
    for (const int x : { 4, 14, 24, 34, 44, 54, 64, 74, 84 })
        QTest::addRow("mixed at %d", x) << mixed << x;
    for (const int x : { 10, 20, 30, 40 })
        QTest::addRow("Latin with a Hebrew word at %d", x) << QStringLiteral("x שלום 12") << x;
}

void EditFieldMouseTest::clickLandsOnTheCharacterUnderThePointer()
{
    QFETCH(QString, text);
    QFETCH(int, x);
    Pair pair;
    pair.line_.setText(text);
    pair.field_.setText(text);
    // A QLineEdit scrolls when it paints, so it must paint the new text before a click is measured
    // against it.
    paintNow(pair.line_);
    const QPoint point(x, pair.field_.height() / 2);
    QTest::mouseClick(&pair.line_, Qt::LeftButton, {}, point);
    QTest::mouseClick(&pair.field_, Qt::LeftButton, {}, point);
    QCOMPARE(pair.field_.cursorPosition(), pair.line_.cursorPosition());
}

void EditFieldMouseTest::droppedTextGoesWhereItFalls()
{
    Pair pair;
    pair.field_.setText(QStringLiteral("5000"));
    // The events only point to this data, so it has to outlive both of them.
    QMimeData data;
    data.setText(QStringLiteral("12"));
    // The left edge of the text: before its first character.
    const QPointF start(pair.field_.cursorRectAt(0).center());
    QDragEnterEvent enter(start.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&pair.field_, &enter);
    // A drop is delivered only to a widget that has accepted the drag, so this is checked before
    // the drop is sent.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(start, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&pair.field_, &drop);
    QCOMPARE(pair.field_.text(), QStringLiteral("125000"));
    QCOMPARE(pair.field_.selectedText(), QStringLiteral("12"));
    // One undo takes the whole drop back, not a character of it.
    pair.field_.undo();
    QCOMPARE(pair.field_.text(), QStringLiteral("5000"));
}

QTEST_MAIN(EditFieldMouseTest)
#include "edit_field_mouse_test.moc"
