#include "print_dialog.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

PrintDialog::PrintDialog(QWidget *owner)
    : QObject(owner)
{
}

bool PrintDialog::execute(QPrinter &printer)
{
    // Qt's dialog selects a queue on the printer as soon as it is picked in the list, and leaves
    // it selected when the dialog is cancelled: Cancel puts the printer's own back.
    const QString printerName = printer.printerName();
    QPrintDialog dialog(&printer, qobject_cast<QWidget *>(parent()));
    dialog.setOptions(options());
    if (dialog.exec() == QDialog::Accepted)
        return true;
    if (printer.printerName() != printerName)
        printer.setPrinterName(printerName);
    return false;
}

QAbstractPrintDialog::PrintDialogOptions PrintDialog::options()
{
    // Copies and their collation, and the page set-up, stay; whatever would print less than the
    // whole report, or print it into a file, is left out.
    return QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize;
}
