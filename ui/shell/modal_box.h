#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

/// What one modal box shows: the platform's message box with a single OK button.
struct ModalBox
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    /// False for a box that belongs to no window, such as the start-up failure box.
    bool ownedByActiveWindow = true;
};

/// Shows a box with one OK button, which is both the default and the escape button, and returns
/// once it is dismissed; the program's windows take no input meanwhile, and afterwards the
/// previously active window is active again and focus is back on the control that had it. The box
/// belongs to the active window, or the main window while the activation is elsewhere or still on
/// its way back from a previous box, and opens in the centre of the work area of that window's
/// screen.
void showModalBox(const ModalBox &box);

/// Shows a box instead of QMessageBox; tests observe boxes through it.
using ModalBoxPresenter = std::function<void(const ModalBox &)>;

/// Replaces what showModalBox shows and returns the previous presenter; an empty presenter puts
/// the real QMessageBox back.
ModalBoxPresenter setModalBoxPresenter(ModalBoxPresenter presenter);
