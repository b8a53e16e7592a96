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
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTest>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <memory>
#include <optional>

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

// Where each place of a field's text lies across it, from before the first character to after
// the last.
QList<int> placesOf(const EditField &field)
{
    QList<int> places;
    for (int i = 0; i <= field.text().size(); ++i)
        places.append(field.cursorRectAt(i).center().x());
    return places;
}

// The steps at the characters of a line whose places are `places`.
template<typename Field>
void sendMouse(Field &field, const MouseSteps &steps, const QList<int> &places)
{
    const int size = int(places.size()) - 1;
    for (const MouseStep &step : steps) {
        const int x = step.character >= size
            ? places.at(size) + 10
            : (places.at(step.character) + places.at(step.character + 1)) / 2;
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

// The steps at the characters of the text of `geometry`.
template<typename Field>
void sendMouse(Field &field, const MouseSteps &steps, const EditField &geometry)
{
    sendMouse(field, steps, placesOf(geometry));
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

// An input method's event as a real one sends it: a preedit with its format and caret, a commit
// that may replace text around the caret, a selection.
struct ImEvent
{
    QString preedit;
    QString commit;
    int replacementStart = 0;
    int replacementLength = 0;
    std::optional<std::pair<int, int>> selection;
    int preeditCursor = 0;
};
using ImEvents = QList<ImEvent>;

ImEvent preedit(const QString &text, int cursor)
{
    return { text, QString(), 0, 0, std::nullopt, cursor };
}

ImEvent committing(const QString &text)
{
    ImEvent event;
    event.commit = text;
    return event;
}

void send(QWidget &field, const ImEvent &event)
{
    QList<QInputMethodEvent::Attribute> attributes;
    if (!event.preedit.isEmpty()) {
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        attributes << QInputMethodEvent::Attribute(
            QInputMethodEvent::TextFormat, 0, int(event.preedit.size()), underlined);
        attributes << QInputMethodEvent::Attribute(
            QInputMethodEvent::Cursor, event.preeditCursor, 1, QVariant());
    }
    if (event.selection) {
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Selection,
            event.selection->first, event.selection->second, QVariant());
    }
    QInputMethodEvent sent(event.preedit, attributes);
    sent.setCommitString(event.commit, event.replacementStart, event.replacementLength);
    QApplication::sendEvent(&field, &sent);
}

} // namespace

Q_DECLARE_METATYPE(ImEvents)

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
    void anotherFontsGlyphsSitAsInALineEdit_data();
    void anotherFontsGlyphsSitAsInALineEdit();
    void caretStandsWhereALineEditShowsIt_data();
    void caretStandsWhereALineEditShowsIt();
    void caretStandsAsInALineEditOnceTheTextSetEndsAComposition_data();
    void caretStandsAsInALineEditOnceTheTextSetEndsAComposition();
    void directionFollowsEdits_data();
    void directionFollowsEdits();
    void clickLandsOnTheCharacterUnderThePointer_data();
    void clickLandsOnTheCharacterUnderThePointer();
    void rightToLeftTextOfMillionsOfCharacters();
    void selectionShowsOnlyWithTheFocus();
    void tabSelectsTheWholeTextAndAClickDoesNot();
    void cutCopyAndPasteByKeys();
    void redoLeavesTheCaretAfterWhatItGivesBack_data();
    void redoLeavesTheCaretAfterWhatItGivesBack();
    void inputMethodStretchPastTheEndSelectsNothing_data();
    void inputMethodStretchPastTheEndSelectsNothing();
    void contextMenuOffersTheEditingActions();
    void inputMethodComposesAndCommits();
    void inputMethodEventsDoWhatTheyDoInALineEdit_data();
    void inputMethodEventsDoWhatTheyDoInALineEdit();
    void inputMethodSeesOnlyTheTextNearTheCaret();
    void mouseOnACompositionAsInALineEdit_data();
    void mouseOnACompositionAsInALineEdit();
    void clickAfterThePreeditLandsOnTheCharacterClicked_data();
    void clickAfterThePreeditLandsOnTheCharacterClicked();
    void preeditStaysAtTheCaretAsTheTextChanges_data();
    void preeditStaysAtTheCaretAsTheTextChanges();
    void noContextMenuOverAComposition();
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
    QTest::newRow("Ctrl+Z after Backspace takes an accent back with the caret after it")
        << QStringLiteral("e\u0301") << Keys { { Qt::Key_Backspace, none }, { Qt::Key_Z, control } }
        << QString();
    QTest::newRow("Ctrl+Z after Home, Delete leaves the caret before what it gives back")
        << figure
        << Keys { { Qt::Key_Home, none }, { Qt::Key_Delete, none }, { Qt::Key_Delete, none },
               { Qt::Key_Z, control } }
        << QString();
    QTest::newRow("Ctrl+Z takes back typing with the cut before it")
        << figure
        << Keys { { Qt::Key_Left, shift }, { Qt::Key_Left, shift }, { Qt::Key_X, control },
               { Qt::Key_7, none }, { Qt::Key_Z, control } }
        << QString();
    QTest::newRow("Ctrl+Z takes back typing with the word deletion before it")
        << words
        << Keys { { Qt::Key_Backspace, control }, { Qt::Key_7, none }, { Qt::Key_Z, control } }
        << QString();
    QTest::newRow("Ctrl+Z takes back typing and a key with modifiers that types")
        << figure
        << Keys { { Qt::Key_Home, none }, { Qt::Key_7, none },
               { Qt::Key_K, Qt::AltModifier | Qt::MetaModifier }, { Qt::Key_Z, control } }
        << QString();
    QTest::newRow("Ctrl+Z after Backspace and typing takes back the typing alone")
        << figure
        << Keys { { Qt::Key_Backspace, none }, { Qt::Key_7, none }, { Qt::Key_Z, control } }
        << QString();
    QTest::newRow("Ctrl+Shift+Z, then typing: Ctrl+Z takes both back")
        << figure
        << Keys { { Qt::Key_Home, none }, { Qt::Key_7, none }, { Qt::Key_Z, control },
               { Qt::Key_Z, control | shift }, { Qt::Key_8, none }, { Qt::Key_Z, control } }
        << QString();
    QTest::newRow("surrogate pair: Left steps over it, Backspace takes it")
        << QStringLiteral("1\U0001F600") << Keys { { Qt::Key_Left, none }, { Qt::Key_Left, shift } }
        << "x";
    // In a right-to-left text Right goes back in the text, as QLineEdit's caret moves: to the
    // character on the left, except across a run of the other direction.
    const QString hebrew = QStringLiteral("שלום עולם");
    const QString mixed = QStringLiteral("שלום 5851.562 abc עולם");
    QTest::newRow("right to left: Right from the end")
        << hebrew << Keys { { Qt::Key_Right, none }, { Qt::Key_Right, none } } << "|";
    QTest::newRow("right to left: Left from the end stays")
        << hebrew << Keys { { Qt::Key_Left, none } } << "|";
    QTest::newRow("right to left: Home, Left")
        << hebrew << Keys { { Qt::Key_Home, none }, { Qt::Key_Left, none } } << "|";
    QTest::newRow("right to left: Home, End")
        << hebrew << Keys { { Qt::Key_Home, none }, { Qt::Key_End, none } } << "|";
    QTest::newRow("right to left: Shift+Right selects back")
        << hebrew << Keys { { Qt::Key_Right, shift }, { Qt::Key_Right, shift } } << QString();
    QTest::newRow("right to left: Ctrl+Right by words")
        << mixed << Keys { { Qt::Key_Right, control }, { Qt::Key_Right, control } } << "|";
    QTest::newRow("right to left: Ctrl+Left by words from the start")
        << mixed << Keys { { Qt::Key_Home, none }, { Qt::Key_Left, control } } << "|";
    QTest::newRow("mixed: Right through the figure from its start")
        << mixed
        << Keys { { Qt::Key_Home, none }, { Qt::Key_Left, none }, { Qt::Key_Left, none },
               { Qt::Key_Left, none }, { Qt::Key_Left, none }, { Qt::Key_Left, none },
               { Qt::Key_Left, none }, { Qt::Key_Left, none } }
        << "|";
    QTest::newRow("a figure, then Hebrew: right to left from its first letter")
        << QStringLiteral("5851 שלום x")
        << Keys { { Qt::Key_Home, none }, { Qt::Key_Right, none }, { Qt::Key_Right, none },
               { Qt::Key_Right, none }, { Qt::Key_Right, none }, { Qt::Key_Right, none },
               { Qt::Key_Right, none } }
        << "|";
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
    // A press on a selected character places the caret, as anywhere else.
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

// X11's primary selection: what a key or the menu leaves in it, and what pastes it. A platform
// without one (offscreen) compares what the keys do to the text alone; the run on xcb compares
// the primary selection too, and fails if it has none.
void EditFieldTest::primarySelectionAsInALineEdit()
{
    QFETCH(Keys, keys);
    QFETCH(bool, menuSelectAll);
    QClipboard *clipboard = QGuiApplication::clipboard();
    const bool primary = clipboard->supportsSelection();
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QVERIFY(primary);
    Pair pair;
    const auto run = [&](auto &field) {
        clipboard->setText(QStringLiteral("clip"));
        if (primary)
            clipboard->setText(QStringLiteral("prime"), QClipboard::Selection);
        field.setText(QStringLiteral("one two"));
        field.setFocus(Qt::MouseFocusReason);
        if (menuSelectAll) {
            std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
            menu->actions().constLast()->trigger();
        }
        type(field, keys, QString());
        return std::pair(
            stateOf(field), primary ? clipboard->text(QClipboard::Selection) : QString());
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
    // A right-to-left text is aligned right, its runs of figures and Latin letters reordered.
    QTest::newRow("Hebrew, focused") << QStringLiteral("שלום") << true;
    QTest::newRow("Arabic with a figure, focused") << QStringLiteral("مرحبا 5851.562") << true;
    QTest::newRow("Hebrew with Latin and a figure") << QStringLiteral("שלום abc 12 עולם") << false;
    QTest::newRow("Latin with a Hebrew word, focused") << QStringLiteral("x שלום 12") << true;
    QTest::newRow("right to left, longer than the field: its end shows on the left")
        << QStringLiteral("שלום עולם שלום עולם שלום עולם") << true;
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

// Letters the design face lacks come from another font, taller than the face: QLineEdit centres
// the line by their ink, not by that font's height.
void EditFieldTest::anotherFontsGlyphsSitAsInALineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("points");
    for (const int points : { 10, 11 }) {
        QTest::addRow("Hebrew, %d points", points) << QStringLiteral("שלום") << points;
        QTest::addRow("Latin with a Hebrew word, %d points", points)
            << QStringLiteral("Rate 5% שנתי") << points;
        QTest::addRow("Arabic with a figure, %d points", points)
            << QStringLiteral("مرحبا 58") << points;
    }
}

void EditFieldTest::anotherFontsGlyphsSitAsInALineEdit()
{
    QFETCH(QString, text);
    QFETCH(int, points);
    Pair pair;
    pair.window_.setFont(designFont(points));
    for (QWidget *widget :
        { static_cast<QWidget *>(&pair.line_), static_cast<QWidget *>(&pair.field_) })
        widget->setFixedSize(120, 24);
    pair.line_.setText(text);
    pair.field_.setText(text);
    pair.line_.clearFocus();
    QCOMPARE(pair.field_.grab().toImage(), pair.line_.grab().toImage());
}

// QLineEdit scrolls when it paints, and reports its caret where it was painted last.
void paintNow(QLineEdit &line)
{
    line.repaint();
}

void EditFieldTest::caretStandsWhereALineEditShowsIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    const QString hebrew = QStringLiteral("שלום עולם");
    const QString mixed = QStringLiteral("שלום 5851.562 abc עולם");
    QTest::newRow("Hebrew, at the end: the left") << hebrew << int(hebrew.size());
    QTest::newRow("Hebrew, at the start: the right") << hebrew << 0;
    QTest::newRow("Hebrew, between the words") << hebrew << 4;
    QTest::newRow("Arabic with a combining mark, at the end") << QStringLiteral("مرحبا́") << 6;
    QTest::newRow("mixed, inside the figure") << mixed << 8;
    QTest::newRow("mixed, where the figure starts") << mixed << 5;
    QTest::newRow("mixed, after the Latin word") << mixed << 17;
    QTest::newRow("Latin with a Hebrew word, inside it") << QStringLiteral("x שלום 12") << 4;
    QTest::newRow("a right-to-left mark after a letter") << QStringLiteral("x‏") << 2;
    QTest::newRow("a control, then a right-to-left mark") << QStringLiteral("‏") << 2;
    QTest::newRow("a figure, then Hebrew") << QStringLiteral("12 שלום") << 7;
    QTest::newRow("a tab before Hebrew") << QStringLiteral("	שלום") << 5;
    const QString longHebrew = QStringLiteral("שלום עולם שלום עולם שלום עולם");
    QTest::newRow("right to left, longer than the field, at the end")
        << longHebrew << int(longHebrew.size());
    QTest::newRow("right to left, longer than the field, at the start") << longHebrew << 0;
}

void EditFieldTest::caretStandsWhereALineEditShowsIt()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    Pair pair;
    pair.line_.setText(text);
    pair.field_.setText(text);
    paintNow(pair.line_);
    pair.line_.setCursorPosition(position);
    pair.field_.setCursorPosition(position);
    paintNow(pair.line_);
    QCOMPARE(pair.field_.inputMethodQuery(Qt::ImCursorRectangle).toRect(),
        pair.line_.inputMethodQuery(Qt::ImCursorRectangle).toRect());
}

