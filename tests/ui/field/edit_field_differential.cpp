// The window's text field against a real QLineEdit under the same random operations: keys with
// every modifier, typing of any script, the mouse, the clipboard and the primary selection, the
// context menu, input methods, the focus and the programmatic API. After every step it compares
// what a user or a screen reader can observe, and prints each kind of difference once, shrunk to
// the shortest sequence that still shows it.
//
// Usage: edit_field_differential [--seed N] [--steps N] [--ops key,type,...]
//        (or EDIT_FIELD_SEED, EDIT_FIELD_STEPS, EDIT_FIELD_OPS)
// Runs on any platform plugin: QT_QPA_PLATFORM=offscreen, or xcb under Xvfb for the primary
// selection.

#include "design_font.h"
#include "edit_field.h"
#include "text_boundaries.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCommandLineParser>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyleHints>
#include <QTest>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

enum class OpType {
    Key,
    Type,
    Press,
    Move,
    Release,
    Click,
    DoubleClick,
    TripleClick,
    MiddleClick,
    SetClipboard,
    MenuAction,
    InputMethod,
    Focus,
    SetText,
    Insert,
    SetSelection,
    SelectAll,
    Deselect,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    SetCursorPosition,
};

const char *const opNames[] = { "key", "type", "press", "move", "release", "click", "double-click",
    "triple-click", "middle-click", "set-clipboard", "menu", "input-method", "focus", "setText",
    "insert", "setSelection", "selectAll", "deselect", "undo", "redo", "cut", "copy", "paste",
    "setCursorPosition" };

enum class ImKind { Commit, Preedit, CommitReplacing, Nothing, SelectionAttribute, DeleteOnly };
const char *const imNames[] = { "commit", "preedit", "commit-replacing", "nothing",
    "selection-attribute", "delete-only" };

enum class FocusKind { Tab, Backtab, Other, Shortcut, ActiveWindow, Popup, ClickOther, Leave };
const char *const focusNames[] = { "Tab from the button", "Backtab from the button",
    "setFocus(Other)", "setFocus(Shortcut)", "setFocus(ActiveWindow)", "setFocus(Popup)",
    "click on the button", "focus to the button" };

struct Op
{
    OpType type = OpType::Key;
    int key = 0; // key, or the input-method or focus kind
    Qt::KeyboardModifiers modifiers;
    QPoint point; // in the field's coordinates
    int a = 0;
    int b = 0;
    QString text;
    QString preedit;
};

QString visible(const QString &text)
{
    QString shown;
    for (const QChar c : text)
        shown += c.isPrint() && c != u'\\' ? QString(c)
                                         : QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QChar(u'0'));
    return u'"' + shown + u'"';
}

QString modifierNames(Qt::KeyboardModifiers modifiers)
{
    QString names;
    if (modifiers & Qt::ControlModifier)
        names += QStringLiteral("Ctrl+");
    if (modifiers & Qt::AltModifier)
        names += QStringLiteral("Alt+");
    if (modifiers & Qt::MetaModifier)
        names += QStringLiteral("Meta+");
    if (modifiers & Qt::ShiftModifier)
        names += QStringLiteral("Shift+");
    return names;
}

QString describe(const Op &op)
{
    const QString name = QString::fromLatin1(opNames[int(op.type)]);
    const QString at = QStringLiteral(" at (%1,%2)").arg(op.point.x()).arg(op.point.y());
    switch (op.type) {
    case OpType::Key:
        return name + u' ' + modifierNames(op.modifiers) + QKeySequence(op.key).toString();
    case OpType::Type:
    case OpType::SetText:
    case OpType::Insert:
        return name + u' ' + visible(op.text);
    case OpType::SetClipboard:
        return name + (op.a ? QStringLiteral(" (selection) ") : QStringLiteral(" ")) + visible(op.text);
    case OpType::Press:
    case OpType::Click:
        return name + u' ' + modifierNames(op.modifiers) + at;
    case OpType::Move:
    case OpType::Release:
    case OpType::DoubleClick:
    case OpType::TripleClick:
    case OpType::MiddleClick:
        return name + at;
    case OpType::MenuAction:
        return name + u' ' + op.text;
    case OpType::InputMethod: {
        const QString kind = name + u' ' + QString::fromLatin1(imNames[op.key]);
        switch (ImKind(op.key)) {
        case ImKind::Commit:
            return kind + u' ' + visible(op.text);
        case ImKind::Preedit:
            return kind + u' ' + visible(op.preedit.isEmpty() ? QStringLiteral("ka") : op.preedit);
        case ImKind::CommitReplacing:
            return kind + QStringLiteral(" %1 over (%2, %3)").arg(visible(op.text)).arg(-op.b).arg(op.b + 1);
        case ImKind::SelectionAttribute:
            return kind + QStringLiteral(" (%1, %2)").arg(op.a).arg(op.b);
        case ImKind::DeleteOnly:
            return kind + QStringLiteral(" (%1, %2)").arg(-op.b).arg(op.b);
        case ImKind::Nothing:
            return kind;
        }
        return kind;
    }
    case OpType::Focus:
        return name + u' ' + QString::fromLatin1(focusNames[op.key]);
    case OpType::SetSelection:
        return QStringLiteral("%1(%2, %3)").arg(name).arg(op.a).arg(op.b);
    case OpType::SetCursorPosition:
        return QStringLiteral("%1(%2)").arg(name).arg(op.a);
    default:
        return name;
    }
}

// Pieces of text the random operations are made of: figures, words, marks that combine with the
// letter before them, emoji of one and of several code points, right-to-left words and controls.
const QString pieces[] = {
    QStringLiteral("5851.562"),
    QStringLiteral("one two"),
    QStringLiteral("three-four, five"),
    QStringLiteral("x"),
    QStringLiteral(" "),
    QStringLiteral("e\u0301"),
    QStringLiteral("\u0301"),
    QStringLiteral("\U0001F44D"),
    QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"),
    QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"),
    QStringLiteral("\u0645\u0631\u062D\u0628\u0627"),
    QStringLiteral("\u200F"),
    QStringLiteral("\t"),
    QStringLiteral("\u0001"),
    QStringLiteral("\n"),
};

