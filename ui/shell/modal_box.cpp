#include "modal_box.h"

#include "centred_message_box.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

ModalBoxPresenter &presenter()
{
    static ModalBoxPresenter current;
    return current;
}

/// The window the last box gave the activation back to; it may not have arrived yet.
QPointer<QWidget> &reactivatedWindow()
{
    static QPointer<QWidget> window;
    return window;
}

/// The window that owns the next box: the active window; or, while a previous box's giving back
/// of the activation is still on its way (a run of boxes from one click), the window it went to;
/// or, when another program is active, the program's main window. A box never belongs to one of
/// Qt's hidden windows: it stays transient for a window the user sees.
QWidget *ownerOfNextBox()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    if (QWidget *reactivated = reactivatedWindow(); reactivated && reactivated->isVisible())
        return reactivated;
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto mainWindow = std::find_if(windows.begin(), windows.end(),
        [](QWidget *window) { return window->isVisible() && window->windowType() == Qt::Window; });
    return mainWindow == windows.end() ? nullptr : *mainWindow;
}

void showMessageBox(const ModalBox &box)
{
    const QPointer<QWidget> owner = box.ownedByActiveWindow ? ownerOfNextBox() : nullptr;
    // The window keeps its focus control while it is not active.
    const QPointer<QWidget> focusWidget
        = owner ? owner->focusWidget() : QApplication::focusWidget();

    CentredMessageBox messageBox(box.icon, box.caption, box.text, QMessageBox::Ok, owner.data());
    // A failure message may quote a field's text, which is never markup.
    messageBox.setTextFormat(Qt::PlainText);
    // "OK" in every language, as all the program's own texts; Qt's translation would give the
    // standard button the user's word for it.
    messageBox.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    messageBox.setDefaultButton(QMessageBox::Ok);
    messageBox.setEscapeButton(QMessageBox::Ok);
    messageBox.exec();

    // Without a window manager nobody else gives the owner the activation back.
    if (owner) {
        reactivatedWindow() = owner;
        owner->activateWindow();
    }
    if (focusWidget)
        focusWidget->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace

void showModalBox(const ModalBox &box)
{
    if (presenter())
        presenter()(box);
    else
        showMessageBox(box);
}

ModalBoxPresenter setModalBoxPresenter(ModalBoxPresenter replacement)
{
    return std::exchange(presenter(), std::move(replacement));
}
