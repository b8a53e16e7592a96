/*
 * Delegates to showModalBox, keeping the default ownership by the active window.
 */
#include "message_dialog.h"

#include "application_title.h"
#include "modal_box.h"

void ShowMessage(const QString &text)
{
    showModalBox({ QMessageBox::NoIcon, applicationTitle(), text });
}
