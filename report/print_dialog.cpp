#include "print_dialog.h"

#include "print_to_file_box.h"
#include "printer.h"
#include "printer_failure.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QWidget>

namespace {

/// The names Qt's Unix print dialog gives its list of queues, its group of page ranges and its
/// page order check box.
const QString queueListName = QStringLiteral("printers");
const QString printRangeName = QStringLiteral("gbPrintRange");
const QString reverseName = QStringLiteral("reverse");

/// Greys out what cannot work for the report. It is always printed whole: without page ranges
/// among the options Qt still offers CUPS's own "Pages" field (which rejects any entry for a
/// document that declares no pages), "Pages from … to" and the odd/even page set, and enables
/// them again whenever the dialog is shown or another queue is chosen; a disabled group keeps
/// all of them disabled, with "Print all" shown checked. "Reverse" only asks the program to
/// draw its pages last to first, which Qt leaves to the program and CUPS never hears of.
void disableWhatCannotWork(QPrintDialog &dialog)
{
    if (auto *ranges = dialog.findChild<QGroupBox *>(printRangeName))
        ranges->setEnabled(false);
    if (auto *reverse = dialog.findChild<QCheckBox *>(reverseName))
        reverse->setEnabled(false);
}

} // namespace

PrintDialog::PrintDialog(QWidget *owner)
    : QObject(owner)
{
}

bool PrintDialog::execute(QPrinter &printer)
{
    // Qt's dialog selects a queue on the printer as soon as it is picked in the list, and leaves
    // it selected when the dialog is cancelled: Cancel puts the printer's own back, with its page.
    const QString printerName = printer.printerName();
    const QPageLayout page = printer.pageLayout();
    QPrintDialog dialog(&printer, qobject_cast<QWidget *>(parent()));
    dialog.setOptions(options());
    disableWhatCannotWork(dialog);
    auto *queues = dialog.findChild<QComboBox *>(queueListName);
    if (queues) {
        // Another queue writes from its own printable area's corner, as the first one did.
        connect(queues, &QComboBox::currentIndexChanged, &dialog,
            [&printer] { usePrintableArea(printer); });
        // With no queue left to list there is nothing to print on.
        if (queues->count() == 0) {
            auto *buttons = dialog.findChild<QDialogButtonBox *>();
            if (QPushButton *print = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr)
                print->setEnabled(false);
        }
    }
    const PrintToFileBoxHidden noPrintToFile;
    if (dialog.exec() == QDialog::Accepted) {
        // A queue deleted after the dialog listed it cannot be selected on the printer, which
        // then still names the queue it had: the job must not go there.
        if (queues && queues->currentText() != printer.printerName())
            throw EPrinter(std::u16string(PrinterFailure::operationNotSupported));
        return true;
    }
    if (printer.printerName() != printerName)
        printer.setPrinterName(printerName);
    printer.setPageLayout(page);
    return false;
}

QAbstractPrintDialog::PrintDialogOptions PrintDialog::options()
{
    // Copies and their collation, and the page set-up, stay; whatever would print less than the
    // whole report, or print it into a file, is left out.
    return QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize;
}
