// What a user does to an EditField with the mouse: clicks, selections, text dropped in from other
// programs, and the context menu.

#include "edit_field.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>

#include <algorithm>

namespace {

// Builds a menu label with the shortcut after a tab, which QMenu shows in its shortcut column. It
// is text only: the action gets no shortcut of its own, as the field handles the keys itself. A
// key with no sequence on the platform adds no tab. The context "QLineEdit" finds Qt's own
// translations.
QString menuText(const char *text, QKeySequence::StandardKey key)
{
    QString shown = QCoreApplication::translate("QLineEdit", text);
    const QKeySequence shortcut(key);
    if (!shortcut.isEmpty())
        shown += u'\t' + shortcut.toString(QKeySequence::NativeText);
    return shown;
}

// A place in the text as the mouse finds it while a preedit is shown: the position, and the
// offset into the preedit when on it (-1 off it).
struct Place
{
    int position;
    int inPreedit;
    bool operator==(const Place &) const = default;
};

// Where `place` lies once the composition at `caret` ended with `committed` characters of it
// committed: on the preedit, within what was committed (-1 if nothing was); after it, moved
// with the text.
int placeAfterCommit(const Place &place, int caret, int committed)
{
    if (place.inPreedit >= 0)
        return committed > 0 ? caret + std::min(place.inPreedit, committed) : -1;
    return place.position > caret ? place.position + committed : place.position;
}

// Ends the composition; returns where its preedit stood and how many characters of it the input
// method committed there.
std::pair<int, int> endComposition(TextModel &model)
{
    const int caret = model.cursorPosition();
    const int size = model.size();
    model.endPreedit();
    return { caret, model.size() - size };
}

} // namespace

// A press, a move or a release on the preedit is the input method's: a click there may place its
// caret or pick a candidate. The field's caret and selection stay as they are.
bool EditField::mouseOnPreedit(QMouseEvent *event)
{
    const int offset = view_.preeditOffsetAt(event->position().toPoint());
    if (offset < 0)
        return false;
    if (event->type() == QEvent::MouseButtonRelease)
        QGuiApplication::inputMethod()->invokeAction(QInputMethod::Click, offset);
    return true;
}

// A drag from the preedit: once it leaves the place it was pressed at, the composition ends, and
// the drag selects from that place in the text it leaves.
void EditField::selectOverComposition(const QPoint &point)
{
    const Place from { positionAt(pressPoint_), view_.preeditOffsetAt(pressPoint_) };
    const Place to { positionAt(point), view_.preeditOffsetAt(point) };
    if (from == to)
        return;
    const auto [caret, committed] = endComposition(model_);
    const auto placed = [&](const Place &place) {
        const int position = placeAfterCommit(place, caret, committed);
        return position < 0 ? caret : position;
    };
    const int start = placed(from);
    model_.setSelection(start, placed(to) - start);
}

void EditField::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    pressPoint_ = point;
    if (mouseOnPreedit(event))
        return;
    if (event->button() == Qt::RightButton)
        return;
    if (tripleClickTimer_.isActive()
        && (point - tripleClickPoint_).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    // As in a QLineEdit with its default settings, the selection is never dragged out: a press
    // on it places the caret like any other, and a drag from there selects anew.
    const bool mark = event->modifiers() & Qt::ShiftModifier;
    int position = positionAt(point);
    // The place is taken in the text the composition leaves.
    if (!model_.preedit().isEmpty()) {
        const auto [caret, committed] = endComposition(model_);
        position = placeAfterCommit({ position, -1 }, caret, committed);
    }
    model_.moveCursor(position, mark);
}

void EditField::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint point = event->position().toPoint();
    // Dragged well above or below the line, the selection runs to the start or the end of the
    // text: the quick way to select all that lies before or after a place.
    const int threshold = QGuiApplication::styleHints()->mouseQuickSelectionThreshold();
    const bool leftToRight = layoutDirection() == Qt::LeftToRight;
    if (threshold > 0 && point.y() > pressPoint_.y() + threshold)
        model_.move(leftToRight ? TextModel::Step::End : TextModel::Step::Start, true);
    else if (threshold > 0 && point.y() + threshold < pressPoint_.y())
        model_.move(leftToRight ? TextModel::Step::Start : TextModel::Step::End, true);
    else if (!model_.preedit().isEmpty())
        selectOverComposition(point);
    else
        model_.moveCursor(positionAt(point), true);
}

