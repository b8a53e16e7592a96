// The field's text model on its own, with QtCore alone and no window: edits in, then the text, the
// caret, the selection and what undo and redo give back; what the model reports of each change;
// and the boundaries it finds near a position.
//
// A state is written as its text with `|` at the caret and `^` at the anchor where a selection
// runs from it, and an input method's preedit after it in braces with its caret:
// "^58|51" is "5851" with "58" selected and the caret after it.

#include "text_boundaries.h"
#include "text_model.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// One editing operation, named in the table by the helpers below.
struct Op
{
    // Holds an edit to run later. The helpers capture their arguments by value, since the table
    // rows are built in the `_data()` functions and applied only once the test function has a
    // model.
    std::function<void(TextModel &)> apply;
};
using Ops = QList<Op>;

using Step = TextModel::Step;

Op type(const QString &text)
{
    return { [=](TextModel &model) { model.type(text); } };
}
Op insert(const QString &text)
{
    return { [=](TextModel &model) { model.insert(text); } };
}
Op paste(const QString &text)
{
    return { [=](TextModel &model) { model.paste(text); } };
}

// `end` is exclusive: replace(1, 3, "0") on "5851" takes out the "85" at 1 and 2 and gives "501".
Op replace(int start, int end, const QString &text)
{
    return { [=](TextModel &model) { model.replace(start, end, text); } };
}
// With `false` the anchor goes along with the caret, so a selection is given up; select() below
// passes `true`, which leaves the anchor where it is.
Op move(Step step)
{
    return { [=](TextModel &model) { model.move(step, false); } };
}
Op select(Step step)
{
    return { [=](TextModel &model) { model.move(step, true); } };
}
// The step counts only while nothing is selected. With a selection up, that alone is removed,
// whatever the step.
Op remove(Step step)
{
    return { [=](TextModel &model) { model.remove(step); } };
}
// The anchor goes to `start` and the caret to `start + length`, so a negative length puts the
// caret before the anchor. setUp() relies on this.
Op setSelection(int start, int length)
{
    return { [=](TextModel &model) { model.setSelection(start, length); } };
}
Op selectWordAt(int position)
{
    return { [=](TextModel &model) { model.selectWordAt(position); } };
}
Op compose(const Composition &composition)
{
    return { [=](TextModel &model) { model.compose(composition); } };
}
const Op undo { [](TextModel &model) { model.undo(); } };
const Op redo { [](TextModel &model) { model.redo(); } };
const Op selectAll { [](TextModel &model) { model.selectAll(); } };
const Op deselect { [](TextModel &model) { model.deselect(); } };
const Op removeSelection { [](TextModel &model) { model.removeSelection(); } };

// `replacementStart` counts from the caret, and is negative for text before it: (-1, 1) replaces
// the one character before the caret. With both left at 0 the commit is a plain insertion.
Composition committing(const QString &commit, int replacementStart = 0, int replacementLength = 0)
{
    Composition composition;
    composition.commit = commit;
    composition.replacementStart = replacementStart;
    composition.replacementLength = replacementLength;
    return composition;
}

// Without a `cursor` the preedit's caret is at its end: "ka" is then shown as "{ka|}", and with a
// cursor of 1 as "{k|a}".
Composition preediting(const QString &preedit, std::optional<int> cursor = std::nullopt)
{
    Composition composition;
    composition.preedit = preedit;
    composition.preeditCursor = cursor;
    return composition;
}

// The model's state in the notation above.
QString shown(const TextModel &model)
{
    QString shown = model.text();
    const int cursor = model.cursorPosition();
    const int anchor = model.anchor();
    // The later mark first, so that the earlier one's index still holds.
    if (anchor > cursor)
        shown.insert(anchor, u'^');
    // For the text "5851" with the anchor at 0 and the caret at 2, this gives "58|51", and the
    // insertion at 0 below then gives "^58|51". With anchor and caret equal neither `^` branch
    // runs, so the absence of `^` means no selection.
    shown.insert(cursor, u'|');
    if (anchor < cursor)
        shown.insert(anchor, u'^');
    // The preedit goes after the whole text, not at the caret, so that it can't be mistaken for
    // text: "12|" composing "ab" with its caret at 1 is "12| {a|b}".
    if (!model.preedit().isEmpty()) {
        shown += QStringLiteral(" {%1|%2}")
                     .arg(model.preedit().left(model.preeditCursor()),
                         model.preedit().mid(model.preeditCursor()));
    }
    return shown;
}

