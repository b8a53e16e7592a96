// The window's text field against QLineEdit, whose behaviour it keeps: the same keys give the same
// text, caret and selection, it looks the same, and it keeps undo, the clipboard, the context
// menu, input methods and the text interface of accessibility; plus its own two rules (the
// whole text selected on Tab, the selection hidden without the focus), and the same answers with
// a text of millions of characters.

#include "design_font.h"
#include "edit_field.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

using Keys = QList<QPair<int, Qt::KeyboardModifiers>>;

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers control = Qt::ControlModifier;

// A field's state as a user sees it.
struct State
{
    QString text;
    int cursor;
    QString selected;
    bool operator==(const State &) const = default;
};

char *toString(const State &state)
{
    const QString shown = state.text.size() > 60 ? state.text.left(20) + QStringLiteral("...(")
            + QString::number(state.text.size()) + QStringLiteral(")...") + state.text.right(20)
                                                 : state.text;
    return QTest::toString(
        QStringLiteral("'%1' caret %2 selected '%3'")
            .arg(shown)
            .arg(state.cursor)
            .arg(state.selected.size() > 60
                    ? QString::number(state.selected.size()) + QStringLiteral(" units")
                    : state.selected));
}

template<typename Field> State stateOf(const Field &field)
{
    return { field.text(), field.cursorPosition(), field.selectedText() };
}

template<typename Field> void type(Field &field, const Keys &keys, const QString &typed)
{
    for (const auto &[key, modifiers] : keys)
        QTest::keyClick(&field, Qt::Key(key), modifiers);
    if (!typed.isEmpty())
        QTest::keyClicks(&field, typed);
}

// What a mouse does, at the middle of a character of the text (or past its end), at a height in
// the field.
struct MouseStep
{
    enum Kind { Press, ShiftPress, Move, Release, Click, ShiftClick, DoubleClick } kind;
    int character;
    int y = 10;
};
using MouseSteps = QList<MouseStep>;

template<typename Field>
void sendMouse(Field &field, const MouseSteps &steps, const EditField &geometry)
{
    const int size = int(geometry.text().size());
    for (const MouseStep &step : steps) {
        const int x = step.character >= size
            ? geometry.cursorRectAt(size).center().x() + 10
            : (geometry.cursorRectAt(step.character).center().x()
                  + geometry.cursorRectAt(step.character + 1).center().x())
                / 2;
        const QPoint point(x, step.y);
        switch (step.kind) {
        case MouseStep::Press:
        case MouseStep::ShiftPress:
            QTest::mousePress(
                &field, Qt::LeftButton, step.kind == MouseStep::ShiftPress ? shift : none, point);
            break;
        case MouseStep::Move:
            QTest::mouseMove(&field, point);
            break;
        case MouseStep::Release:
            QTest::mouseRelease(&field, Qt::LeftButton, {}, point);
            break;
        case MouseStep::Click:
        case MouseStep::ShiftClick:
            QTest::mouseClick(
                &field, Qt::LeftButton, step.kind == MouseStep::ShiftClick ? shift : none, point);
            break;
        case MouseStep::DoubleClick:
            // As a display sends it: a click, then a press that comes as a double click.
            QTest::mouseClick(&field, Qt::LeftButton, {}, point);
            QTest::mouseDClick(&field, Qt::LeftButton, {}, point);
            break;
        }
    }
}

// A window with a QLineEdit and an EditField side by side at the design font.
class Pair
{
public:
    Pair()
    {
        registerDesignFace();
        window_.setFont(designFont(8));
        auto *layout = new QVBoxLayout(&window_);
        layout->addWidget(&line_);
        layout->addWidget(&field_);
        line_.setMaxLength(std::numeric_limits<int>::max());
        for (QWidget *widget : { static_cast<QWidget *>(&line_), static_cast<QWidget *>(&field_) })
            widget->setFixedSize(97, 21);
        window_.show();
        window_.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window_));
    }
    QWidget window_;
    QLineEdit line_;
    EditField field_;
};

} // namespace

class EditFieldTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keysDoWhatTheyDoInALineEdit_data();
    void keysDoWhatTheyDoInALineEdit();
    void keysDoTheSameInATextOfMillionsOfCharacters();
    void placesOutsideTheTextAreTreatedAsInALineEdit_data();
    void placesOutsideTheTextAreTreatedAsInALineEdit();
    void mouseSelectsAsInALineEdit_data();
    void mouseSelectsAsInALineEdit();
    void contextMenuEnablesWhatALineEditEnables_data();
    void contextMenuEnablesWhatALineEditEnables();
    void primarySelectionAsInALineEdit_data();
    void primarySelectionAsInALineEdit();
    void looksLikeALineEdit_data();
    void looksLikeALineEdit();
    void selectionShowsOnlyWithTheFocus();
    void tabSelectsTheWholeTextAndAClickDoesNot();
    void cutCopyAndPasteByKeys();
    void contextMenuOffersTheEditingActions();
    void droppedTextGoesWhereItFalls();
    void inputMethodComposesAndCommits();
    void inputMethodSeesOnlyTheTextNearTheCaret();
    void accessibleTextAndEditing();
};

void EditFieldTest::keysDoWhatTheyDoInALineEdit_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QString>("typed");

    const QString figure = QStringLiteral("5851.562");
    const QString words = QStringLiteral("one two, three-four  five");
    QTest::newRow("typing at the end") << figure << Keys {} << QStringLiteral("7x ");
    QTest::newRow("Home, then typing") << figure << Keys { { Qt::Key_Home, none } } << "9";
    QTest::newRow("End after Home")
        << figure << Keys { { Qt::Key_Home, none }, { Qt::Key_End, none } } << "1";
    QTest::newRow("Left twice, Backspace")
        << figure
        << Keys { { Qt::Key_Left, none }, { Qt::Key_Left, none }, { Qt::Key_Backspace, none } }
        << QString();
    QTest::newRow("Home, Delete") << figure
                                  << Keys { { Qt::Key_Home, none }, { Qt::Key_Delete, none } }
                                  << QString();
    QTest::newRow("Shift+Left selects, typing replaces")
        << figure
        << Keys { { Qt::Key_Left, shift }, { Qt::Key_Left, shift }, { Qt::Key_Left, shift } }
        << "0";
    QTest::newRow("Shift+Home selects to the start")
        << figure << Keys { { Qt::Key_Left, none }, { Qt::Key_Home, shift } } << QString();
    QTest::newRow("Shift+End selects to the end")
        << figure
        << Keys { { Qt::Key_Home, none }, { Qt::Key_Right, none }, { Qt::Key_End, shift } }
        << QString();
    QTest::newRow("Shift+Left thrice, then Left")
        << figure
        << Keys { { Qt::Key_Left, shift }, { Qt::Key_Left, shift }, { Qt::Key_Left, none } } << "_";
    QTest::newRow("Home, Shift+Right, then Right")
        << figure
        << Keys { { Qt::Key_Home, none }, { Qt::Key_Right, shift }, { Qt::Key_Right, none } }
        << "_";
    QTest::newRow("Ctrl+Left by words")
        << words
        << Keys { { Qt::Key_Left, control }, { Qt::Key_Left, control }, { Qt::Key_Left, control } }
        << "|";
    QTest::newRow("Ctrl+Right by words")
        << words
        << Keys { { Qt::Key_Home, none }, { Qt::Key_Right, control }, { Qt::Key_Right, control },
               { Qt::Key_Right, control }, { Qt::Key_Right, control } }
        << "|";
    QTest::newRow("Ctrl+Shift+Left selects a word")
        << words << Keys { { Qt::Key_Left, control | shift } } << QString();
    QTest::newRow("Ctrl+Backspace deletes a word")
        << words << Keys { { Qt::Key_Backspace, control } } << QString();
    QTest::newRow("Ctrl+Delete deletes a word")
        << words << Keys { { Qt::Key_Home, none }, { Qt::Key_Delete, control } } << QString();
    QTest::newRow("Ctrl+A, typing replaces everything")
        << figure << Keys { { Qt::Key_A, control } } << "42";
    QTest::newRow("typing, then Ctrl+Z takes it back")
        << figure
        << Keys { { Qt::Key_Home, none }, { Qt::Key_1, none }, { Qt::Key_2, none },
               { Qt::Key_Z, control } }
        << QString();
    QTest::newRow("typing over a selection, then Ctrl+Z")
        << figure
        << Keys { { Qt::Key_A, control }, { Qt::Key_4, none }, { Qt::Key_2, none },
               { Qt::Key_Z, control } }
        << QString();
    QTest::newRow("Ctrl+Z twice after two runs of typing")
        << figure
        << Keys { { Qt::Key_1, none }, { Qt::Key_Home, none }, { Qt::Key_2, none },
               { Qt::Key_Z, control }, { Qt::Key_Z, control } }
        << QString();
    QTest::newRow("Ctrl+Z after a Delete, then Ctrl+Shift+Z")
        << figure
        << Keys { { Qt::Key_Backspace, none }, { Qt::Key_Z, control },
               { Qt::Key_Z, control | shift } }
        << QString();
    QTest::newRow("surrogate pair: Left steps over it, Backspace takes it")
        << QStringLiteral("1\U0001F600") << Keys { { Qt::Key_Left, none }, { Qt::Key_Left, shift } }
        << "x";
    QTest::newRow("Enter and Escape change nothing")
        << figure << Keys { { Qt::Key_Return, none }, { Qt::Key_Escape, none } } << QString();
    // On X11 Left and Right leave a selection at its end; elsewhere they move from the caret.
    QTest::newRow("Shift+Left, then Right")
        << words << Keys { { Qt::Key_Left, control | shift }, { Qt::Key_Right, none } } << "_";
    QTest::newRow("Shift+Right from the start, then Left")
        << words
        << Keys { { Qt::Key_Home, none }, { Qt::Key_Right, control | shift },
               { Qt::Key_Left, none } }
        << "_";
    // Backspace with modifiers of its own: Alt is undo on Windows, a character on X11.
    QTest::newRow("Alt+Backspace")
        << words << Keys { { Qt::Key_Backspace, Qt::AltModifier } } << QString();
    QTest::newRow("Meta+Backspace")
        << words << Keys { { Qt::Key_Backspace, Qt::MetaModifier } } << QString();
    QTest::newRow("Alt+Shift+Backspace after typing")
        << words << Keys { { Qt::Key_Backspace, Qt::AltModifier | shift } } << "ab";
    QTest::newRow("Ctrl+Shift+Backspace")
        << words << Keys { { Qt::Key_Backspace, control | shift } } << QString();
    QTest::newRow("Ctrl+Alt+Backspace")
        << words << Keys { { Qt::Key_Backspace, control | Qt::AltModifier } } << QString();
    QTest::newRow("Ctrl+Alt+Meta+Shift+Backspace")
        << QStringLiteral("one two")
        << Keys { { Qt::Key_Backspace, control | Qt::AltModifier | Qt::MetaModifier | shift } }
        << QString();
    QTest::newRow("Ctrl+Up and Ctrl+Down change nothing")
        << figure << Keys { { Qt::Key_Up, control }, { Qt::Key_Down, control } } << QString();
    // A control character is shown as a space, and word moves take it for one.
    QTest::newRow("Ctrl+Left over a control character")
        << QStringLiteral("one\u0001two") << Keys { { Qt::Key_Left, control } } << "|";
    QTest::newRow("Ctrl+Right over a line break")
        << QStringLiteral("one\ntwo") << Keys { { Qt::Key_Home, none }, { Qt::Key_Right, control } }
        << "|";
}