void EditField::mouseReleaseEvent(QMouseEvent *event)
{
    if (mouseOnPreedit(event))
        return;
    if (event->button() == Qt::LeftButton) {
        // What the press, the drag or a double or triple click selected.
        selectionChangedByUser();
    } else if (event->button() == Qt::MiddleButton
        && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        paste(QClipboard::Selection);
    }
}

void EditField::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    int position = positionAt(point);
    // A double click ends the composition, and selects the word at its place in the text left;
    // on a preedit of which nothing was committed, nothing.
    if (!model_.preedit().isEmpty()) {
        const Place place { position, view_.preeditOffsetAt(point) };
        const auto [caret, committed] = endComposition(model_);
        position = placeAfterCommit(place, caret, committed);
    }
    if (position >= 0)
        model_.selectWordAt(position);
    tripleClickTimer_.start(QApplication::doubleClickInterval(), this);
    tripleClickPoint_ = point;
}

QMenu *EditField::createStandardContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    QAction *action
        = menu->addAction(menuText("&Undo", QKeySequence::Undo), this, &EditField::undo);
    action->setEnabled(isUndoAvailable());
    action = menu->addAction(menuText("&Redo", QKeySequence::Redo), this, &EditField::redo);
    action->setEnabled(isRedoAvailable());
    menu->addSeparator();
    action = menu->addAction(menuText("Cu&t", QKeySequence::Cut), this, &EditField::cut);
    action->setEnabled(hasSelectedText());
    action = menu->addAction(menuText("&Copy", QKeySequence::Copy), this, &EditField::copy);
    action->setEnabled(hasSelectedText());
    action = menu->addAction(menuText("&Paste", QKeySequence::Paste), this, [this] { paste(); });
    // An empty text on the clipboard pastes nothing. Only when the clipboard holds text at all is
    // the text asked for: this program's own is shared, not copied.
    const QMimeData *clipboardData = QGuiApplication::clipboard()->mimeData();
    action->setEnabled(
        clipboardData && clipboardData->hasText() && !clipboardData->text().isEmpty());
    // A step of undo of its own, unlike Cut, which what is typed next joins.
    action = menu->addAction(QCoreApplication::translate("QLineEdit", "Delete"), this,
        [this] { model_.replace(selectionStart(), selectionEnd(), QString()); });
    action->setEnabled(hasSelectedText());
    menu->addSeparator();
    // As a line edit's, the menu's Select All leaves X11's primary selection as it was.
    action = menu->addAction(
        menuText("Select All", QKeySequence::SelectAll), this, &EditField::selectAll);
    action->setEnabled(
        !model_.text().isEmpty() && selectionEnd() - selectionStart() != model_.text().size());
    return menu;
}

void EditField::contextMenuEvent(QContextMenuEvent *event)
{
    // As in a line edit, no menu comes up over a composition, whose editing it would cut across.
    if (!model_.preedit().isEmpty())
        return;
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---------------------------------------------------------------------------------------------
// Text dropped in

// As on a QLineEdit with its default settings, text dragged from another program may be dropped:
// while it hovers, the caret follows the pointer, and the selection goes; the drop types the text
// there, line breaks and all, and leaves the caret after it with nothing selected. The focus stays
// where it was.

void EditField::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void EditField::dragMoveEvent(QDragMoveEvent *event)
{
    // Plain text only: a file's address, which a QMimeData also offers as text, is refused.
    if (!event->mimeData()->hasFormat(QStringLiteral("text/plain")))
        return;
    event->acceptProposedAction();
    model_.moveCursor(positionAt(event->position().toPoint()), false);
    dropCaretShown_ = true;
    update();
}

void EditField::dragLeaveEvent(QDragLeaveEvent *)
{
    dropCaretShown_ = false;
    update();
}

void EditField::dropEvent(QDropEvent *event)
{
    dropCaretShown_ = false;
    const QString dropped = event->mimeData()->text();
    if (dropped.isNull()) {
        event->ignore();
        update();
        return;
    }
    model_.moveCursor(positionAt(event->position().toPoint()), false);
    event->acceptProposedAction();
    model_.insert(dropped);
}