// A model in the state `marked` (in the notation above, without a preedit), with no history.
void setUp(TextModel &model, QString marked)
{
    // These are indexes into the marked string, where the later mark is pushed one along by the
    // earlier. `marked` must contain a `|`, or the caret would come out as -1.
    const int cursorMark = int(marked.indexOf(u'|'));
    const int anchorMark = int(marked.indexOf(u'^'));
    int cursor = cursorMark;
    int anchor = cursorMark;
    if (anchorMark >= 0) {
        // Takes the earlier mark out of the later one's index. "^58|51" has its marks at 0 and 3,
        // giving anchor 0 and caret 2; "1|2^5" has them at 3 and 1, giving anchor 2 and caret 1.
        anchor = anchorMark < cursorMark ? anchorMark : anchorMark - 1;
        cursor = anchorMark < cursorMark ? cursorMark - 1 : cursorMark;
    }
    marked.remove(u'|').remove(u'^');
    // The text has to be set before the caret or the selection, as their positions refer to it and
    // are clamped to its length.
    model.setText(marked);
    if (anchor != cursor)
        model.setSelection(anchor, cursor - anchor);
    else
        model.setCursorPosition(cursor);
}

} // namespace

// Lets QTest store a list of operations in a table column and QFETCH read it back. The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(Ops)

class TextModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs the slots by name: `X_data()` fills the table, and `X()` then runs once for
    // each of its rows. Renaming one means renaming the other.
    void editsThenUndoAndRedo_data();
    void editsThenUndoAndRedo();
    void undoHistoryIsBounded_data();
    void undoHistoryIsBounded();
    void reportsWhatChanged_data();
    void reportsWhatChanged();
    void boundariesAreFoundNearThePosition();
    void accessiblePiecesAroundAnOffset_data();
    void accessiblePiecesAroundAnOffset();
    void inputMethodSeesTheTextNearTheCaret();
    void stepsWhileComposingStartAfterTheCommit_data();
    void stepsWhileComposingStartAfterTheCommit();
};