void EditFieldTest::keysDoWhatTheyDoInALineEdit()
{
    QFETCH(QString, start);
    QFETCH(Keys, keys);
    QFETCH(QString, typed);
    Pair pair;
    pair.line_.setText(start);
    pair.field_.setText(start);
    pair.line_.setFocus(Qt::MouseFocusReason);
    type(pair.line_, keys, typed);
    const State expected = stateOf(pair.line_); // taken before the focus leaves it
    pair.field_.setFocus(Qt::MouseFocusReason);
    type(pair.field_, keys, typed);
    QCOMPARE(stateOf(pair.field_), expected);
}

// The same keys on a field whose text has ten million characters before the short one give the
// same text after them, and the caret and selection shifted by the prefix.
void EditFieldTest::keysDoTheSameInATextOfMillionsOfCharacters()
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

void EditFieldTest::placesOutsideTheTextAreTreatedAsInALineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selection"); // setSelection(a, b), or else setCursorPosition(a)
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<Keys>("keys"); // pressed afterwards
    // Each starts from the whole text selected, so that a refused place shows.

    const QString figure = QStringLiteral("1234.5678 1234.5");
    const QString emoji = QStringLiteral("a\U0001F44Db");
    QTest::newRow("setSelection from past the end is refused")
        << figure << true << 21 << -5 << Keys {};
    QTest::newRow("setSelection from before the start is refused")
        << figure << true << -1 << 3 << Keys {};
    QTest::newRow("setSelection backwards past the start stops at it")
        << figure << true << 3 << -10 << Keys {};
    QTest::newRow("setSelection forwards past the end stops at it")
        << figure << true << 12 << 10 << Keys {};
    QTest::newRow("setSelection of nothing places the caret")
        << figure << true << 4 << 0 << Keys {};
    QTest::newRow("setCursorPosition past the end is refused")
        << figure << false << 17 << 0 << Keys {};
    QTest::newRow("setCursorPosition before the start goes to it")
        << figure << false << -3 << 0 << Keys {};
    QTest::newRow("setCursorPosition inside an emoji, then Shift+Right")
        << emoji << false << 2 << 0 << Keys { { Qt::Key_Right, shift } };
    QTest::newRow("setCursorPosition inside an emoji, then Shift+Left")
        << emoji << false << 2 << 0 << Keys { { Qt::Key_Left, shift } };
    QTest::newRow("setCursorPosition inside an emoji, then Backspace")
        << emoji << false << 2 << 0 << Keys { { Qt::Key_Backspace, none } };
    QTest::newRow("setSelection ending inside an emoji, then Shift+Right")
        << emoji << true << 0 << 2 << Keys { { Qt::Key_Right, shift } };
}