void EditFieldTest::caretStandsAsInALineEditOnceTheTextSetEndsAComposition_data()
{
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    const QString latin = QStringLiteral("three-four, five six seven eight nine ten");
    const QString mixed = QStringLiteral("three-four, five\u05E9\u05DC\u05D5\u05DD "
                                         "\u05E2\u05D5\u05DC\u05DD three-four, five");
    const QString arabic = QStringLiteral("\u0645\u0631\u062D\u0628\u0627");
    QTest::newRow("a long Latin text, the caret brought back near its start")
        << QStringLiteral("one two") << latin << 3 << 0;
    QTest::newRow("a long Latin text, a selection near its start")
        << QStringLiteral("one two") << latin << 3 << 3;
    QTest::newRow("a long mixed text, a selection near its start") << arabic << mixed << 3 << 3;
    QTest::newRow("a long mixed text, the caret inside the Hebrew") << arabic << mixed << 20 << 0;
}

// A text set anew takes the preedit with it, and with it the preedit's caret: the view scrolls to
// the text's own caret, as a QLineEdit's does once its composition has ended.
void EditFieldTest::caretStandsAsInALineEditOnceTheTextSetEndsAComposition()
{
    QFETCH(QString, preedit);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    Pair pair;
    const auto run = [&](auto &field, bool ended) {
        field.setFocus();
        send(field, ::preedit(preedit, int(preedit.size())));
        field.setText(text);
        if (ended)
            send(field, ImEvent());
        field.repaint();
        field.setSelection(start, length);
        field.repaint();
        return field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    };
    const QRect expected = run(pair.line_, true);
    QCOMPARE(run(pair.field_, false), expected);
}