// The `undone` and `redone` columns carry on from the state in `after`. Where a row's operations
// themselves end in undo, the further undo may find no history left and change nothing, and the
// redo then brings back the first step undone.
void TextModelTest::editsThenUndoAndRedo_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<Ops>("ops");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("undone"); // after one undo
    QTest::addColumn<QString>("redone"); // after that undo, one redo

    const QString words = QStringLiteral("one two, three-four  five");
    // Typing and its steps of undo.
    QTest::newRow("typing in a row is one step") << "58|" << Ops { type("1"), type("2") } << "5812|"
                                                 << "58|"
                                                 << "5812|";
    // One undo takes back only the "2", and leaves the caret at 0, where that typing began, not
    // after the "1".
    QTest::newRow("typing after a caret move is a step of its own")
        << "58|" << Ops { type("1"), move(Step::Start), type("2") } << "2|581"
        << "|581"
        << "2|581";
    // Removing "58" and typing "4" are one step, which the "2" then joins, so a single undo brings
    // back both the text and its selection.
    QTest::newRow("typing over a selection gives the selection back")
        << "^58|51" << Ops { type("4"), type("2") } << "42|51"
        << "^58|51"
        << "42|51";
    // The caret is back at 2 when the "3" is typed, just where the "2" left it. An unchanged
    // position is thus not enough for typing to join the last step: a selection in between has to
    // end that step.
    QTest::newRow("typing after a selection that changed nothing is a step of its own")
        << "1|" << Ops { type("2"), selectAll, deselect, type("3") } << "123|"
        << "12|"
        << "123|";
    QTest::newRow("inserts join typing, as QLineEdit::insert() does")
        << "1|" << Ops { type("2"), insert("3"), insert("4") } << "1234|"
        << "1|"
        << "1234|";
    // The typing after the paste doesn't join it either: one undo takes the "4" alone.
    QTest::newRow("a paste is a step of its own")
        << "1|" << Ops { type("2"), paste("3"), type("4") } << "1234|"
        << "123|"
        << "1234|";
    QTest::newRow("typing after a redo joins the step redone")
        << "1|" << Ops { type("2"), undo, redo, type("3") } << "123|"
        << "1|"
        << "123|";
    // Redo leaves the caret after what it gives back, wherever the caret went before the next
    // step began.
    QTest::newRow("redo leaves the caret after the step, not the selection the next one replaced")
        << "12|" << Ops { type("3"), select(Step::Start), type("x"), undo, undo } << "12|"
        << "12|"
        << "123|";
    // "581|", then "|581", then "2|581". Two undos lead back through "|581" to "58|", and the redo
    // must give "581|" with the caret at 3, although it was at 0 when the second step began.
    QTest::newRow("redo leaves the caret after the typing, not where the next typing began")
        << "58|" << Ops { type("1"), move(Step::Start), type("2"), undo, undo } << "58|"
        << "58|"
        << "581|";
    // The caret moved to "12|3" before the removal, which left "1|3". After two undos, the redo of
    // the "3" puts the caret at 3, after it, and not at 2.
    QTest::newRow("redo leaves the caret after the typing, not where the next Backspace began")
        << "12|"
        << Ops { type("3"), move(Step::PreviousCharacter), remove(Step::PreviousCodePoint), undo,
               undo }
        << "12|"
        << "12|"
        << "123|";
    QTest::newRow("redo before a paste at the end leaves the caret at the end")
        << "|" << Ops { insert("x"), paste("clip"), undo, undo } << "|"
        << "|"
        << "x|";
    QTest::newRow("redo of a removal leaves the caret where it was removed")
        << "1234|"
        << Ops { remove(Step::PreviousCodePoint), move(Step::Start), type("x"), undo, undo }
        << "1234|"
        << "1234|"
        << "123|";
    QTest::newRow("an insert over the whole text, as a paste")
        << "^5851|" << Ops { insert("x") } << "x|"
        << "^5851|"
        << "x|";
    // The caret follows the edit, to after the "0", while undo returns it to the end of the text,
    // where it was before the edit.
    QTest::newRow("replacing a range away from the caret")
        << "5851|" << Ops { replace(1, 3, "0") } << "50|1"
        << "5851|"
        << "50|1";
    // replace(1, 1, "") must not move the caret to 1 either. Had it been recorded, the undo and
    // redo that follow would show it.
    QTest::newRow("an empty edit is no step")
        << "58|" << Ops { insert(""), replace(1, 1, "") } << "58|"
        << "58|"
        << "58|";
    QTest::newRow("undo with no history changes nothing") << "58|" << Ops { undo } << "58|"
                                                          << "58|"
                                                          << "58|";
    QTest::newRow("an edit after undo drops the redo")
        << "1|" << Ops { type("2"), undo, type("3"), redo } << "13|"
        << "1|"
        << "13|";
    QTest::newRow("undo twice, redo once")
        << "1|" << Ops { paste("2"), paste("3"), undo, undo, redo } << "12|"
        << "1|"
        << "12|";

    // Removals: the selection, or else the text up to a step.
    QTest::newRow("Backspace takes a surrogate pair whole")
        << QStringLiteral("1\U0001F600|") << Ops { remove(Step::PreviousCodePoint) } << "1|"
        << QStringLiteral("1\U0001F600|") << "1|";
    // Backspace goes by code points, so the letter stays when its accent goes. Delete, in a row
    // below, goes by clusters and takes both.
    QTest::newRow("Backspace takes an accent typed after its letter alone")
        << QStringLiteral("e\u0301|") << Ops { remove(Step::PreviousCodePoint) } << "e|"
        << QStringLiteral("e\u0301|") << "e|";
    // The two removals, "3" and then "2", are given back together as "23" in their right order,
    // with nothing selected.
    QTest::newRow("Backspaces in a row are one step, the caret after what they give back")
        << "123|4" << Ops { remove(Step::PreviousCodePoint), remove(Step::PreviousCodePoint) }
        << "1|4"
        << "123|4"
        << "1|4";
    // Differs from a word deletion, which the typing after it joins. Here undo takes back the "x"
    // only and leaves the "2" removed.
    QTest::newRow("typing after Backspace is a step of its own")
        << "12|" << Ops { remove(Step::PreviousCodePoint), type("x") } << "1x|"
        << "1|"
        << "1x|";
    QTest::newRow("Backspace after Delete is a step of its own")
        << "12|34" << Ops { remove(Step::NextCharacter), remove(Step::PreviousCodePoint) } << "1|4"
        << "12|4"
        << "1|4";
    QTest::newRow("Backspace at the start removes nothing")
        << "|58" << Ops { remove(Step::PreviousCodePoint) } << "|58"
        << "|58"
        << "|58";
    QTest::newRow("Delete takes a whole cluster")
        << QStringLiteral("|e\u0301x") << Ops { remove(Step::NextCharacter) } << "|x"
        << QStringLiteral("|e\u0301x") << "|x";
    // Undo gives the word back selected, with the caret at 4 where the removal left it and the
    // anchor at 7. Single Backspaces give their text back unselected.
    QTest::newRow("Ctrl+Backspace takes the word before the caret")
        << "one two|" << Ops { remove(Step::PreviousWord) } << "one |"
        << "one |two^"
        << "one |";
    QTest::newRow("a removal with a selection takes the selection only")
        << "^12|34" << Ops { remove(Step::NextWord) } << "|34"
        << "^12|34"
        << "|34";
    QTest::newRow("typing after removing the selection joins the removal")
        << "1^23|4" << Ops { removeSelection, type("x") } << "1x|4"
        << "1^23|4"
        << "1x|4";
    QTest::newRow("typing after a word deletion joins the deletion")
        << "one two|" << Ops { remove(Step::PreviousWord), type("x") } << "one x|"
        << "one |two^"
        << "one x|";

    // Moves and selections, which are no steps of undo.
    QTest::newRow("Left steps over a cluster, Shift+Left over a surrogate pair")
        << QStringLiteral("1\U0001F600e\u0301|")
        << Ops { move(Step::PreviousCharacter), select(Step::PreviousCharacter) }
        << QStringLiteral("1|\U0001F600^e\u0301") << QStringLiteral("1|\U0001F600^e\u0301")
        << QStringLiteral("1|\U0001F600^e\u0301");
    // The three steps stop before "five", before "four" and before the "-", so a punctuation mark
    // counts as a stop of its own.
    QTest::newRow("Ctrl+Left by words, stopping at punctuation")
        << words + "|"
        << Ops { move(Step::PreviousWord), move(Step::PreviousWord), move(Step::PreviousWord) }
        << "one two, three|-four  five"
        << "one two, three|-four  five"
        << "one two, three|-four  five";
    // The comma takes one of the three steps, which is why they reach "three" and not "four".
    QTest::newRow("Ctrl+Right by words, past the spaces after them")
        << "|" + words << Ops { move(Step::NextWord), move(Step::NextWord), move(Step::NextWord) }
        << "one two, |three-four  five"
        << "one two, |three-four  five"
        << "one two, |three-four  five";
    // The anchor stays at 2 throughout: the first step selects "12" with the caret at 0, and the
    // second takes the caret across the anchor to 4, so that "34" is selected instead.
    QTest::newRow("Shift+Home and Shift+End from the middle")
        << "12|34" << Ops { select(Step::Start), select(Step::End) } << "12^34|"
        << "12^34|"
        << "12^34|";
    QTest::newRow("a selection clamped to the text")
        << "12|" << Ops { setSelection(1, 100) } << "1^2|"
        << "1^2|"
        << "1^2|";
    QTest::newRow("a double click selects the word without its spaces")
        << "|one two  three" << Ops { selectWordAt(5) } << "one ^two|  three"
        << "one ^two|  three"
        << "one ^two|  three";
    // Position 2 is the first "-", yet the comma before it is selected too: different punctuation
    // marks side by side make one run, here from 1 to 4.
    QTest::newRow("a double click on punctuation selects its run")
        << "|5,--0" << Ops { selectWordAt(2) } << "5^,--|0"
        << "5^,--|0"
        << "5^,--|0";

    // Input methods: a commit is an edit; a preedit is shown at the caret but is no text.
    QTest::newRow("commits in a row and typing are one step")
        << "12|" << Ops { compose(committing("3")), compose(committing("4")), type("5") }
        << "12345|"
        << "12|"
        << "12345|";
    QTest::newRow("a commit replacing the character before the caret gives it back selected")
        << "12|" << Ops { compose(committing("3", -1, 1)) } << "13|"
        << "1|2^"
        << "13|";
    // The selected "34" goes first, which puts the caret at 2, and the -1 counts from there, so
    // the "2" is replaced. The removal of the selection is a step by itself: one undo gives back
    // the "2" but not the "34".
    QTest::newRow("a commit replacing text while a selection is up")
        << "12^34|5" << Ops { compose(committing("x", -1, 1)) } << "1x|5"
        << "1|2^5"
        << "1x|5";
    // With the caret at 4, the stretch is the "2" at 1. As it lies before the caret, the caret
    // moves back by one, to 3, and stays between "4" and "5". Redo instead leaves the caret at 1,
    // where the removal was.
    QTest::newRow("a deletion without a commit keeps the caret in its place in the text")
        << "1234|5" << Ops { compose(committing("", -3, 1)) } << "134|5"
        << "1|2^345"
        << "1|345";
    // From the caret at 4, the stretch runs from 2 to 5 and has the caret inside it, so the caret
    // ends at its start, 2.
    QTest::newRow("a deletion around the caret leaves it where the deletion was")
        << "1234|5" << Ops { compose(committing("", -2, 3)) } << "12|"
        << "12|345^"
        << "12|";
    // A stretch running past the end is not removed, as in QLineEdit, nor left selected.
    QTest::newRow("a deletion running past the end moves the caret where it would have left it")
        << "12|" << Ops { compose(committing("", -1, 2)) } << "1|2"
        << "1|2"
        << "1|2";
    // Three before a caret at 0 is before the start of the text. The caret has to stay at 0 for
    // the typing that follows to go in at a valid place.
    QTest::newRow("a deletion running past the end of no text, then typing")
        << "|" << Ops { compose(committing("", -3, 3)), type("one two") } << "one two|"
        << "|"
        << "one two|";
    // The stretch would run from 1 to 3 in a text of two characters, so the "2" is kept and the
    // "x" goes in at 1. With nothing removed, undo has nothing to give back selected.
    QTest::newRow("a commit over a stretch running past the end goes to its start")
        << "12|" << Ops { compose(committing("x", -1, 2)) } << "1x|2"
        << "1|2"
        << "1x|2";
    QTest::newRow("a commit over a stretch running past the end of no text")
        << "|" << Ops { compose(committing("ab", 0, 1)) } << "ab|"
        << "|"
        << "ab|";
    QTest::newRow("an empty event keeps the selection")
        << "1^23|4" << Ops { compose(Composition()) } << "1^23|4"
        << "1^23|4"
        << "1^23|4";
    // The first event starts the preedit and selects 1 to 3. The second carries the same "ka" with
    // another caret, so it must not be taken for a new preedit, which would remove the selected
    // "23".
    QTest::newRow("a preedit that only moves its caret keeps the selection")
        << "1|234"
        << Ops { compose([] {
                    Composition composition = preediting("ka");
                    composition.selection = { { 1, 2 } };
                    return composition;
                }()),
               compose(preediting("ka", 1)) }
        << "1^23|4 {k|a}"
        << "1^23|4 {k|a}"
        << "1^23|4 {k|a}";
    // Nothing is connected to preeditEnding() here to commit the "ka", so it is dropped without
    // becoming text.
    QTest::newRow("a caret move ends the preedit")
        << "12|" << Ops { compose(preediting("ka")), move(Step::Start) } << "|12"
        << "|12"
        << "|12";
    // The selected text is removed as soon as composing starts, and that removal is a step of
    // undo. The preedit itself stays up through both the undo and the redo.
    QTest::newRow("a new preedit replaces the selection")
        << "1^23|4" << Ops { compose(preediting("ka")) } << "1|4 {ka|}"
        << "1^23|4 {ka|}"
        << "1|4 {ka|}";
    QTest::newRow("a preedit is no text and no step")
        << "12|" << Ops { compose(preediting("ab", 1)) } << "12| {a|b}"
        << "12| {a|b}"
        << "12| {a|b}";
    QTest::newRow("a commit ends the preedit")
        << "12|" << Ops { compose(preediting("e")), compose(committing(QStringLiteral("\u00e9"))) }
        << QStringLiteral("12\u00e9|") << "12|" << QStringLiteral("12\u00e9|");
    // The pair is a start and a length, counted from the start of the text and not from the caret:
    // from 1, a length of 20 is cut to the 3 characters there are.
    QTest::newRow("a selection set by the input method, clamped") << "1234|" << Ops { compose([] {
        Composition composition;
        composition.selection = { { 1, 20 } };
        return composition;
    }()) } << "1^234|"
                                                                  << "1^234|"
                                                                  << "1^234|";
    // A negative length puts the anchor at 3 and the caret at 1. The event has neither commit nor
    // preedit, so the "12" selected before is only deselected, not removed.
    QTest::newRow("a selection set by the input method keeps the selected text")
        << "^12|34" << Ops { compose([] {
               Composition composition;
               composition.selection = { { 3, -2 } };
               return composition;
           }()) }
        << "1|23^4"
        << "1|23^4"
        << "1|23^4";
}

