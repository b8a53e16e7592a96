#include "window_controls.h"

#include "field_selection.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <limits>

EditField::EditField(QWidget *parent)
    : QLineEdit(parent)
{
    // A field has no length limit of its own; a line edit would otherwise cut what is typed,
    // pasted or written into it at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    hideSelectionWhileInactive(this);
}

void EditField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The focus coming back with the window or after a popup is no entering of the field: the
    // selection stays as it was, as it does after a click.
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break;
    default:
        selectAll();
    }
}

PushButton::PushButton(QWidget *parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