// The line's direction, kept edit by edit rather than read from the whole text each time, follows
// every edit: the caret then stands where a QLineEdit's does after the same edit, and after its
// undo.
void EditFieldTest::directionFollowsEdits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("inserted");
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    QTest::newRow("a Hebrew letter typed before Latin") << "abc" << 0 << 0 << "ש";
    QTest::newRow("a figure typed before Hebrew") << "שלום" << 0 << 0 << "12";
    QTest::newRow("the first Hebrew letter removed") << "שabc" << 0 << 1 << "";
    QTest::newRow("Latin replacing the Hebrew") << "12 שלום abc" << 3 << 4 << "xyz";
    QTest::newRow("Hebrew after digits alone") << "5851.562" << 8 << 0 << "ש";
    QTest::newRow("a paste that splits an emoji before a right-to-left mark")
        << family + family + "\u200F" << 9 << 8 << "clip";
    // U+10900, a Phoenician letter, right to left, written as a surrogate pair.
    QTest::newRow("a right-to-left letter completing a surrogate pair")
        << QChar(0xD802) + QStringLiteral(" abc") << 1 << 0 << QString(QChar(0xDD00));
    QTest::newRow("Hebrew inside an isolate, Latin after it")
        << "\u2067שלום\u2069 abc" << 0 << 0 << "1";
    QTest::newRow("the isolate's end removed") << "\u2067שלום\u2069 abc" << 5 << 1 << "";
}