void TextModelTest::editsThenUndoAndRedo()
{
    QFETCH(QString, start);
    QFETCH(Ops, ops);
    QFETCH(QString, after);
    QFETCH(QString, undone);
    QFETCH(QString, redone);
    TextModel model;
    setUp(model, start);
    // Checks that setUp() and shown() agree on the notation before any operation runs, so that a
    // later mismatch comes from the operations.
    QCOMPARE(shown(model), start);
    for (const Op &op : ops)
        op.apply(model);
    QCOMPARE(shown(model), after);
    model.undo();
    QCOMPARE(shown(model), undone);
    model.redo();
    QCOMPARE(shown(model), redone);
}

void TextModelTest::undoHistoryIsBounded_data()
{
    QTest::addColumn<Ops>("ops");
    QTest::addColumn<int>("undos"); // how many undos are available after the ops
    QTest::addColumn<QString>("first"); // the text once they are all undone

    const qsizetype limit = TextModel::undoLimit;
    // Just over half the limit, so that one such text fits and two don't: for a limit of 1000 it
    // would be 501, and two make 1002.
    const QString half(limit / 2 + 1, u'a');
    const QString otherHalf(limit / 2 + 1, u'b');
    Ops smallPastes;
    for (int i = 0; i < 100; ++i)
        smallPastes << paste("x");
    QTest::newRow("small steps are all kept") << smallPastes << 100 << QString();
    QTest::newRow("a step larger than the limit is still undone")
        << Ops { paste(QString(limit + 1, u'a')) } << 1 << QString();
    // The second paste holds both the text it removed and the text it inserted, which together
    // pass the limit. The first paste is forgotten, but its text is what the one undo left brings
    // back.
    QTest::newRow("a paste over a long text keeps only itself")
        << Ops { paste(half), selectAll, paste(otherHalf) } << 1 << half;
    // The long paste and four small ones just fill the limit. The fifth passes it and pushes the
    // long step out, whose text then stays in the model for good, under the eight steps that can
    // be undone.
    QTest::newRow("small steps push out the long one before them")
        << (Ops { paste(QString(limit - 4, u'a')) } + smallPastes.mid(0, 8)) << 8
        << QString(limit - 4, u'a');
    // The "b" joins the typing before it, though that step fills the limit by itself. The step of
    // the "x" is forgotten, so the "x" stays.
    QTest::newRow("typing that outgrows the limit keeps its step")
        << Ops { paste("x"), type(QString(limit, u'a')), type("b") } << 1 << QStringLiteral("x");
}

