// "Print results" with a long text in Edit10, on the program's own printer object (CUPS's
// default queue, the real QPrinter) and Qt's print dialog, which is answered with Enter. Prints
// how long the press kept the program busy from that Enter until the job was spooled in CUPS,
// the moment the window would take input again, and its peak resident memory, then "printed", or
// the failure (exit code 1).
//
//   print_timing_driver [CHARACTERS]     1000000 by default

#include "field_text.h"

#include "calculator_values.h"
#include "exceptions.h"
#include "memory_fields.h"
#include "print_action.h"
#include "print_dialog.h"
#include "printer.h"
#include "regional_settings.h"
#include "solve_operations.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QTimer>

#include <cstdio>

#include <sys/resource.h>

namespace {

/// Qt's print dialog, answered with Enter as soon as it is shown; the clock starts there.
class EnteringDialog final : public PrintDialogRunner
{
public:
    bool execute(QPrinter &printer) override
    {
        QTimer::singleShot(0, [this] {
            QWidget *shown = QApplication::activeModalWidget();
            if (!qobject_cast<QPrintDialog *>(shown)) {
                std::printf("no print dialog\n");
                std::fflush(stdout);
                std::_Exit(2);
            }
            clock.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(shown, &press);
            QApplication::sendEvent(shown, &release);
        });
        return dialog.execute(printer);
    }

    QElapsedTimer clock;
    PrintDialog dialog { nullptr };
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const qsizetype characters = arguments.size() > 1 ? arguments[1].toLongLong() : 1'000'000;

    MemoryFields fields;
    CalculatorValues values;
    loadTestDefaults(fields);
    calculateTotal(values, fields, regionalSettings());
    fields.setText(10, longFieldText(std::size_t(characters)));

    EnteringDialog dialog;
    try {
        printResults(fields, values, dialog, Printer());
    } catch (const Exception &failure) {
        std::printf("%s: %s\n", failure.className(),
            QString::fromStdU16String(failure.message()).toUtf8().constData());
        return 1;
    }
    if (!dialog.clock.isValid()) {
        std::printf("the dialog was not answered\n");
        return 1;
    }
    const qint64 spooled = dialog.clock.elapsed();
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "enter_to_spooled_ms: %lld\npeak_memory_kb: %ld\nprinted\n", spooled, usage.ru_maxrss);
    return 0;
}
