// Presses "Print results" once on the worked example (after "Load test defaults" and "Calculate
// Total") with the program's own printer object, so on CUPS's default printer through the real
// QPrinter, the dialog answered OK in the user's place.
//
// Prints "date: <the short date text of today>", then either "printed", "ascent: <the report
// font's ascent on the printer, in points>" and "right edge: <where the printable area ends on
// the page, in points from the paper's left edge>", or the failure as "<class name>: <message>"
// (exit code 1).
//
//   --copies N          the dialog sets N collated copies before OK
//   --while-dialog CMD  the dialog runs the shell command CMD before OK
//   --cancel-after NAME Qt's own print dialog is shown instead; the user picks the queue NAME in
//                       it and cancels. Prints "cancelled", then "current printer: <name>" and
//                       "collate copies: yes|no" of the printer object afterwards.
//   --edit10 FILE       Edit10 ("Actual Interest $") holds the text of FILE (UTF-8) instead of
//                       the calculated figure
//   --edit2 FILE        Edit2 ("Initial Principal $") holds the text of FILE after the
//                       calculation

#include "calculator_values.h"
#include "exceptions.h"
#include "memory_fields.h"
#include "print_action.h"
#include "print_dialog.h"
#include "printer.h"
#include "regional_settings.h"
#include "solve_operations.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace {

class AnsweringDialog final : public PrintDialogRunner
{
public:
    bool execute(QPrinter &printer) override
    {
        if (copies > 0) {
            printer.setCopyCount(copies);
            // cups-pdf writes uncollated copies once, leaving them to a printer it does not have.
            printer.setCollateCopies(true);
        }
        if (!command.isEmpty())
            QProcess::execute(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), command });
        return true;
    }

    int copies = 0;
    QString command;
};

/// Qt's own print dialog, in which the user picks another queue and then cancels.
class PickingThenCancelling final : public PrintDialogRunner
{
public:
    bool execute(QPrinter &printer) override
    {
        QTimer::singleShot(0, [this] {
            auto *shown = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!shown) {
                std::printf("no print dialog\n");
                std::fflush(stdout);
                std::_Exit(2);
            }
            for (QComboBox *printers : shown->findChildren<QComboBox *>()) {
                const int index = printers->findText(queue);
                if (index >= 0)
                    printers->setCurrentIndex(index);
            }
            shown->reject();
        });
        return dialog.execute(printer);
    }

    QString queue;
    PrintDialog dialog { nullptr };
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    AnsweringDialog dialog;
    PickingThenCancelling cancelling;
    QString edit10File;
    QString edit2File;
    const QStringList arguments = application.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--copies"))
            dialog.copies = arguments[i + 1].toInt();
        else if (arguments[i] == QLatin1String("--while-dialog"))
            dialog.command = arguments[i + 1];
        else if (arguments[i] == QLatin1String("--cancel-after"))
            cancelling.queue = arguments[i + 1];
        else if (arguments[i] == QLatin1String("--edit10"))
            edit10File = arguments[i + 1];
        else if (arguments[i] == QLatin1String("--edit2"))
            edit2File = arguments[i + 1];
    }
    PrintDialogRunner &answering
        = cancelling.queue.isEmpty() ? static_cast<PrintDialogRunner &>(dialog) : cancelling;

    MemoryFields fields;
    CalculatorValues values;
    loadTestDefaults(fields);
    calculateTotal(values, fields, regionalSettings());
    for (const auto &[field, fileName] : { std::pair(10, edit10File), std::pair(2, edit2File) }) {
        if (fileName.isEmpty())
            continue;
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            std::printf("cannot read %s\n", qPrintable(fileName));
            return 2;
        }
        fields.setText(field, QString::fromUtf8(file.readAll()).toStdU16String());
    }

    const std::u16string date = shortDateText(todaysDate(), regionalSettings());
    std::printf("date: %s\n", QString::fromStdU16String(date).toUtf8().constData());
    try {
        printResults(fields, values, answering, Printer());
    } catch (const Exception &failure) {
        std::printf("%s: %s\n", failure.className(),
            QString::fromStdU16String(failure.message()).toUtf8().constData());
        return 1;
    }
    if (!cancelling.queue.isEmpty()) {
        const QPrinter &current = Printer().current();
        std::printf("cancelled\ncurrent printer: %s\ncollate copies: %s\n",
            current.printerName().toUtf8().constData(), current.collateCopies() ? "yes" : "no");
        return 0;
    }
    // The report's font on the printer: how far its baselines lie below the tops of their lines.
    QPrinter &printer = Printer().current();
    const QFontMetricsF metrics(Printer().font(), &printer);
    std::printf("printed\nascent: %.3f\n", metrics.ascent() * 72.0 / printer.resolution());
    std::printf("right edge: %.3f\n", printer.pageLayout().paintRect(QPageLayout::Point).right());
    return 0;
}