// The API takes the places a QLineEdit takes, and refuses those it refuses.
void EditFieldTest::placesOutsideTheTextAreTreatedAsInALineEdit()
{
    QFETCH(QString, text);
    QFETCH(bool, selection);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(Keys, keys);
    Pair pair;
    const auto apply = [&](auto &field) {
        field.setText(text);
        field.setFocus(Qt::MouseFocusReason);
        field.selectAll();
        if (selection)
            field.setSelection(a, b);
        else
            field.setCursorPosition(a);
        type(field, keys, QString());
    };
    // A QLineEdit warns of the start it refuses; the field refuses it quietly.
    if (selection && (a < 0 || a > text.size()))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QLineEdit::setSelection"));
    apply(pair.line_);
    const State expected = stateOf(pair.line_);
    apply(pair.field_);
    QCOMPARE(stateOf(pair.field_), expected);
}

void EditFieldTest::mouseSelectsAsInALineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<MouseSteps>("steps");

    using S = MouseStep;
    const QString words = QStringLiteral("one two six");
    QTest::newRow("a drag along the line")
        << words << MouseSteps { { S::Press, 1 }, { S::Move, 5 }, { S::Release, 5 } };
    QTest::newRow("a drag well above the line selects to the start")
        << words << MouseSteps { { S::Press, 5 }, { S::Move, 8, -15 }, { S::Release, 8, -15 } };
    QTest::newRow("a drag well below the line selects to the end")
        << words << MouseSteps { { S::Press, 5 }, { S::Move, 1, 40 }, { S::Release, 1, 40 } };
    QTest::newRow("a drag a little above the line follows the pointer")
        << words << MouseSteps { { S::Press, 5 }, { S::Move, 1, 3 }, { S::Release, 1, 3 } };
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
    QTest::newRow("a press on the last selected character")
        << words << MouseSteps { { S::Click, 9 }, { S::ShiftClick, 4 }, { S::Press, 8 } };
    QTest::newRow("a press beside the selection")
        << words << MouseSteps { { S::Click, 9 }, { S::ShiftClick, 4 }, { S::Press, 9 } };
    QTest::newRow("a press past the end of a whole selection")
        << words
        << MouseSteps { { S::DoubleClick, 5 }, { S::Release, 5 }, { S::Click, 5 },
               { S::Press, 20 } };
    QTest::newRow("a double click beside a control character") << QStringLiteral(
        "one\u0001two") << MouseSteps { { S::DoubleClick, 5 }, { S::Release, 5 } };
    QTest::newRow("a double click on a control character") << QStringLiteral(
        "one\u0001two") << MouseSteps { { S::DoubleClick, 3 }, { S::Release, 3 } };
    QTest::newRow("a double click before a line break")
        << QStringLiteral("one\ntwo") << MouseSteps { { S::DoubleClick, 1 }, { S::Release, 1 } };
}

