#include "print_dialog.h"

#include <QGroupBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace {

/// The name Qt's Unix print dialog gives its group of page ranges.
const QString printRangeName = QStringLiteral("gbPrintRange");

/// Greys out the print range group: the report is always printed whole. Without page ranges
/// among the options Qt still offers CUPS's own "Pages" field (which rejects any entry for a
/// document that declares no pages), "Pages from … to" and the odd/even page set, and enables
/// them again whenever the dialog is shown or another queue is chosen; a disabled group keeps
/// all of them disabled, with "Print all" shown checked.
void disablePrintRanges(QPrintDialog &dialog)
{
    if (auto *ranges = dialog.findChild<QGroupBox *>(printRangeName))
        ranges->setEnabled(false);
}

} // namespace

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
    disablePrintRanges(dialog);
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
