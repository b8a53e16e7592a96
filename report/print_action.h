#pragma once

#include "date_text.h"
#include "report_lines.h"

#include <functional>

class CalculatorFields;
class PrintDialogRunner;
class PrinterObject;
class TextDevice;
struct CalculatorValues;

/// Opens the device, writes the report's lines and closes the device however the writing ends.
/// A device whose open failed is not closed. A failing close replaces a failure in flight.
void printReport(TextDevice &device, const ReportSource &source);

/// Button6Click: takes today's date, runs the print dialog on the current printer and, on OK,
/// prints the report on the chosen printer at 12 points. Cancel prints and shows nothing and
/// keeps the current printer. Every failure is thrown, for the caller's failure box.
void printResults(const CalculatorFields &fields, const CalculatorValues &values,
    PrintDialogRunner &dialog, PrinterObject &printer,
    const std::function<DateValue()> &today = todaysDate);
