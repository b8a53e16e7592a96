/*
 * Shows a message box through the presenter when one is set, and otherwise through a blocking
 * QMessageBox that afterwards hands activation and focus back to where they were.
 */
#include "modal_box.h"

#include <QApplication>
#include <QPointer>

#include <utility>

namespace {

ModalBoxPresenter &presenter()
{
    static ModalBoxPresenter current;
    return current;
}

void showMessageBox(const ModalBox &box)
{
    // Taken before the box opens and becomes active itself; a QPointer turns null if its widget is
    // destroyed while exec() runs its event loop.
    const QPointer<QWidget> activeWindow = QApplication::activeWindow();
    const QPointer<QWidget> focusWidget = QApplication::focusWidget();

    QMessageBox messageBox(box.icon, box.caption, box.text, QMessageBox::Ok,
        box.ownedByActiveWindow ? activeWindow.data() : nullptr);
    // A failure message may quote a field's text, which is never markup.
    messageBox.setTextFormat(Qt::PlainText);
    messageBox.setDefaultButton(QMessageBox::Ok);
    messageBox.setEscapeButton(QMessageBox::Ok);
    messageBox.exec();

    if (activeWindow)
        activeWindow->activateWindow();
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
    // The previous presenter is handed back so that the caller can restore it later.
    return std::exchange(presenter(), std::move(replacement));
}
