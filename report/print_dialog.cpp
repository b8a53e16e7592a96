#include "print_dialog.h"

#include <QPrintDialog>
#include <QWidget>

PrintDialog::PrintDialog(QWidget *owner)
    : QObject(owner)
{
}

bool PrintDialog::execute(QPrinter &printer)
{
    QPrintDialog dialog(&printer, qobject_cast<QWidget *>(parent()));
    dialog.setOptions(options());
    return dialog.exec() == QDialog::Accepted;
}

QAbstractPrintDialog::PrintDialogOptions PrintDialog::options()
{
    // Copies and their collation, and the page set-up, stay; whatever would print less than the
    // whole report, or print it into a file, is left out.
    return QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize;
}
