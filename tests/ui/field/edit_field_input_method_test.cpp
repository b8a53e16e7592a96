// The window's text field against QLineEdit, under input methods: compositions, commits and
// replacements give the text, caret and selection a QLineEdit gives, the preedit stays at the
// caret, and the mouse on a composition does what it does in a QLineEdit.

#include "edit_field_test_support.h"

class EditFieldInputMethodTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void caretStandsAsInALineEditOnceTheTextSetEndsAComposition_data();
    void caretStandsAsInALineEditOnceTheTextSetEndsAComposition();
    void inputMethodStretchPastTheEndSelectsNothing_data();
    void inputMethodStretchPastTheEndSelectsNothing();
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
};

void EditFieldInputMethodTest::caretStandsAsInALineEditOnceTheTextSetEndsAComposition_data()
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
void EditFieldInputMethodTest::caretStandsAsInALineEditOnceTheTextSetEndsAComposition()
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

// An input method's replacement whose stretch runs past the end of the text removes nothing, as
// in a QLineEdit, and leaves nothing selected, so that typing after it removes nothing either.
// (A QLineEdit keeps the stretch selected, and typing then replaces what it has come to hold.)
void EditFieldInputMethodTest::inputMethodStretchPastTheEndSelectsNothing_data()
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

void EditFieldInputMethodTest::inputMethodStretchPastTheEndSelectsNothing()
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

void EditFieldInputMethodTest::inputMethodComposesAndCommits()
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

void EditFieldInputMethodTest::inputMethodEventsDoWhatTheyDoInALineEdit_data()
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
void EditFieldInputMethodTest::inputMethodEventsDoWhatTheyDoInALineEdit()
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

void EditFieldInputMethodTest::inputMethodSeesOnlyTheTextNearTheCaret()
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

void EditFieldInputMethodTest::mouseOnACompositionAsInALineEdit_data()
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
void EditFieldInputMethodTest::mouseOnACompositionAsInALineEdit()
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

void EditFieldInputMethodTest::clickAfterThePreeditLandsOnTheCharacterClicked_data()
{
    QTest::addColumn<MouseSteps>("steps"); // at characters of "oneka two six"
    QTest::newRow("a click") << MouseSteps { { MouseStep::Click, 8 } };
    QTest::newRow("a Shift+click") << MouseSteps { { MouseStep::ShiftClick, 10 } };
}

// A click after the preedit ends the composition and puts the caret on the character clicked.
// A QLineEdit counts the preedit's characters as text there and puts its caret as many further on.
void EditFieldInputMethodTest::clickAfterThePreeditLandsOnTheCharacterClicked()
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

void EditFieldInputMethodTest::preeditStaysAtTheCaretAsTheTextChanges_data()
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
void EditFieldInputMethodTest::preeditStaysAtTheCaretAsTheTextChanges()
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
void EditFieldInputMethodTest::noContextMenuOverAComposition()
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

QTEST_MAIN(EditFieldInputMethodTest)
#include "edit_field_input_method_test.moc"
