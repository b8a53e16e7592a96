#include "print_action.h"

#include "print_dialog.h"
#include "printer.h"
#include "printer_text_device.h"
#include "regional_settings.h"
#include "text_device.h"

namespace {

/// The size of the report's font; face, style and colour stay Qt's defaults.
constexpr int reportPointSize = 12;

} // namespace

void printReport(TextDevice &device, const ReportSource &source)
{
    checkStep(device.open());
    try {
        writeReportLines(device, source);
    } catch (...) {
        // What was written is still printed. Should the close fail too, its failure is the one
        // reported, as with any failing clean-up; a destructor could not report it.
        checkStep(device.close());
        throw;
    }
    checkStep(device.close());
}

void printResults(const CalculatorFields &fields, const CalculatorValues &values,
    PrintDialogRunner &dialog, PrinterObject &printer, const std::function<DateValue()> &today)
{
    // Taken before the dialog: a dialog confirmed after midnight still prints the day of the press.
    const DateValue mydate = today();
    if (!dialog.execute(printer.currentForDialog()))
        return;
    printer.acceptChoice();
    printer.font().setPointSize(reportPointSize);
    PrinterTextDevice PrintText(printer);
    printReport(PrintText, { fields, values, mydate, regionalSettings() });
}