const int keys[] = { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home,
    Qt::Key_End, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Insert, Qt::Key_PageUp,
    Qt::Key_PageDown, Qt::Key_Return, Qt::Key_Escape, Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X,
    Qt::Key_Z, Qt::Key_Y, Qt::Key_K, Qt::Key_U, Qt::Key_W, Qt::Key_E, Qt::Key_B, Qt::Key_F,
    Qt::Key_D, Qt::Key_H, Qt::Key_Copy, Qt::Key_Paste, Qt::Key_Cut, Qt::Key_Undo, Qt::Key_Redo };

const char *const menuActions[] = { "Undo", "Redo", "Cut", "Copy", "Paste", "Delete",
    "Select All" };

constexpr QSize fieldSize(200, 24);

QString keyText(int key, Qt::KeyboardModifiers modifiers)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        if (modifiers & Qt::ControlModifier)
            return QString(QChar(key - Qt::Key_A + 1));
        const QChar letter(key);
        return modifiers & Qt::ShiftModifier ? QString(letter) : QString(letter.toLower());
    }
    switch (key) {
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Delete:
        return QStringLiteral("\x7f");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    default:
        return QString();
    }
}

class Generator
{
public:
    Generator(quint64 seed, std::vector<OpType> types) : random_(seed), types_(std::move(types)) { }

    Op next()
    {
        Op op;
        op.type = types_[bounded(qsizetype(types_.size()))];
        op.modifiers = modifiers();
        op.text = someText();
        op.point = QPoint(bounded(-10, fieldSize.width() + 10), fieldSize.height() / 2);
        op.a = bounded(-2, 24);
        op.b = bounded(-6, 12);
        switch (op.type) {
        case OpType::Key:
            op.key = keys[bounded(std::size(keys))];
            break;
        case OpType::Type:
            op.text = pieces[bounded(std::size(pieces))];
            break;
        case OpType::Move:
        case OpType::Release:
            // Above, inside or below the field: a drag that leaves it selects to an end.
            op.point.setY(std::array { -20, fieldSize.height() / 2, fieldSize.height() + 20 }[bounded(3)]);
            break;
        case OpType::Press:
        case OpType::Click:
            op.modifiers &= Qt::ShiftModifier;
            break;
        case OpType::SetClipboard:
            op.a = bounded(2);
            break;
        case OpType::MenuAction:
            op.text = QString::fromLatin1(menuActions[bounded(std::size(menuActions))]);
            break;
        case OpType::InputMethod:
            op.key = bounded(int(std::size(imNames)));
            op.preedit = bounded(2) ? pieces[bounded(std::size(pieces))] : QString();
            op.b = bounded(0, 6);
            break;
        case OpType::Focus:
            op.key = bounded(int(std::size(focusNames)));
            break;
        default:
            break;
        }
        return op;
    }

private:
    int bounded(qsizetype high) { return int(random_.bounded(int(high))); }
    int bounded(int low, int high) { return int(random_.bounded(low, high)); }
    Qt::KeyboardModifiers modifiers()
    {
        const int bits = bounded(16);
        Qt::KeyboardModifiers result;
        result.setFlag(Qt::ShiftModifier, bits & 1);
        result.setFlag(Qt::ControlModifier, bits & 2);
        result.setFlag(Qt::AltModifier, bits & 4);
        result.setFlag(Qt::MetaModifier, bits & 8);
        return result;
    }
    QString someText()
    {
        QString text;
        for (int count = bounded(4); count > 0; --count)
            text += pieces[bounded(std::size(pieces))];
        return text;
    }

    QRandomGenerator random_;
    std::vector<OpType> types_;
};

// What a user or a screen reader can observe, by name, in a fixed order.
using Observed = std::vector<std::pair<const char *, QString>>;

// Differences that are ours on purpose, one name each. For each, the QLineEdit is made to do what
// the field is meant to do, after the operation that shows it, so that later steps still compare
// like with like: the code that does so calls follow() with the name of the difference it
// follows, and intended[] below says, under the same name and in the same order (checked by the
// compiler), what the difference is, why it is ours, and where it is followed.
enum class Bend {
    SelectAllOnFocus,
    SelectionHiddenWithoutFocus,
    CtrlHomeAndEnd,
    CtrlEraseRemovesTheSelection,
    BackspaceAtTheStart,
    PreeditAtTheCaret,
    CaretKeyEndsTheComposition,
    ClickAfterThePreedit,
    DragFromThePreedit,
    NoLengthLimit,
    ReplacementPastTheEnd,
    NumberDoubleClick,
    RedoCaret,
    Count
};