// Past TextModel::undoLimit of text held the oldest steps are forgotten, the last never.
void TextModelTest::undoHistoryIsBounded()
{
    QFETCH(Ops, ops);
    QFETCH(int, undos);
    QFETCH(QString, first);
    TextModel model;
    for (const Op &op : ops)
        op.apply(model);
    int undone = 0;
    // Going at most one past the expected count ends the loop even if undo stayed available
    // without end, and is still enough to make the comparison below fail.
    while (model.isUndoAvailable() && undone <= undos) {
        model.undo();
        ++undone;
    }
    QCOMPARE(undone, undos);
    QCOMPARE(model.text().size(), first.size());
    // QVERIFY doesn't print its operands, so a mismatch in texts as long as the undo limit doesn't
    // fill the log.
    QVERIFY(model.text() == first);
}

void TextModelTest::reportsWhatChanged_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<Ops>("ops");
    QTest::addColumn<QStringList>("reports");

    // Replacing a selection is reported as one change, not as a removal and an insertion, and the
    // caret is reported after the text.
    QTest::newRow("typing over a selection")
        << "^58|51" << Ops { type("4") } << QStringList { "0 -'58' +'4'", "caret 1" };
    // An undo is reported as an edit like any other, with the removed and inserted texts changed
    // round, so a listener can follow the text without knowing about undo.
    QTest::newRow("undo and redo") << "58|" << Ops { type("1"), undo, redo }
                                   << QStringList { "2 -'' +'1'", "caret 3", "2 -'1' +''",
                                          "caret 2", "2 -'' +'1'", "caret 3" };
    QTest::newRow("the whole text set anew")
        << "58|" << Ops { Op { [](TextModel &model) { model.setText("7"); } } }
        << QStringList { "reset from '58'", "caret 1" };
    QTest::newRow("a caret placed where it was is still reported")
        << "58|" << Ops { move(Step::End) } << QStringList { "caret 2" };
    QTest::newRow("deselecting without a selection reports nothing")
        << "58|" << Ops { deselect } << QStringList {};
    QTest::newRow("an empty edit reports nothing")
        << "58|" << Ops { insert(""), undo, redo } << QStringList {};
    // The commit is reported in full, text and caret, before the preedit, and the caret once more
    // after that, though its position is still 2.
    QTest::newRow("a commit with a preedit") << "1|" << Ops { compose([] {
        Composition composition = committing("2");
        composition.preedit = QStringLiteral("x");
        return composition;
    }()) } << QStringList { "1 -'' +'2'", "caret 2", "preedit 'x'", "caret 2" };
}

