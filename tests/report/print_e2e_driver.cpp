// Presses "Print results" once on the worked example (after "Load test defaults" and "Calculate
// Total") with the program's own printer object, so on CUPS's default printer through the real
// QPrinter, the dialog answered OK in the user's place.
//
// Prints "date: <the short date text of today>", then either "printed" or the failure as
// "<class name>: <message>" (exit code 1).
//
//   --copies N          the dialog sets N copies before OK
//   --while-dialog CMD  the dialog runs the shell command CMD before OK

#include "calculator_values.h"
#include "exceptions.h"
#include "memory_fields.h"
#include "print_action.h"
#include "print_dialog.h"
#include "printer.h"
#include "regional_settings.h"
#include "solve_operations.h"

#include <QApplication>
#include <QPrinter>
#include <QProcess>

#include <cstdio>

namespace {

class AnsweringDialog final : public PrintDialogRunner
{
public:
    bool execute(QPrinter &printer) override
    {
        if (copies > 0)
            printer.setCopyCount(copies);
        if (!command.isEmpty())
            QProcess::execute(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), command });
        return true;
    }

    int copies = 0;
    QString command;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    AnsweringDialog dialog;
    const QStringList arguments = application.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--copies"))
            dialog.copies = arguments[i + 1].toInt();
        else if (arguments[i] == QLatin1String("--while-dialog"))
            dialog.command = arguments[i + 1];
    }

    MemoryFields fields;
    CalculatorValues values;
    loadTestDefaults(fields);
    calculateTotal(values, fields, regionalSettings());

    const std::u16string date = shortDateText(todaysDate(), regionalSettings());
    std::printf("date: %s\n", QString::fromStdU16String(date).toUtf8().constData());
    try {
        printResults(fields, values, dialog, Printer());
    } catch (const Exception &failure) {
        std::printf("%s: %s\n", failure.className(),
            QString::fromStdU16String(failure.message()).toUtf8().constData());
        return 1;
    }
    std::printf("printed\n");
    return 0;
}