// Presses, drags and double clicks select what they select in a QLineEdit, and on X11 leave the
// same primary selection.
void EditFieldTest::mouseSelectsAsInALineEdit()
{
    QFETCH(QString, text);
    QFETCH(MouseSteps, steps);
    Pair pair;
    pair.line_.setDragEnabled(true); // as the field, which drags its selection out
    QClipboard *clipboard = QGuiApplication::clipboard();
    const auto run = [&](auto &field) {
        if (clipboard->supportsSelection())
            clipboard->setText(QStringLiteral("before"), QClipboard::Selection);
        field.setText(text);
        field.setFocus(Qt::MouseFocusReason);
        sendMouse(field, steps, pair.field_);
        // The button a lone double click leaves down in QTest's record is let go.
        QTest::mouseRelease(&pair.window_, Qt::LeftButton, {}, QPoint(1, 1));
        const QString primary
            = clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
        return std::pair(stateOf(field), primary);
    };
    pair.field_.setText(text); // the places are the field's
    const auto expected = run(pair.line_);
    const auto actual = run(pair.field_);
    QCOMPARE(actual.first, expected.first);
    QCOMPARE(actual.second, expected.second);
}

void EditFieldTest::contextMenuEnablesWhatALineEditEnables_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("clipboard");

    QTest::newRow("empty field, text on the clipboard") << QString() << false << "x";
    QTest::newRow("an empty text on the clipboard") << QStringLiteral("12") << true << "";
    QTest::newRow("part selected") << QStringLiteral("12") << false << "x";
    QTest::newRow("all selected") << QStringLiteral("12") << true << "x";
}

void EditFieldTest::contextMenuEnablesWhatALineEditEnables()
{
    QFETCH(QString, text);
    QFETCH(bool, selected);
    QFETCH(QString, clipboard);
    Pair pair;
    QGuiApplication::clipboard()->setText(clipboard);
    const auto enabled = [&](auto &field) {
        field.setText(text);
        if (selected)
            field.selectAll();
        else if (!text.isEmpty())
            field.setSelection(0, 1);
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList entries;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                entries << action->text().section(u'\t', 0, 0)
                        + (action->isEnabled() ? "" : " (off)");
        }
        return entries;
    };
    QCOMPARE(enabled(pair.field_), enabled(pair.line_));
}

void EditFieldTest::primarySelectionAsInALineEdit_data()
{
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<bool>("menuSelectAll"); // the context menu's Select All, before the keys

    QTest::newRow("Shift+Left offers what it selects") << Keys { { Qt::Key_Left, shift } } << false;
    QTest::newRow("Ctrl+A offers the whole text") << Keys { { Qt::Key_A, control } } << false;
    QTest::newRow("the menu's Select All offers nothing") << Keys {} << true;
    QTest::newRow("Ctrl+Shift+Insert pastes the primary selection")
        << Keys { { Qt::Key_Insert, control | shift } } << false;
    QTest::newRow("Shift+Insert pastes the clipboard")
        << Keys { { Qt::Key_Insert, shift } } << false;
    QTest::newRow("Ctrl+Up offers a selection made otherwise")
        << Keys { { Qt::Key_Up, control } } << true;
    QTest::newRow("Ctrl+C offers a selection made otherwise")
        << Keys { { Qt::Key_C, control } } << true;
}