void EditFieldTest::directionFollowsEdits()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, inserted);
    Pair pair;
    pair.line_.setText(text);
    pair.field_.setText(text);
    const auto caretsAgree = [&] {
        for (int paint = 0; paint < 3; ++paint)
            paintNow(pair.line_);
        return pair.field_.inputMethodQuery(Qt::ImCursorRectangle)
            == pair.line_.inputMethodQuery(Qt::ImCursorRectangle);
    };
    QVERIFY(caretsAgree());
    pair.line_.setSelection(start, length);
    pair.field_.setSelection(start, length);
    pair.line_.insert(inserted);
    pair.field_.insert(inserted);
    QCOMPARE(pair.field_.text(), pair.line_.text());
    QVERIFY(caretsAgree());
    pair.line_.undo();
    pair.field_.undo();
    QCOMPARE(pair.field_.text(), text);
    QVERIFY(caretsAgree());
}

void EditFieldTest::clickLandsOnTheCharacterUnderThePointer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("x");
    const QString hebrew = QStringLiteral("שלום עולם");
    const QString mixed = QStringLiteral("שלום 58.5 abc עולם");
    for (const int x : { 2, 40, 60, 75, 85, 94 })
        QTest::addRow("Hebrew at %d", x) << hebrew << x;
    for (const int x : { 4, 14, 24, 34, 44, 54, 64, 74, 84 })
        QTest::addRow("mixed at %d", x) << mixed << x;
    for (const int x : { 10, 20, 30, 40 })
        QTest::addRow("Latin with a Hebrew word at %d", x) << QStringLiteral("x שלום 12") << x;
}