struct Intended
{
    Bend bend;
    const char *what;
    const char *why;
    const char *followedIn; // the code that makes the QLineEdit follow the field
};
constexpr Intended intended[] = {
    { Bend::SelectAllOnFocus,
        "the whole text is selected when the focus comes other than by a mouse click, with the "
        "window or back from a popup",
        "a figure is replaced by typing over it, whichever way the user entered the field",
        "apply(), after a focus-in" },
    { Bend::SelectionHiddenWithoutFocus, "the selection is hidden while the field has no focus",
        "only the field being edited shows a selection; this shows in painting only, which this "
        "test does not compare",
        "nowhere: painting is not compared" },
    { Bend::CtrlHomeAndEnd,
        "Ctrl+Home and Ctrl+End, with Shift or without, go to or select to the start or the end "
        "(QLineEdit takes them from the window's shortcuts, then does nothing with them)",
        "keys every other text field obeys; taken from the window and ignored, they do nothing "
        "anywhere",
        "doAsIntended()" },
    { Bend::CtrlEraseRemovesTheSelection,
        "Ctrl+Backspace and Ctrl+Delete remove the selection where there is one (Qt 6.4's "
        "QLineEdit extends it by a word from the caret and removes that)",
        "every other key that removes text removes the selection, and later Qt versions do the "
        "same",
        "doAsIntended()" },
    { Bend::BackspaceAtTheStart,
        "Backspace with Ctrl and Alt, Meta or Shift removes nothing at the start of the text "
        "(QLineEdit removes the character after the caret)",
        "Backspace never removes what lies after the caret", "doAsIntended()" },
    { Bend::PreeditAtTheCaret,
        "a preedit stays at the caret as the text is edited there, and goes when the whole text is "
        "set anew (QLineEdit leaves it where it was, draws its caret at the new place plus the "
        "preedit's caret, and hit-tests clicks against the old place until the input method sends "
        "again)",
        "the input method composes at the caret; a preedit left behind shows away from it, and "
        "clicks land on text that is not there; the QLineEdit here is sent its preedit again, or "
        "none after setText",
        "apply(), once the operation is done" },
    { Bend::CaretKeyEndsTheComposition,
        "a key that moves the caret while the input method composes ends the composition first, "
        "then steps through the text (QLineEdit steps through its line, which holds the preedit, "
        "so that Right or Ctrl+Right from the caret can land inside a character or past the "
        "text's end)",
        "the caret steps over the text's own characters; the QLineEdit here, its preedit gone, "
        "takes the step again from where it was",
        "apply(), once the operation is done" },
    { Bend::ClickAfterThePreedit,
        "a click or a middle click after the preedit puts the caret on the character clicked "
        "(QLineEdit puts it, and pastes, as many characters further on as the preedit holds)",
        "the caret goes where the user clicked", "apply(), before and after the click" },
    { Bend::DragFromThePreedit,
        "a drag from the preedit ends the composition and selects from where the preedit stood "
        "(QLineEdit takes places in its line, which holds the preedit, for places in the text, so "
        "its selection starts beyond the press, or not at all past the text's end)",
        "what is selected is the text the pointer went over", "apply(), with dragOverPreedit()" },
    { Bend::NoLengthLimit, "no length limit (QLineEdit's maxLength is 32767)",
        "a field holds whatever is pasted into it; the QLineEdit here is given the largest limit",
        "makeField()" },
    { Bend::ReplacementPastTheEnd,
        "an input method's replacement whose stretch runs past the end of the text leaves nothing "
        "selected (QLineEdit removes nothing, but keeps the stretch as a selection, even beyond "
        "the text, which later typing, a paste or undo acts on)",
        "typing would then remove text the user never selected", "sendInputMethod()" },
    { Bend::NumberDoubleClick,
        "a double click on a number selects it whole, its decimal separator included, \"9876.25\" "
        "rather than \"9876\" or \"25\" (QLineEdit's word stops at the full stop or comma)",
        "a calculator's user double-clicks a figure to copy it, as Windows' and GTK's fields "
        "select it; other text keeps QLineEdit's words",
        "apply(), through selectNumberAroundWord()" },
    { Bend::RedoCaret,
        "redo leaves the caret after what it gives back, with nothing selected (QLineEdit puts "
        "back the caret and selection of when the next step began, recorded one character late, "
        "even past the end of the text)",
        "the user sees the change redone, as other editors show it, and a caret past the text "
        "is no place",
        "apply(), through followRedo()" },
};

constexpr bool oneEntryPerBendInItsOrder()
{
    for (std::size_t i = 0; i < std::size(intended); ++i) {
        if (intended[i].bend != Bend(i))
            return false;
    }
    return std::size(intended) == std::size_t(Bend::Count);
}
static_assert(oneEntryPerBendInItsOrder(), "intended[] holds one entry per Bend, in its order");

// How often each difference was followed in this run, shown at the end: one never followed
// is one the random runs did not reach.
std::array<int, std::size_t(Bend::Count)> timesFollowed {};
void follow(Bend bend)
{
    ++timesFollowed[std::size_t(bend)];
}

bool selectsAllOnFocusIn(Qt::FocusReason reason)
{
    return reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason
        && reason != Qt::PopupFocusReason;
}

// Records the focus-in reasons a widget receives during one operation.
class FocusWatch : public QObject
{
public:
    std::vector<Qt::FocusReason> reasons;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            reasons.push_back(static_cast<QFocusEvent *>(event)->reason());
        return false;
    }
};

QString menuState(QMenu *menu)
{
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        QString text = action->text().section(u'\t', 0, 0);
        text.remove(u'&');
        entries << text + (action->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
    }
    return entries.join(QStringLiteral(", "));
}

bool hasRightToLeft(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
    });
}

