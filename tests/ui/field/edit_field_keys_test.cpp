// The window's text field against QLineEdit, whose behaviour it keeps, by the keyboard: the same
// keys give the same text, caret and selection, it looks the same, and it keeps undo, the
// clipboard, the primary selection and the context menu; plus its own two rules (the whole text
// selected on Tab, the selection hidden without the focus).

#include "edit_field_test_support.h"

class EditFieldKeysTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keysDoWhatTheyDoInALineEdit_data();
    void keysDoWhatTheyDoInALineEdit();
    void placesOutsideTheTextAreTreatedAsInALineEdit_data();
    void placesOutsideTheTextAreTreatedAsInALineEdit();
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
    void directionFollowsEdits_data();
    void directionFollowsEdits();
    void selectionShowsOnlyWithTheFocus();
    void tabSelectsTheWholeTextAndAClickDoesNot();
    void cutCopyAndPasteByKeys();
    void redoLeavesTheCaretAfterWhatItGivesBack_data();
    void redoLeavesTheCaretAfterWhatItGivesBack();
    void contextMenuOffersTheEditingActions();
};

void EditFieldKeysTest::keysDoWhatTheyDoInALineEdit_data()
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

void EditFieldKeysTest::keysDoWhatTheyDoInALineEdit()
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

void EditFieldKeysTest::placesOutsideTheTextAreTreatedAsInALineEdit_data()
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
void EditFieldKeysTest::placesOutsideTheTextAreTreatedAsInALineEdit()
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

void EditFieldKeysTest::contextMenuEnablesWhatALineEditEnables_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("clipboard");

    QTest::newRow("empty field, text on the clipboard") << QString() << false << "x";
    QTest::newRow("an empty text on the clipboard") << QStringLiteral("12") << true << "";
    QTest::newRow("part selected") << QStringLiteral("12") << false << "x";
    QTest::newRow("all selected") << QStringLiteral("12") << true << "x";
}

void EditFieldKeysTest::contextMenuEnablesWhatALineEditEnables()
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

void EditFieldKeysTest::primarySelectionAsInALineEdit_data()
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
void EditFieldKeysTest::primarySelectionAsInALineEdit()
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

void EditFieldKeysTest::looksLikeALineEdit_data()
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

void EditFieldKeysTest::looksLikeALineEdit()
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
void EditFieldKeysTest::anotherFontsGlyphsSitAsInALineEdit_data()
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

void EditFieldKeysTest::anotherFontsGlyphsSitAsInALineEdit()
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

void EditFieldKeysTest::caretStandsWhereALineEditShowsIt_data()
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

void EditFieldKeysTest::caretStandsWhereALineEditShowsIt()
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

// The line's direction, kept edit by edit rather than read from the whole text each time, follows
// every edit: the caret then stands where a QLineEdit's does after the same edit, and after its
// undo.
void EditFieldKeysTest::directionFollowsEdits_data()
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

void EditFieldKeysTest::directionFollowsEdits()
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

void EditFieldKeysTest::selectionShowsOnlyWithTheFocus()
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

void EditFieldKeysTest::tabSelectsTheWholeTextAndAClickDoesNot()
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

void EditFieldKeysTest::cutCopyAndPasteByKeys()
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
void EditFieldKeysTest::redoLeavesTheCaretAfterWhatItGivesBack_data()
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

void EditFieldKeysTest::redoLeavesTheCaretAfterWhatItGivesBack()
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

void EditFieldKeysTest::contextMenuOffersTheEditingActions()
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

QTEST_MAIN(EditFieldKeysTest)
#include "edit_field_keys_test.moc"