void EditFieldTest::clickLandsOnTheCharacterUnderThePointer()
{
    QFETCH(QString, text);
    QFETCH(int, x);
    Pair pair;
    pair.line_.setText(text);
    pair.field_.setText(text);
    paintNow(pair.line_);
    const QPoint point(x, pair.field_.height() / 2);
    QTest::mouseClick(&pair.line_, Qt::LeftButton, {}, point);
    QTest::mouseClick(&pair.field_, Qt::LeftButton, {}, point);
    QCOMPARE(pair.field_.cursorPosition(), pair.line_.cursorPosition());
}

// A right-to-left text of millions of characters: only a stretch is laid out, yet the line is
// still right to left throughout, the caret in view at either end and Right going back.
void EditFieldTest::rightToLeftTextOfMillionsOfCharacters()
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

// Redo by its key, the context menu or the API leaves the caret after what it gives back, with
// nothing selected, wherever the caret went before the next step began. (A QLineEdit puts back
// that caret, a character late: past the end of the text in the second row.)
void EditFieldTest::redoLeavesTheCaretAfterWhatItGivesBack_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<Keys>("keys"); // ending with the undos
    QTest::addColumn<int>("way"); // 0: the redo key, 1: the context menu, 2: redo()
    QTest::addColumn<QString>("redone");
    QTest::addColumn<int>("cursor");

    const struct
    {
        const char *name;
        QString start;
        Keys keys;
        QString redone;
        int cursor;
    } rows[] = {
        { "typing, then typing at the start", QStringLiteral("58"),
            Keys { { Qt::Key_End, none }, { Qt::Key_1, none }, { Qt::Key_Home, none },
                { Qt::Key_2, none }, { Qt::Key_Z, control }, { Qt::Key_Z, control } },
            QStringLiteral("581"), 3 },
        { "typing, then a paste after it", QString(),
            Keys { { Qt::Key_X, none }, { Qt::Key_V, control }, { Qt::Key_Z, control },
                { Qt::Key_Z, control } },
            QStringLiteral("x"), 1 },
        { "typing, then Backspace before its end", QStringLiteral("12"),
            Keys { { Qt::Key_End, none }, { Qt::Key_3, none }, { Qt::Key_Left, none },
                { Qt::Key_Backspace, none }, { Qt::Key_Z, control }, { Qt::Key_Z, control } },
            QStringLiteral("123"), 3 },
        { "typing, then typing over the whole text selected", QStringLiteral("12"),
            Keys { { Qt::Key_End, none }, { Qt::Key_3, none }, { Qt::Key_Home, shift },
                { Qt::Key_X, none }, { Qt::Key_Z, control }, { Qt::Key_Z, control } },
            QStringLiteral("123"), 3 },
        { "Backspace, then typing at the start", QStringLiteral("1234"),
            Keys { { Qt::Key_End, none }, { Qt::Key_Backspace, none }, { Qt::Key_Home, none },
                { Qt::Key_X, none }, { Qt::Key_Z, control }, { Qt::Key_Z, control } },
            QStringLiteral("123"), 3 },
    };
    const char *const ways[] = { "by its key", "from the menu", "by redo()" };
    for (const auto &row : rows) {
        for (int way = 0; way < 3; ++way) {
            QTest::addRow("%s, %s", row.name, ways[way])
                << row.start << row.keys << way << row.redone << row.cursor;
        }
    }
}

void EditFieldTest::redoLeavesTheCaretAfterWhatItGivesBack()
{
    QFETCH(QString, start);
    QFETCH(Keys, keys);
    QFETCH(int, way);
    QFETCH(QString, redone);
    QFETCH(int, cursor);
    Pair pair;
    EditField &field = pair.field_;
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    field.setFocus(Qt::MouseFocusReason);
    field.setText(start);
    type(field, keys, QString());
    QCOMPARE(field.text(), start);
    if (way == 0) {
        QTest::keySequence(&field, QKeySequence(QKeySequence::Redo));
    } else if (way == 1) {
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        for (QAction *action : menu->actions()) {
            if (action->text().startsWith(QLatin1String("&Redo")))
                action->trigger();
        }
    } else {
        field.redo();
    }
    QCOMPARE(stateOf(field), (State { redone, cursor, QString() }));
}