void TextModelTest::reportsWhatChanged()
{
    QFETCH(QString, start);
    QFETCH(Ops, ops);
    QFETCH(QStringList, reports);
    TextModel model;
    setUp(model, start);
    QStringList reported;
    // Connected only after setUp(), whose own setText() and caret changes would otherwise be in
    // the list.
    connect(&model, &TextModel::textReplaced, this,
        [&](int position, const QString &removed, const QString &inserted) {
            reported << QStringLiteral("%1 -'%2' +'%3'").arg(position).arg(removed, inserted);
        });
    connect(&model, &TextModel::textReset, this, [&](const QString &previous) {
        reported << QStringLiteral("reset from '%1'").arg(previous);
    });
    // This signal and cursorChanged() are read here without arguments: the slots ask the model, so
    // it must hold its new state before it emits them.
    connect(&model, &TextModel::preeditChanged, this,
        [&] { reported << QStringLiteral("preedit '%1'").arg(model.preedit()); });
    connect(&model, &TextModel::cursorChanged, this,
        [&] { reported << QStringLiteral("caret %1").arg(model.cursorPosition()); });
    for (const Op &op : ops)
        op.apply(model);
    QCOMPARE(reported, reports);
}

// Boundaries at the end of a text of ten million characters: the windows that graphemes are looked
// for in give positions in the whole text, and the run of digits is one word.
void TextModelTest::boundariesAreFoundNearThePosition()
{
    const QString prefix(10'000'000, u'7');
    // Counted from the end, the space is at -5, the "e" at -4, its accent at -3 and the surrogate
    // pair at -2 and -1. The expected positions below follow from this.
    const QString text = prefix + QStringLiteral(" e\u0301\U0001F600");
    const int end = int(text.size());
    QCOMPARE(graphemeBoundary(text, end, false), end - 2);
    QCOMPARE(graphemeBoundary(text, end - 2, false), end - 4);
    QCOMPARE(graphemeBoundary(text, end - 4, true), end - 2);
    QCOMPARE(graphemeBoundary(text, end, true), end);
    // From the same place the grapheme search above goes back to -4, over letter and accent; by
    // code points only the accent is passed.
    QCOMPARE(previousCodePoint(text, end - 2), end - 3);
    QCOMPARE(previousWord(text, end), end - 4);
    QCOMPARE(previousWord(text, end - 4), 0);
    QCOMPARE(nextWord(text, 0), end - 4);
    // The position lies between the two halves of the surrogate pair, and still the whole word is
    // found.
    QCOMPARE(wordAt(text, end - 1), std::make_pair(end - 4, end));
}