// X11's primary selection: what a key or the menu leaves in it, and what pastes it.
void EditFieldTest::primarySelectionAsInALineEdit()
{
    QFETCH(Keys, keys);
    QFETCH(bool, menuSelectAll);
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        QSKIP("The platform has no primary selection (X11 has)");
    Pair pair;
    const auto run = [&](auto &field) {
        clipboard->setText(QStringLiteral("clip"));
        clipboard->setText(QStringLiteral("prime"), QClipboard::Selection);
        field.setText(QStringLiteral("one two"));
        field.setFocus(Qt::MouseFocusReason);
        if (menuSelectAll) {
            std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
            menu->actions().constLast()->trigger();
        }
        type(field, keys, QString());
        return std::pair(stateOf(field), clipboard->text(QClipboard::Selection));
    };
    const auto expected = run(pair.line_);
    const auto actual = run(pair.field_);
    QCOMPARE(actual.first, expected.first);
    QCOMPARE(actual.second, expected.second);
}

void EditFieldTest::looksLikeALineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("focused");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("a figure") << QStringLiteral("5851.562") << false;
    QTest::newRow("a figure, focused, caret at its end") << QStringLiteral("5851.562") << true;
    QTest::newRow("longer than the field: its end shows")
        << QStringLiteral("Input error 1234567890 1234567890") << false;
    QTest::newRow("thousands of digits") << QString(5000, u'3') << false;
}

void EditFieldTest::looksLikeALineEdit()
{
    QFETCH(QString, text);
    QFETCH(bool, focused);
    Pair pair;
    pair.line_.setText(text);
    pair.field_.setText(text);
    // The caret blinks on its own clock in each; only the first half of the period is compared.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    if (focused)
        pair.line_.setFocus(Qt::MouseFocusReason);
    else
        pair.line_.clearFocus(); // the window gave it the focus
    const QImage line = pair.line_.grab().toImage();
    if (focused)
        pair.field_.setFocus(Qt::MouseFocusReason);
    const QImage field = pair.field_.grab().toImage();
    QGuiApplication::styleHints()->setCursorFlashTime(1000);
    QCOMPARE(field, line);
}

void EditFieldTest::selectionShowsOnlyWithTheFocus()
{
    Pair pair;
    pair.field_.setText(QStringLiteral("5851.562"));
    pair.field_.setFocus(Qt::TabFocusReason);
    const QColor highlight = pair.field_.palette().color(QPalette::Active, QPalette::Highlight);
    const auto showsHighlight = [&] {
        const QImage image = pair.field_.grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == highlight)
                    return true;
            }
        }
        return false;
    };
    QVERIFY(pair.field_.hasSelectedText());
    QVERIFY(showsHighlight());
    // Another window takes the activation: the selection stays but is not painted.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(pair.field_.hasSelectedText());
    QVERIFY(!showsHighlight());
    pair.window_.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&pair.window_));
    QVERIFY(showsHighlight());
}

void EditFieldTest::tabSelectsTheWholeTextAndAClickDoesNot()
{
    Pair pair;
    pair.field_.setText(QStringLiteral("5000.0"));
    pair.line_.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&pair.line_, Qt::Key_Tab);
    QVERIFY(pair.field_.hasFocus());
    QCOMPARE(pair.field_.selectedText(), QStringLiteral("5000.0"));
    QTest::keyClick(&pair.field_, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(pair.line_.hasFocus());
    QVERIFY(!pair.field_.hasSelectedText());
    QTest::mouseClick(&pair.field_, Qt::LeftButton, {}, QPoint(4, 10));
    QVERIFY(pair.field_.hasFocus());
    QVERIFY(!pair.field_.hasSelectedText());
    QCOMPARE(pair.field_.cursorPosition(), 0);
}