// An input method's replacement whose stretch runs past the end of the text removes nothing, as
// in a QLineEdit, and leaves nothing selected, so that typing after it removes nothing either.
// (A QLineEdit keeps the stretch selected, and typing then replaces what it has come to hold.)
void EditFieldTest::inputMethodStretchPastTheEndSelectsNothing_data()
{
    QTest::addColumn<QString>("start"); // the caret at its end
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("replacementStart");
    QTest::addColumn<int>("replacementLength");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");

    QTest::newRow("a deletion from no text, then typing")
        << QString() << QString() << -3 << 3 << "one two"
        << "one two" << 7;
    QTest::newRow("a deletion running past the end moves the caret where it would have left it")
        << "5851.562" << QString() << -1 << 2 << QString() << "5851.562" << 7;
    QTest::newRow("a deletion running past the end, then typing")
        << "5851.562" << QString() << -1 << 2 << "x"
        << "5851.56x2" << 8;
    QTest::newRow("a commit over a stretch past the end of no text")
        << QString() << QStringLiteral("שלום") << 0 << 1 << QString() << QStringLiteral("שלום")
        << 4;
    QTest::newRow("a commit over a stretch past the end, then typing") << "12"
                                                                       << "x" << -1 << 2 << "y"
                                                                       << "1xy2" << 3;
}

void EditFieldTest::inputMethodStretchPastTheEndSelectsNothing()
{
    QFETCH(QString, start);
    QFETCH(QString, commit);
    QFETCH(int, replacementStart);
    QFETCH(int, replacementLength);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, cursor);
    Pair pair;
    EditField &field = pair.field_;
    field.setFocus(Qt::MouseFocusReason);
    field.setText(start);
    send(field, ImEvent { QString(), commit, replacementStart, replacementLength, std::nullopt });
    QCOMPARE(field.selectedText(), QString());
    QVERIFY(!field.hasSelectedText());
    QTest::keyClicks(&field, typed);
    QCOMPARE(stateOf(field), (State { text, cursor, QString() }));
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

void EditFieldTest::inputMethodEventsDoWhatTheyDoInALineEdit_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("selectionStart"); // the caret alone where the length is 0
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<ImEvents>("events");
    QTest::addColumn<int>("undos"); // compared again after these

    const auto commit = [](const QString &text, int start = 0, int length = 0) {
        return ImEvent { QString(), text, start, length, std::nullopt };
    };
    const auto selecting = [](int start, int length) {
        return ImEvent { QString(), QString(), 0, 0, std::pair(start, length) };
    };
    QTest::newRow("composing over a selection, then committing")
        << "5851" << 1 << 2
        << ImEvents { preedit("k", 1), preedit(QStringLiteral("ka"), 2),
               commit(QStringLiteral("\u304b")) }
        << 1;
    QTest::newRow("a dead key's preedit, then its commit")
        << "12" << 2 << 0
        << ImEvents { preedit(QStringLiteral("\u00b4"), 1), commit(QStringLiteral("\u00e9")) } << 1;
    QTest::newRow("commits in a row, undone as one")
        << "1" << 1 << 0 << ImEvents { commit("2"), commit("3"), commit("4") } << 1;
    QTest::newRow("surrounding text deleted before the caret, without a commit")
        << "12345" << 4 << 0 << ImEvents { commit(QString(), -3, 1) } << 1;
    QTest::newRow("surrounding text deleted across the caret")
        << "12345" << 4 << 0 << ImEvents { commit(QString(), -2, 3) } << 1;
    QTest::newRow("a correction replacing the word before the caret")
        << "one teh" << 7 << 0 << ImEvents { commit("the", -3, 3) } << 1;
    QTest::newRow("a replacement while text is selected")
        << "12345" << 2 << 2 << ImEvents { commit("x", -1, 1) } << 1;
    QTest::newRow("an empty event leaves the selection")
        << "5851" << 0 << 2 << ImEvents { ImEvent() } << 0;
    QTest::newRow("a selection set by the input method")
        << "5851" << 4 << 0 << ImEvents { selecting(3, -2) } << 0;
    QTest::newRow("the preedit's caret moving leaves the selection set with it")
        << "5851" << 4 << 0
        << ImEvents { [] {
                         ImEvent event = preedit(QStringLiteral("ka"), 2);
                         event.selection = std::pair(1, 2);
                         return event;
                     }(),
               preedit(QStringLiteral("ka"), 1) }
        << 0;
}