void TextModelTest::accessiblePiecesAroundAnOffset_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    // The figure takes 0 to 6, the space is at 6 and the "x" at 7, so the text ends at 8.
    const QString figure = QStringLiteral("5000.0 x");
    QTest::newRow("the word at an offset")
        << figure << 7 << int(QTextBoundaryFinder::Word) << 7 << 8;
    QTest::newRow("a figure is one word")
        << figure << 2 << int(QTextBoundaryFinder::Word) << 0 << 6;
    QTest::newRow("the end of the text is an empty piece")
        << figure << 8 << int(QTextBoundaryFinder::Word) << 8 << 8;
    QTest::newRow("an offset past the end is the end")
        << figure << 20 << int(QTextBoundaryFinder::Grapheme) << 8 << 8;
    // Offset 2 is the accent itself, inside the cluster that runs from 1 to 3.
    QTest::newRow("a character is a whole cluster")
        << QStringLiteral("ae\u0301b") << 2 << int(QTextBoundaryFinder::Grapheme) << 1 << 3;
    // The space after "One." belongs to the first sentence, so the second begins at 5.
    QTest::newRow("a sentence") << QStringLiteral("One. Two.") << 6
                                << int(QTextBoundaryFinder::Sentence) << 5 << 9;
    QTest::newRow("a word far into a long text is looked for near the offset")
        << QString(10'000, u'7') + QStringLiteral(" 42") << 10'002 << int(QTextBoundaryFinder::Word)
        << 10'001 << 10'003;
}

