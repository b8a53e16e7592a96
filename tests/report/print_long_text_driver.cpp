// Presses "Print results" once with the text of a file in Edit10 ("Actual Interest $"), after
// "Load test defaults" and "Calculate Total", on the program's own printer object (CUPS's default
// printer, the real QPrinter), the dialog answered OK in the user's place. Prints "printed", or
// the failure as "<class name>: <message>" (exit code 1).
//
//   print_long_text_driver FILE      FILE: the text for Edit10, in UTF-8

#include "calculator_values.h"
#include "exceptions.h"
#include "memory_fields.h"
#include "print_action.h"
#include "print_dialog.h"
#include "printer.h"
#include "regional_settings.h"
#include "solve_operations.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

namespace {

class AnsweringDialog final : public PrintDialogRunner
{
public:
    bool execute(QPrinter &) override { return true; }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QFile file(application.arguments().value(1));
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("cannot read %s\n", qPrintable(file.fileName()));
        return 2;
    }
    MemoryFields fields;
    CalculatorValues values;
    loadTestDefaults(fields);
    calculateTotal(values, fields, regionalSettings());
    fields.setText(10, QString::fromUtf8(file.readAll()).toStdU16String());

    AnsweringDialog dialog;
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