// Events as input methods send them give the text, caret and selection QLineEdit gives, and undo
// takes them back as it does.
void EditFieldTest::inputMethodEventsDoWhatTheyDoInALineEdit()
{
    QFETCH(QString, start);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(ImEvents, events);
    QFETCH(int, undos);
    Pair pair;
    const auto run = [&](auto &field) {
        field.setFocus(Qt::MouseFocusReason);
        field.setText(start);
        if (selectionLength != 0)
            field.setSelection(selectionStart, selectionLength);
        else
            field.setCursorPosition(selectionStart);
        for (const ImEvent &event : events)
            send(field, event);
        const State composed = stateOf(field);
        for (int i = 0; i < undos; ++i)
            field.undo();
        return std::pair(composed, stateOf(field));
    };
    const auto expected = run(pair.line_);
    const auto [composed, undone] = run(pair.field_);
    QCOMPARE(composed, expected.first);
    QCOMPARE(undone, expected.second);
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

// A field composing `preedit` at `caret` in `text`, as an input method starts it, with the
// places of the line it shows, preedit included.
template<typename Field>
QList<int> startComposing(
    Field &field, EditField &geometry, const QString &text, int caret, const QString &preedit)
{
    geometry.setText(text.left(caret) + preedit + text.mid(caret));
    const QList<int> places = placesOf(geometry);
    field.setFocus(Qt::MouseFocusReason);
    field.setText(text);
    field.setCursorPosition(caret);
    send(field, ::preedit(preedit, int(preedit.size())));
    return places;
}

void EditFieldTest::mouseOnACompositionAsInALineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<MouseSteps>("steps"); // at characters of the line, the preedit "ka" in it

    using S = MouseStep;
    const QString words = QStringLiteral("one two six");
    QTest::newRow("a click on the preedit is the input method's")
        << words << 3 << MouseSteps { { S::Click, 4 } };
    QTest::newRow("a press and a release on the preedit's first character")
        << words << 3 << MouseSteps { { S::Press, 3 }, { S::Release, 3 } };
    QTest::newRow("a click past a preedit that ends the text lands on it")
        << words << 11 << MouseSteps { { S::Click, 30 } };
    QTest::newRow("a Shift+click on the preedit selects nothing")
        << words << 3 << MouseSteps { { S::ShiftClick, 4 } };
    QTest::newRow("a click before the preedit ends the composition there")
        << words << 7 << MouseSteps { { S::Click, 1 } };
    QTest::newRow("a Shift+click before the preedit selects up to where it stood")
        << words << 7 << MouseSteps { { S::ShiftClick, 1 } };
    QTest::newRow("a double click on the preedit ends it and selects nothing")
        << words << 3 << MouseSteps { { S::DoubleClick, 4 }, { S::Release, 4 } };
    QTest::newRow("a double click on a word after the preedit selects that word")
        << words << 3 << MouseSteps { { S::DoubleClick, 7 }, { S::Release, 7 } };
    QTest::newRow("a double click on a word before the preedit selects that word")
        << words << 7 << MouseSteps { { S::DoubleClick, 1 }, { S::Release, 1 } };
    QTest::newRow("a triple click on the preedit selects all")
        << words << 3 << MouseSteps { { S::DoubleClick, 4 }, { S::Release, 4 }, { S::Click, 4 } };
}

// Presses, releases and double clicks while an input method composes do what they do in a
// QLineEdit: on the preedit they are the input method's and the composition goes on, where the
// caret shows it; elsewhere they end it first. What the input method commits next goes where
// the QLineEdit puts it.
void EditFieldTest::mouseOnACompositionAsInALineEdit()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(MouseSteps, steps);
    Pair pair;
    const auto run = [&](auto &field) {
        const QList<int> places
            = startComposing(field, pair.field_, text, caret, QStringLiteral("ka"));
        sendMouse(field, steps, places);
        QTest::mouseRelease(&pair.window_, Qt::LeftButton, {}, QPoint(1, 1));
        const State clicked = stateOf(field);
        const QRect caretRect = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        send(field, committing(QStringLiteral("\u304b")));
        return std::tuple(clicked, caretRect, stateOf(field));
    };
    const auto [clicked, caretRect, committed] = run(pair.line_);
    const auto actual = run(pair.field_);
    QCOMPARE(std::get<0>(actual), clicked);
    QCOMPARE(std::get<1>(actual).x(), caretRect.x());
    QCOMPARE(std::get<2>(actual), committed);
}