void TextModelTest::accessiblePiecesAroundAnOffset()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, type);
    QFETCH(int, start);
    QFETCH(int, end);
    QCOMPARE(pieceAround(text, offset, QTextBoundaryFinder::BoundaryType(type)),
        std::make_pair(start, end));
}

void TextModelTest::inputMethodSeesTheTextNearTheCaret()
{
    TextModel model;
    model.setText(QString(10'000'000, u'7') + QStringLiteral("42"));
    const auto [start, end] = model.surroundingStretch();
    QCOMPARE(end, model.size());
    QVERIFY(end - start < 10'000);
    // A selection of the whole text: the input method sees the stretch around the caret alone.
    model.selectAll();
    QCOMPARE(model.surroundingStretch(), std::make_pair(model.size() - 1024, model.size()));
    // The caret is at 30, so 1024 characters before it would start below 0 and are cut off there,
    // while the end is at 1054.
    model.setSelection(10, 20);
    QCOMPARE(model.surroundingStretch(), std::make_pair(0, 30 + 1024));
}

QTEST_GUILESS_MAIN(TextModelTest)
void TextModelTest::stepsWhileComposingStartAfterTheCommit_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("committed"); // what the input method commits when asked
    QTest::addColumn<Ops>("ops");
    QTest::addColumn<QString>("after");

    // The caret is at 3 before the commit and at 5 after it, so the step has to end at 6. Stepping
    // first would give 4, between the "k" and the "a".
    QTest::newRow("Right steps over the next character after the commit")
        << "one| two"
        << "ka" << Ops { move(Step::NextCharacter) } << "oneka |two";
    QTest::newRow("Right with the preedit dropped")
        << "one| two"
        << "" << Ops { move(Step::NextCharacter) } << "one |two";
    QTest::newRow("Ctrl+Right goes to the next word after the commit")
        << "one| two six"
        << "ka" << Ops { move(Step::NextWord) } << "oneka |two six";
    QTest::newRow("Shift+Left selects the committed text's last character")
        << "one| two"
        << "ka" << Ops { select(Step::PreviousCharacter) } << "onek|a^ two";
    QTest::newRow("End after the commit") << "one| two"
                                          << "ka" << Ops { move(Step::End) } << "oneka two|";
    // A removal by a step has the preedit committed first too, so "oneka" goes as one word.
    QTest::newRow("Ctrl+Backspace removes the word with the commit")
        << "one| two"
        << "ka" << Ops { remove(Step::PreviousWord) } << "| two";
}

// A caret move while an input method composes asks it to commit first, and then steps from the
// caret it leaves, over the text as it is then: a step taken before the commit would land inside
// what was committed.
void TextModelTest::stepsWhileComposingStartAfterTheCommit()
{
    QFETCH(QString, start);
    QFETCH(QString, committed);
    QFETCH(Ops, ops);
    QFETCH(QString, after);
    TextModel model;
    setUp(model, start);
    model.compose(preediting(QStringLiteral("ka")));
    // The slot calls back into the model while move() or remove() is still running, so these must
    // read the caret and the text only after the signal returns. With an empty `committed` it does
    // nothing, and the preedit is dropped.
    QObject::connect(&model, &TextModel::preeditEnding, &model, [&] {
        if (!committed.isEmpty())
            model.compose(committing(committed));
    });
    for (const Op &op : ops)
        op.apply(model);
    // shown() would add a preedit in braces, so this also checks that composing has ended.
    QCOMPARE(shown(model), after);
}

#include "text_model_test.moc"