// One field in a window of its own, with a button to take the focus away.
template<typename Field> class Bench
{
public:
    Bench()
    {
        window_.resize(320, 160);
        window_.setFont(designFont(8));
        button_ = new QPushButton(QStringLiteral("Other"), &window_);
        button_->setGeometry(40, 120, 80, 24);
        window_.show();
        window_.activateWindow();
        if (!QTest::qWaitForWindowActive(&window_))
            qWarning("the test window did not become active");
        reset();
    }

    // The field under test, set up as each run finds it.
    void makeField()
    {
        field_ = new Field(&window_);
        field_->setGeometry(QRect(QPoint(40, 60), fieldSize));
        if constexpr (std::is_same_v<Field, QLineEdit>) {
            follow(Bend::NoLengthLimit);
            field_->setMaxLength(std::numeric_limits<int>::max());
        }
        field_->installEventFilter(&watch_);
        field_->show();
    }

    // A new, empty field without the focus, so that nothing a run leaves behind (a triple-click
    // timer still running, a preedit, undo history) reaches the next; one window serves every
    // run, as a new window costs a round trip to the X server.
    void reset()
    {
        // Always released: QTest keeps one button state for both benches, and a double click leaves
        // the button down in it, so a run would otherwise start with the button the other left.
        QTest::mouseRelease(&window_, Qt::LeftButton, {}, QPoint(1, 1));
        pressed_ = false;
        delete field_;
        makeField();
        pressPoint_ = QPoint();
        edited_.clear();
        // Of the two windows only one can be active on a real display: the one under test.
        window_.activateWindow();
        if (!QTest::qWaitForWindowActive(&window_))
            qWarning("the test window did not become active");
        preedit_.clear();
        QInputMethodEvent end;
        QApplication::sendEvent(field_, &end);
        button_->setFocus(Qt::OtherFocusReason);
        QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
        if (QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setText(QStringLiteral("prime"), QClipboard::Selection);
    }
    Observed apply(const Op &op)
    {
        watch_.reasons.clear();
        QString menu;
        bool done = false;
        if constexpr (std::is_same_v<Field, QLineEdit>)
            done = op.type == OpType::Key && doAsIntended(op);
        // The QLineEdit before the operation, for a step, a click or a drag to be taken again;
        // scrolled as perform() scrolls it for the mouse.
        if (op.type >= OpType::Press && op.type <= OpType::MiddleClick)
            field_->repaint();
        const std::optional<std::pair<int, int>> dragged = dragOverPreedit(op);
        const bool pressing = op.type == OpType::Press || op.type == OpType::Click;
        const bool composed = composes();
        const int placeClicked = placeAt(op.point.x());
        const QString text = field_->text();
        const int cursor = field_->cursorPosition();
        const int selectionStart = field_->selectionStart();
        const int selected = int(field_->selectedText().size());
        const int preeditSize = int(preedit_.size());
        const bool redoing = !done && field_->isRedoAvailable() && redoes(op);
        Op performed = op;
        if constexpr (std::is_same_v<Field, QLineEdit>) {
            // A middle click after the preedit pastes at the character clicked: the caret goes
            // there first, which ends the composition as the press would, and the click comes
            // where that character now is.
            if (op.type == OpType::MiddleClick && composed && placeClicked > cursor + preeditSize) {
                follow(Bend::ClickAfterThePreedit);
                field_->setCursorPosition(placeClicked - preeditSize);
                field_->repaint();
                performed.point.setX(
                    field_->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x());
            }
        }
        if (!done)
            perform(performed, &menu);
        if constexpr (std::is_same_v<Field, QLineEdit>) {
            if (std::any_of(watch_.reasons.begin(), watch_.reasons.end(), selectsAllOnFocusIn)) {
                follow(Bend::SelectAllOnFocus);
                field_->selectAll();
            }
            if (redoing)
                followRedo(text);
            if (dragged) {
                follow(Bend::DragFromThePreedit);
                field_->setSelection(dragged->first, dragged->second - dragged->first);
            }
            if (op.type == OpType::DoubleClick && field_->hasSelectedText())
                selectNumberAroundWord();
            // A key that moved the caret ended the composition: the step again, from where it
            // was, without the preedit.
            if (!done && op.type == OpType::Key && composed && !composes() && field_->text() == text) {
                follow(Bend::CaretKeyEndsTheComposition);
                if (selected == 0)
                    field_->setCursorPosition(cursor);
                else if (cursor == selectionStart)
                    field_->setSelection(selectionStart + selected, -selected);
                else
                    field_->setSelection(selectionStart, selected);
                perform(op, &menu);
            }
            // A click after the preedit ended the composition: the caret on the character
            // clicked, the preedit's characters not counted.
            // A press that selected the whole text, as one soon after a double click does, placed
            // nothing: a Shift press keeps the anchor it had, and a plain one selects nothing.
            const bool shifted = op.modifiers & Qt::ShiftModifier;
            const int anchor = selected == 0 ? cursor
                : cursor == selectionStart   ? selectionStart + selected
                                             : selectionStart;
            const int anchorNow = !field_->hasSelectedText() ? field_->cursorPosition()
                : field_->cursorPosition() == field_->selectionStart()
                ? field_->selectionStart() + int(field_->selectedText().size())
                : field_->selectionStart();
            if (pressing && composed && !composes() && placeClicked > cursor + preeditSize
                && field_->cursorPosition() == placeClicked
                && (shifted ? anchorNow == anchor : !field_->hasSelectedText())) {
                follow(Bend::ClickAfterThePreedit);
                const int target = placeClicked - preeditSize;
                if (shifted) {
                    field_->setSelection(anchor, target - anchor);
                } else {
                    field_->setCursorPosition(target);
                }
                QClipboard *clipboard = QGuiApplication::clipboard();
                if (op.type == OpType::Click && clipboard->supportsSelection()
                    && field_->hasSelectedText())
                    clipboard->setText(field_->selectedText(), QClipboard::Selection);
            }
            // The preedit moves to the caret, or goes with a text set anew.
            if (op.type != OpType::InputMethod && composes()) {
                follow(Bend::PreeditAtTheCaret);
                if (op.type == OpType::SetText)
                    preedit_.clear();
                sendPreedit(preedit_);
            }
        }
        if constexpr (std::is_same_v<Field, QLineEdit>) {
            if (field_->text() != text && !redoing && !field_->isRedoAvailable())
                edited_.emplace_back(field_->text(), field_->cursorPosition());
        }
        // QLineEdit scrolls its text only when it paints, and reports its caret where it was
        // last painted; a text that outgrows it from a right-aligned view takes two paints to
        // settle (the caret's next blink makes the second). Painted until settled, it reports
        // where a user sees the caret.
        if (hasRightToLeft(field_->text())) {
            for (int paint = 0; paint < 3; ++paint)
                field_->repaint();
        }
        return observe(menu);
    }

private:
    // The keys whose intended differences the QLineEdit is made to follow; true when done.
    bool doAsIntended(const Op &op)
    {
        QLineEdit &line = *field_;
        const bool control = op.modifiers & Qt::ControlModifier;
        const bool shift = op.modifiers & Qt::ShiftModifier;
        const Qt::KeyboardModifiers others
            = op.modifiers & ~(Qt::ControlModifier | Qt::ShiftModifier);
        if (control && others == Qt::NoModifier
            && (op.key == Qt::Key_Home || op.key == Qt::Key_End)) {
            // The same keys without Ctrl, sent as keys, so that the line edit scrolls as after
            // any key.
            follow(Bend::CtrlHomeAndEnd);
            QKeyEvent press(QEvent::KeyPress, op.key, op.modifiers & Qt::ShiftModifier);
            QApplication::sendEvent(&line, &press);
        } else if (control && op.key == Qt::Key_Delete && others == Qt::NoModifier && !shift
            && line.hasSelectedText()) {
            follow(Bend::CtrlEraseRemovesTheSelection);
            line.del();
        } else if (control && op.key == Qt::Key_Backspace && line.hasSelectedText()) {
            follow(Bend::CtrlEraseRemovesTheSelection);
            line.del();
        } else if (control && op.key == Qt::Key_Backspace && line.cursorPosition() == 0
            && (others != Qt::NoModifier || shift)) {
            follow(Bend::BackspaceAtTheStart);
            // Nothing before the caret to remove; the word step that finds nothing still ends
            // the composition.
            if (composes()) {
                preedit_.clear();
                sendPreedit(preedit_);
            }
        } else {
            return false;
        }
        if (QGuiApplication::clipboard()->supportsSelection() && line.hasSelectedText())
            QGuiApplication::clipboard()->setText(line.selectedText(), QClipboard::Selection);
        return true;
    }

    bool redoes(const Op &op) const
    {
        if (op.type == OpType::Key) {
            QKeyEvent press(QEvent::KeyPress, op.key, op.modifiers, keyText(op.key, op.modifiers));
            return press.matches(QKeySequence::Redo);
        }
        return op.type == OpType::Redo
            || (op.type == OpType::MenuAction && op.text == QLatin1String("Redo"));
    }

    // After a QLineEdit's redo, the caret to where the field leaves it: after what the step
    // gave back, nothing selected. With nothing more to redo, the QLineEdit's caret is there
    // already, though it may select one character on from before the text's start. Else its redo
    // may have put back the caret of when the next step began, a character late; undoing and
    // redoing the step once more, which leaves its history as it was, tells where the step was.
    // The number that holds the word a double click selected, selected whole; the release that
    // follows offers it as the primary selection.
    void selectNumberAroundWord()
    {
        const int start = field_->selectionStart();
        const int end = start + int(field_->selectedText().size());
        const std::optional<std::pair<int, int>> number = numberAround(field_->text(), start, end);
        if (!number || *number == std::pair { start, end })
            return;
        follow(Bend::NumberDoubleClick);
        field_->setSelection(number->first, number->second - number->first);
    }

    void followRedo(const QString &before)
    {
        follow(Bend::RedoCaret);
        QLineEdit &line = *field_;
        const int caret = line.cursorPosition();
        // Where the step was is not always certain: there only the selection is dropped.
        const int end = line.isRedoAvailable() ? redoneEnd(before).value_or(caret) : caret;
        if (end == caret && !line.hasSelectedText()) {
            // A selection put back in a text it emptied is not reported, yet the next typing
            // removes that much of what it typed: dropped too.
            if (line.text().isEmpty())
                line.deselect();
            return;
        }
        QClipboard *clipboard = QGuiApplication::clipboard();
        const QString primary = clipboard->text(QClipboard::Selection);
        // Placing the caret ends a composition, which the field's redo keeps: sent again.
        const bool composing = composes();
        line.setCursorPosition(end);
        if (composing)
            sendPreedit(preedit_);
        // A key that redid copied the selection it put back; the field selects nothing.
        if (clipboard->supportsSelection() && clipboard->text(QClipboard::Selection) != primary)
            clipboard->setText(primary, QClipboard::Selection);
    }

    // Where the step a QLineEdit just redid, changing `before` into its text, ends: after what it
    // typed, in place of the selection it removed, or where it removed text. None where the texts
    // do not show that for certain.
    std::optional<int> redoneEnd(const QString &before)
    {
        QLineEdit &line = *field_;
        const QString after = line.text();
        const int caret = line.cursorPosition();
        line.undo();
        // Undo leaves the caret where typing began, after what Backspace removed, where Delete
        // removed, or gives back the selection that the step removed.
        const int undone = line.cursorPosition();
        const bool selected = line.hasSelectedText() && line.selectionStart() >= 0;
        const int selectionStart = selected ? line.selectionStart() : undone;
        const int selectionEnd = selectionStart + (selected ? int(line.selectedText().size()) : 0);
        const bool undoneToBefore = line.text() == before;
        line.redo();
        if (!undoneToBefore || line.text() != after || line.cursorPosition() != caret) {
            qWarning("QLineEdit's undo and redo of one step did not match");
            return std::nullopt;
        }
        const int grown = int(after.size() - before.size());
        // `before` with [start, stop) replaced by what `after` has there, ending at `end`.
        const auto replaced = [&](int start, int stop, int end) {
            return start >= 0 && stop <= before.size() && end >= start
                && after.left(start) == before.left(start) && after.mid(end) == before.mid(stop);
        };
        // More than the selection it removed, if any, is left: the step ends with typing. Typed
        // by edits joined in one step, an input method's among them, that need not follow one
        // another in the text; the last left the caret where the step ends, and the step, being
        // redone, was the last to leave this text.
        if (grown > selectionStart - selectionEnd) {
            const auto last = std::find_if(edited_.rbegin(), edited_.rend(),
                [&](const std::pair<QString, int> &edit) { return edit.first == after; });
            if (last != edited_.rend())
                return last->second;
        }
        if (selected || grown > 0) {
            const int end = selectionEnd + grown;
            return replaced(selectionStart, selectionEnd, end) ? std::optional(end) : std::nullopt;
        }
        const bool backspaced = replaced(undone + grown, undone, undone + grown);
        const bool deleted = replaced(undone, undone - grown, undone);
        if (backspaced == deleted)
            return std::nullopt;
        return backspaced ? undone + grown : undone;
    }

    void release(const QPoint &point) { QTest::mouseRelease(field_, Qt::LeftButton, {}, point); }

    void perform(const Op &op, QString *menu)
    {
        Field &field = *field_;
        QClipboard *clipboard = QGuiApplication::clipboard();
        // A user clicks on what the field shows: painted first, as a display would have painted
        // it, since a QLineEdit scrolls its text only while painting.
        if (op.type >= OpType::Press && op.type <= OpType::MiddleClick)
            field.repaint();
        switch (op.type) {
        case OpType::Key: {
            // Sent as the platform sends them, with the text a keyboard gives alongside.
            const QString text = keyText(op.key, op.modifiers);
            QKeyEvent press(QEvent::KeyPress, op.key, op.modifiers, text);
            QApplication::sendEvent(&field, &press);
            QKeyEvent release(QEvent::KeyRelease, op.key, op.modifiers, text);
            QApplication::sendEvent(&field, &release);
            break;
        }
        case OpType::Type: {
            // One key event for each code point, as a keyboard sends a combining mark apart.
            const QList<uint> codes = op.text.toUcs4();
            for (const uint code : codes) {
                const QString text = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
                QKeyEvent press(QEvent::KeyPress, 0, op.modifiers & Qt::ShiftModifier, text);
                QApplication::sendEvent(&field, &press);
                QKeyEvent release(QEvent::KeyRelease, 0, op.modifiers & Qt::ShiftModifier, text);
                QApplication::sendEvent(&field, &release);
            }
            break;
        }
        case OpType::Press:
            pressPoint_ = op.point;
            if (pressed_)
                release(op.point);
            QTest::mousePress(&field, Qt::LeftButton, op.modifiers, op.point);
            pressed_ = true;
            break;
        case OpType::Move:
            // With no button down QTest would move the real pointer, which the window system
            // hands to whichever window lies under it; a hover goes to this field alone.
            if (QTestPrivate::qtestMouseButtons == Qt::NoButton) {
                QMouseEvent hover(QEvent::MouseMove, op.point, field.mapToGlobal(op.point),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(&field, &hover);
            } else {
                QTest::mouseMove(&field, op.point);
            }
            break;
        case OpType::Release:
            if (pressed_)
                release(op.point);
            pressed_ = false;
            break;
        case OpType::Click:
        case OpType::DoubleClick:
        case OpType::TripleClick:
        case OpType::MiddleClick:
            if (pressed_)
                release(op.point);
            pressed_ = false;
            // QTest's double click reaches a widget as a double click alone, without a press.
            if (op.type != OpType::DoubleClick)
                pressPoint_ = op.point;
            if (op.type == OpType::MiddleClick)
                QTest::mouseClick(&field, Qt::MiddleButton, {}, op.point);
            else if (op.type == OpType::Click) {
                QTest::mousePress(&field, Qt::LeftButton, op.modifiers, op.point);
                release(op.point);
            }
            else
                QTest::mouseDClick(&field, Qt::LeftButton, {}, op.point);
            if (op.type == OpType::TripleClick) {
                // The third press comes within the double-click interval, as a user's does.
                QTest::mousePress(&field, Qt::LeftButton, {}, op.point, 1);
                QTest::mouseRelease(&field, Qt::LeftButton, {}, op.point, 1);
            }
            break;
        case OpType::SetClipboard:
            if (op.a == 0 || clipboard->supportsSelection())
                clipboard->setText(op.text, op.a ? QClipboard::Selection : QClipboard::Clipboard);
            break;
        case OpType::MenuAction: {
            std::unique_ptr<QMenu> contextMenu(field.createStandardContextMenu());
            *menu = menuState(contextMenu.get());
            for (QAction *action : contextMenu->actions()) {
                if (action->text().section(u'\t', 0, 0).remove(u'&') == op.text)
                    action->trigger();
            }
            break;
        }
        case OpType::InputMethod:
            sendInputMethod(op);
            break;
        case OpType::Focus:
            focus(FocusKind(op.key));
            break;
        case OpType::SetText:
            field.setText(op.text);
            break;
        case OpType::Insert:
            field.insert(op.text);
            break;
        case OpType::SetSelection:
            field.setSelection(op.a, op.b);
            break;
        case OpType::SelectAll:
            field.selectAll();
            break;
        case OpType::Deselect:
            field.deselect();
            break;
        case OpType::Undo:
            field.undo();
            break;
        case OpType::Redo:
            field.redo();
            break;
        case OpType::Cut:
            field.cut();
            break;
        case OpType::Copy:
            field.copy();
            break;
        case OpType::Paste:
            field.paste();
            break;
        case OpType::SetCursorPosition:
            field.setCursorPosition(op.a);
            break;
        }
    }

    // As an input method sends them: a commit, a pre-edit with its caret and format, a commit
    // that replaces text around the caret, an empty event ending a composition, a selection set
    // through a Selection attribute, and a deletion without a commit.
    // Where a drag over the QLineEdit's preedit selects from and to, in its text, when `op` is
    // one; none for any other.
    std::optional<std::pair<int, int>> dragOverPreedit(const Op &op) const
    {
        if constexpr (std::is_same_v<Field, QLineEdit>) {
            const int threshold = QGuiApplication::styleHints()->mouseQuickSelectionThreshold();
            if (op.type != OpType::Move || !(QTestPrivate::qtestMouseButtons & Qt::LeftButton)
                || !composes()
                || (threshold > 0 && std::abs(op.point.y() - pressPoint_.y()) > threshold))
                return std::nullopt;
            const int from = placeAt(pressPoint_.x());
            const int to = placeAt(op.point.x());
            if (from == to)
                return std::nullopt;
            // A place on the preedit is where it stood, one after it moves back by its size.
            const int caret = field_->cursorPosition();
            const int size = int(preedit_.size());
            const auto inText
                = [&](int place) { return place <= caret ? place : std::max(caret, place - size); };
            return std::pair(inText(from), inText(to));
        }
        return std::nullopt;
    }

    // The place in the QLineEdit's line, which holds the preedit, at `x`.
    int placeAt(qreal x) const
    {
        if constexpr (std::is_same_v<Field, QLineEdit>)
            return field_->inputMethodQuery(Qt::ImCursorPosition, QPointF(x, 1)).toInt();
        return 0;
    }

    // Whether the QLineEdit shows a preedit: its line, which holds the preedit, is then longer
    // than its text. Asked where a point falls, it answers with a place in that line.
    bool composes() const { return std::max(placeAt(-1e6), placeAt(1e6)) > field_->text().size(); }

    // A preedit with its caret at its end, as the input-method operation sends it; none ends the
    // composition.
    void sendPreedit(const QString &preedit)
    {
        QList<QInputMethodEvent::Attribute> attributes;
        if (!preedit.isEmpty()) {
            const int size = int(preedit.size());
            attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, size, 1)
                       << QInputMethodEvent::Attribute(
                              QInputMethodEvent::TextFormat, 0, size, QTextCharFormat());
        }
        QInputMethodEvent event(preedit, attributes);
        QApplication::sendEvent(field_, &event);
    }

    void sendInputMethod(const Op &op)
    {
        QList<QInputMethodEvent::Attribute> attributes;
        QString preedit = op.preedit;
        switch (ImKind(op.key)) {
        case ImKind::Preedit:
            if (preedit.isEmpty())
                preedit = QStringLiteral("ka");
            attributes << QInputMethodEvent::Attribute(
                QInputMethodEvent::Cursor, int(preedit.size()), 1)
                       << QInputMethodEvent::Attribute(
                              QInputMethodEvent::TextFormat, 0, int(preedit.size()), QTextCharFormat());
            break;
        case ImKind::SelectionAttribute:
            preedit.clear();
            attributes << QInputMethodEvent::Attribute(
                QInputMethodEvent::Selection, op.a, op.b, QVariant());
            break;
        default:
            preedit.clear();
            break;
        }
        QInputMethodEvent event(preedit, attributes);
        int start = 0;
        int length = 0;
        switch (ImKind(op.key)) {
        case ImKind::Commit:
            event.setCommitString(op.text);
            break;
        case ImKind::CommitReplacing:
            start = -op.b;
            length = op.b + 1;
            event.setCommitString(op.text, start, length);
            break;
        case ImKind::DeleteOnly:
            start = -op.b;
            length = op.b;
            event.setCommitString(QString(), start, length);
            break;
        default:
            break;
        }
        bool pastTheEnd = false;
        if constexpr (std::is_same_v<Field, QLineEdit>) {
            // Where QLineEdit puts the stretch: from the caret, once the selection is removed.
            const QLineEdit &line = *field_;
            const int selected = int(line.selectedText().size());
            const int caret = selected ? line.selectionStart() : line.cursorPosition();
            pastTheEnd = length > 0
                && std::max(0, caret + start) + length > int(line.text().size()) - selected;
            // A commit goes in without the stretch, which would otherwise stay in its undo
            // history as a selection that undo and redo put back.
            if (pastTheEnd && !event.commitString().isEmpty())
                event.setCommitString(event.commitString(), start, 0);
        }
        QApplication::sendEvent(field_, &event);
        // A deletion leaves the stretch selected, the caret where the field has it.
        if (pastTheEnd) {
            follow(Bend::ReplacementPastTheEnd);
            field_->deselect();
        }
        preedit_ = preedit;
    }

    void focus(FocusKind kind)
    {
        switch (kind) {
        case FocusKind::Tab:
            button_->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(button_, Qt::Key_Tab);
            break;
        case FocusKind::Backtab:
            button_->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(button_, Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case FocusKind::Other:
            field_->setFocus(Qt::OtherFocusReason);
            break;
        case FocusKind::Shortcut:
            field_->setFocus(Qt::ShortcutFocusReason);
            break;
        case FocusKind::ActiveWindow:
            field_->setFocus(Qt::ActiveWindowFocusReason);
            break;
        case FocusKind::Popup:
            field_->setFocus(Qt::PopupFocusReason);
            break;
        case FocusKind::ClickOther:
            QTest::mouseClick(button_, Qt::LeftButton);
            break;
        case FocusKind::Leave:
            button_->setFocus(Qt::OtherFocusReason);
            break;
        }
    }

    Observed observe(const QString &menu) const
    {
        const Field &field = *field_;
        QClipboard *clipboard = QGuiApplication::clipboard();
        const auto query = [&](Qt::InputMethodQuery which) {
            return field.inputMethodQuery(which).toString();
        };
        Observed observed {
            { "text", visible(field.text()) },
            { "caret", QString::number(field.cursorPosition()) },
            { "selection",
                QStringLiteral("%1+%2").arg(field.selectionStart()).arg(field.selectedText().size()) },
            { "undo available", QString::number(field.isUndoAvailable()) },
            { "redo available", QString::number(field.isRedoAvailable()) },
            { "clipboard", visible(clipboard->text()) },
            { "primary selection",
                clipboard->supportsSelection() ? visible(clipboard->text(QClipboard::Selection))
                                               : QString() },
            { "input-method surrounding text", visible(query(Qt::ImSurroundingText)) },
            { "input-method cursor position", query(Qt::ImCursorPosition) },
            { "input-method anchor position", query(Qt::ImAnchorPosition) },
            { "input-method current selection", visible(query(Qt::ImCurrentSelection)) },
            { "context menu", menu },
        };
        // Right-to-left text: the caret's place, to a pixel, tells whether the line is laid out
        // from the right and the caret moves visually.
        if (hasRightToLeft(field.text())) {
            const QRect rect = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
            observed.push_back({ "caret rectangle (right-to-left)", QString::number(rect.x() / 2) });
        }
        return observed;
    }

    QWidget window_;
    Field *field_ = nullptr;
    QPushButton *button_ = nullptr;
    FocusWatch watch_;
    bool pressed_ = false;
    QString preedit_; // the last one sent
    QPoint pressPoint_; // where a button last went down
    // The text and caret after each operation that edited anew, latest last: where a step that
    // grew the text ended, which the texts alone do not tell when an input method moved the
    // caret within it.
    std::vector<std::pair<QString, int>> edited_;
};

struct Difference
{
    QString kind;
    int step = -1; // the operation after which it shows
    QString line;
    QString field;
};

int stepsSpent = 0;

struct Benches
{
    Bench<QLineEdit> line;
    Bench<EditField> field;
};
Benches *benches = nullptr;

// Runs `ops` on both and returns the first difference, up to the operation that shows it.
Difference firstDifference(const std::vector<Op> &ops)
{
    // The whole sequence on one, then on the other, each in its own active window.
    std::vector<Observed> expected;
    benches->line.reset();
    for (const Op &op : ops)
        expected.push_back(benches->line.apply(op));
    benches->field.reset();
    for (int step = 0; step < int(ops.size()); ++step) {
        stepsSpent += 2;
        const Observed actual = benches->field.apply(ops[step]);
        for (std::size_t i = 0; i < expected[step].size() && i < actual.size(); ++i) {
            if (expected[step][i] != actual[i]) {
                const QString kind = QString::fromLatin1(actual[i].first) + QStringLiteral(" after ")
                    + QString::fromLatin1(opNames[int(ops[step].type)]);
                return { kind, step, expected[step][i].second, actual[i].second };
            }
        }
        if (expected[step].size() != actual.size())
            return { QStringLiteral("caret rectangle (right-to-left) presence"), step, {}, {} };
    }
    return {};
}

// Delta debugging: drops chunks of operations, halving the chunk, while the same kind of
// difference still shows.
// `shown` keeps the difference as the kept sequence showed it: on a real display a run can differ
// from the next in timing, so the sequence is not run again for its report.
std::vector<Op> shrink(std::vector<Op> ops, Difference *shown, int budget)
{
    const QString kind = shown->kind;
    for (std::size_t chunk = ops.size() / 2; chunk >= 1 && stepsSpent < budget;) {
        bool dropped = false;
        for (std::size_t start = 0; start + chunk <= ops.size() && stepsSpent < budget;) {
            std::vector<Op> candidate(ops.begin(), ops.begin() + start);
            candidate.insert(candidate.end(), ops.begin() + start + chunk, ops.end());
            const Difference difference = firstDifference(candidate);
            if (difference.kind == kind) {
                candidate.resize(difference.step + 1);
                ops = std::move(candidate);
                *shown = difference;
                dropped = true;
            } else {
                start += chunk;
            }
        }
        if (!dropped)
            chunk /= 2;
    }
    return ops;
}

// QLineEdit warns of every out-of-range setSelection the random operations make; the list of
// differences is what this program prints.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && !message.startsWith(QLatin1String("QLineEdit::setSelection")))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    qInstallMessageHandler(quietMessages);
    registerDesignFace();
    // No drag ever starts: a drag's nested event loop would wait for a user.
    QApplication::setStartDragDistance(1 << 20);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("EditField against QLineEdit"));
    parser.addHelpOption();
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Random seed."),
        QStringLiteral("N"), qEnvironmentVariable("EDIT_FIELD_SEED", QStringLiteral("20261216")));
    const QCommandLineOption stepsOption(QStringLiteral("steps"),
        QStringLiteral("Operations to run in all, shrinking included."), QStringLiteral("N"),
        qEnvironmentVariable("EDIT_FIELD_STEPS", QStringLiteral("30000")));
    const QCommandLineOption opsOption(QStringLiteral("ops"),
        QStringLiteral("Only these kinds of operation, by name, separated by commas."),
        QStringLiteral("NAMES"), qEnvironmentVariable("EDIT_FIELD_OPS"));
    parser.addOptions({ seedOption, stepsOption, opsOption });
    parser.process(app);
    const quint64 seed = parser.value(seedOption).toULongLong();
    const int budget = parser.value(stepsOption).toInt();
    // Narrowing the operations lets a developer look at one area without the others masking it.
    std::vector<OpType> types;
    const QStringList wanted = parser.value(opsOption).split(u',', Qt::SkipEmptyParts);
    for (int type = 0; type < int(std::size(opNames)); ++type) {
        if (wanted.isEmpty() || wanted.contains(QLatin1String(opNames[type])))
            types.push_back(OpType(type));
    }
    if (types.empty()) {
        std::fprintf(stderr, "--ops names none of the operations\n");
        return 2;
    }

    std::printf("seed %llu, %d steps on %s\n", static_cast<unsigned long long>(seed), budget,
        qPrintable(QGuiApplication::platformName()));
    std::printf("Differences ours on purpose, made to QLineEdit before comparing:\n");
    for (const Intended &entry : intended)
        std::printf("  - %s: %s (followed in %s)\n", entry.what, entry.why, entry.followedIn);

    Benches both;
    benches = &both;
    Generator generator(seed, types);
    std::map<QString, std::vector<Op>> found;
    std::map<QString, Difference> shown;
    // Random runs take three quarters of the budget, so that each new kind can still be shrunk.
    const int searchBudget = budget * 3 / 4;
    while (stepsSpent < searchBudget) {
        std::vector<Op> ops;
        for (int i = 0; i < 40; ++i)
            ops.push_back(generator.next());
        Difference difference = firstDifference(ops);
        if (difference.step < 0 || found.count(difference.kind))
            continue;
        ops.resize(difference.step + 1);
        const QString kind = difference.kind;
        found[kind] = shrink(ops, &difference, budget);
        shown[kind] = difference;
    }

    std::printf("\nTimes each difference ours on purpose was followed:\n");
    for (const Intended &entry : intended)
        std::printf("  %6d  %.60s\n", timesFollowed[std::size_t(entry.bend)], entry.what);

    std::printf("\n%zu kinds of difference (%d operations run):\n", found.size(), stepsSpent);
    int number = 0;
    for (const auto &[kind, ops] : found) {
        const Difference &difference = shown[kind];
        std::printf("\n%d. %s\n", ++number, qPrintable(kind));
        for (const Op &op : ops)
            std::printf("     %s\n", qPrintable(describe(op)));
        std::printf("   QLineEdit: %s\n   EditField: %s\n", qPrintable(difference.line),
            qPrintable(difference.field));
    }
    return found.empty() ? 0 : 1;
}