void EditFieldTest::cutCopyAndPasteByKeys()
{
    Pair pair;
    QClipboard *clipboard = QGuiApplication::clipboard();
    pair.field_.setFocus(Qt::MouseFocusReason);
    pair.field_.setText(QStringLiteral("12345"));
    QTest::keyClick(&pair.field_, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&pair.field_, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&pair.field_, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("45"));
    QTest::keyClick(&pair.field_, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(pair.field_.text(), QStringLiteral("123"));
    QTest::keyClick(&pair.field_, Qt::Key_Home);
    QTest::keyClick(&pair.field_, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(pair.field_.text(), QStringLiteral("45123"));
    QTest::keyClick(&pair.field_, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pair.field_.text(), QStringLiteral("123"));
    // The primary selection is X11's, which the offscreen platform has not: large_field_xvfb.sh
    // pastes it with a middle click on a real X server.
}

void EditFieldTest::contextMenuOffersTheEditingActions()
{
    Pair pair;
    pair.field_.setText(QStringLiteral("12"));
    pair.field_.selectAll();
    std::unique_ptr<QMenu> menu(pair.field_.createStandardContextMenu());
    QStringList texts;
    QStringList enabled;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QString text = action->text().section(u'\t', 0, 0);
        texts << text;
        if (action->isEnabled())
            enabled << text;
    }
    QCOMPARE(texts,
        QStringList({ "&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All" }));
    QVERIFY(enabled.contains("Cu&t") && enabled.contains("&Copy") && enabled.contains("Delete"));
    QVERIFY(!enabled.contains("&Undo") && !enabled.contains("Select All"));
    // Delete from the menu removes the selection, and can be undone.
    menu->actions().at(menu->actions().size() - 3)->trigger();
    QCOMPARE(pair.field_.text(), QString());
    pair.field_.undo();
    QCOMPARE(pair.field_.text(), QStringLiteral("12"));
}

void EditFieldTest::droppedTextGoesWhereItFalls()
{
    Pair pair;
    pair.field_.setText(QStringLiteral("5000"));
    QMimeData data;
    data.setText(QStringLiteral("12"));
    // The left edge of the text: before its first character.
    const QPointF start(pair.field_.cursorRectAt(0).center());
    QDragEnterEvent enter(start.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&pair.field_, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(start, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&pair.field_, &drop);
    QCOMPARE(pair.field_.text(), QStringLiteral("125000"));
    QCOMPARE(pair.field_.selectedText(), QStringLiteral("12"));
    pair.field_.undo();
    QCOMPARE(pair.field_.text(), QStringLiteral("5000"));
}

void EditFieldTest::inputMethodComposesAndCommits()
{
    Pair pair;
    pair.field_.setFocus(Qt::MouseFocusReason);
    pair.field_.setText(QStringLiteral("12"));
    QCOMPARE(pair.field_.inputMethodQuery(Qt::ImEnabled).toBool(), true);
    QInputMethodEvent compose(QStringLiteral("e"), {});
    QApplication::sendEvent(&pair.field_, &compose);
    QCOMPARE(pair.field_.text(), QStringLiteral("12")); // a preedit is not yet text
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u00e9"));
    QApplication::sendEvent(&pair.field_, &commit);
    QCOMPARE(pair.field_.text(), QStringLiteral("12\u00e9"));
    QCOMPARE(pair.field_.cursorPosition(), 3);
    // A commit that replaces the character before the caret, as a compose sequence may.
    QInputMethodEvent replace;
    replace.setCommitString(QStringLiteral("3"), -1, 1);
    QApplication::sendEvent(&pair.field_, &replace);
    QCOMPARE(pair.field_.text(), QStringLiteral("123"));
}

void EditFieldTest::inputMethodSeesOnlyTheTextNearTheCaret()
{
    Pair pair;
    pair.field_.setFocus(Qt::MouseFocusReason);
    pair.field_.setText(QString(10'000'000, u'7') + QStringLiteral("42"));
    const QString surrounding = pair.field_.inputMethodQuery(Qt::ImSurroundingText).toString();
    const int cursor = pair.field_.inputMethodQuery(Qt::ImCursorPosition).toInt();
    QVERIFY(surrounding.size() < 10'000);
    QVERIFY(surrounding.endsWith(u"742"));
    QCOMPARE(cursor, surrounding.size());
}

void EditFieldTest::accessibleTextAndEditing()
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

QTEST_MAIN(EditFieldTest)
#include "edit_field_test.moc"