void EditFieldTest::clickAfterThePreeditLandsOnTheCharacterClicked_data()
{
    QTest::addColumn<MouseSteps>("steps"); // at characters of "oneka two six"
    QTest::newRow("a click") << MouseSteps { { MouseStep::Click, 8 } };
    QTest::newRow("a Shift+click") << MouseSteps { { MouseStep::ShiftClick, 10 } };
}

// A click after the preedit ends the composition and puts the caret on the character clicked.
// A QLineEdit counts the preedit's characters as text there and puts its caret as many further on.
void EditFieldTest::clickAfterThePreeditLandsOnTheCharacterClicked()
{
    QFETCH(MouseSteps, steps);
    Pair pair;
    const QString preedit = QStringLiteral("ka");
    const auto run = [&](auto &field) {
        const QList<int> places
            = startComposing(field, pair.field_, QStringLiteral("one two six"), 3, preedit);
        sendMouse(field, steps, places);
        return std::pair(field.cursorPosition(), int(field.selectedText().size()));
    };
    const auto [lineCaret, lineSelected] = run(pair.line_);
    const auto [caret, selected] = run(pair.field_);
    QCOMPARE(caret, lineCaret - preedit.size());
    QCOMPARE(selected, lineSelected == 0 ? 0 : lineSelected - preedit.size());
    // The composition is over: a commit goes in place of the selection, or at the new caret.
    const int start = selected == 0 ? caret : pair.field_.selectionStart();
    send(pair.field_, committing(QStringLiteral("x")));
    QCOMPARE(pair.field_.text().mid(start, 1), QStringLiteral("x"));
}

void EditFieldTest::preeditStaysAtTheCaretAsTheTextChanges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<bool>("typed"); // by keys, or else by insert()

    QTest::newRow("text inserted") << "one"
                                   << "ka"
                                   << " two" << false;
    QTest::newRow("text typed") << "one"
                                << "ka"
                                << "xy" << true;
    QTest::newRow("right-to-left text inserted")
        << QStringLiteral("\u05E9\u05DC\u05D5\u05DD") << QStringLiteral("\u0645\u0631\u062D")
        << QStringLiteral(" \u05E2\u05D5\u05DC\u05DD") << false;
    QTest::newRow("right-to-left text typed") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD") << "ka"
                                              << QStringLiteral("\u05E2\u05D5") << true;
}

// Text typed or inserted while an input method composes goes before the preedit, which stays at
// the caret: the caret shows where a QLineEdit shows it once the input method sends the preedit
// again (until then a QLineEdit leaves the preedit behind), and the commit that ends the
// composition lands there.
void EditFieldTest::preeditStaysAtTheCaretAsTheTextChanges()
{
    QFETCH(QString, text);
    QFETCH(QString, preedit);
    QFETCH(QString, inserted);
    QFETCH(bool, typed);
    Pair pair;
    const auto run = [&](auto &field, bool sentAgain) {
        startComposing(field, pair.field_, text, int(text.size()), preedit);
        if (typed) {
            // A key for each character, with the text a keyboard gives alongside.
            for (const QChar c : inserted) {
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(&field, &key);
            }
        } else
            field.insert(inserted);
        if (sentAgain)
            send(field, ::preedit(preedit, int(preedit.size())));
        for (int paint = 0; paint < 3; ++paint)
            field.repaint();
        const QRect caretRect = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        send(field, committing(QStringLiteral("!")));
        return std::pair(caretRect.x(), stateOf(field));
    };
    const auto expected = run(pair.line_, true);
    const auto actual = run(pair.field_, false);
    QCOMPARE(actual.first, expected.first);
    QCOMPARE(actual.second, expected.second);
    QCOMPARE(actual.second.text, text + inserted + u'!');
}

// As in a QLineEdit, a right click while an input method composes opens no menu, whose editing
// would cut across the composition; once it has ended, the menu comes.
void EditFieldTest::noContextMenuOverAComposition()
{
    Pair pair;
    const auto menuOpens = [&](QWidget &field) {
        const QPoint point(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, field.mapToGlobal(point));
        QApplication::sendEvent(&field, &event);
        QWidget *popup = QApplication::activePopupWidget();
        if (popup)
            popup->close();
        QApplication::processEvents(); // the menu, deleted on close, goes
        return popup != nullptr;
    };
    for (QWidget *field :
        { static_cast<QWidget *>(&pair.line_), static_cast<QWidget *>(&pair.field_) }) {
        field->setFocus(Qt::MouseFocusReason);
        send(*field, preedit(QStringLiteral("ka"), 2));
        QVERIFY(!menuOpens(*field));
        send(*field, committing(QStringLiteral("\u304b")));
        QVERIFY(menuOpens(*field));
    }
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
