/*
 * Turns a fixed table of line descriptions into the printed report. The writer walks the table in
 * order, sending each line's leading text, its inserted figure or date if it has one, and its
 * trailing text to a device the caller has already opened. Figures are the field texts as they
 * stand; only the simple-interest total is computed here.
 */
#include "report_lines.h"

#include "calculator_fields.h"
#include "calculator_values.h"
#include "checked_arithmetic.h"
#include "number_text.h"
#include "text_device.h"

#include <string>

// Entry order is page order, and the array size must grow with any added line.
const std::array<ReportLine, 21> reportLines { {
    {},
    {},
    { u"SAVINGS TARGET USING COMPOUND INTEREST" },
    {},
    { u"Program assumes that interest is added to the principal each period e.g. monthly or "
      u"daily" },
    {},
    { u"Initial Principal $", ReportInsert::Field, 2 },
    { u"Interest rate ", ReportInsert::Field, 3, u"%" },
    { u"Compounded ", ReportInsert::Field, 4, u" times per year" },
    { u"Tenure ", ReportInsert::Field, 5, u" in number of years" },
    { u"Actual Interest $", ReportInsert::Field, 10 },
    { u"Final total in bank $", ReportInsert::Field, 1 },
    {},
    {},
    {},
    { u"If you used Simple Interest (P*R/100*T)" },
    { u"Simple interest received = $", ReportInsert::Field, 11 },
    { u"Total using simple interest = $", ReportInsert::SimpleInterestTotal },
    {},
    {},
    { u"Printed on ", ReportInsert::PrintDate, 0,
        u" using compound interest calculator written by Quillmarsh" },
} };

namespace {

/// TempStr of line 18: the simple-interest figure of Edit11 plus the principal last gathered or
/// computed (not the text of Edit2), added in 80 bits and written as general text.
std::u16string simpleInterestTotalText(const ReportSource &source)
{
    // Text that is not a number throws EConvertError here, after the first 17 lines have gone out.
    const Extended simpleInterest = parseNumber(source.fields.text(11), source.settings);
    // With 150.000 in Edit11 and InitialP at 1000, the sum is 1150.
    const Extended TotalSI = add(simpleInterest, Extended(source.values.InitialP));
    return generalText(TotalSI, source.settings);
}

} // namespace

void writeReportLines(TextDevice &device, const ReportSource &source)
{
    for (const ReportLine &line : reportLines) {
        switch (line.insert) {
        case ReportInsert::None:
            device.write(line.before);
            break;
        case ReportInsert::Field:
            // Successive writes join on one line: with 5 in Edit3, the eighth entry reads
            // "Interest rate 5%".
            device.write(line.before);
            device.write(source.fields.text(line.editNumber));
            break;
        case ReportInsert::SimpleInterestTotal: {
            // Converted before the line starts: a failure leaves no piece of it on the page.
            const std::u16string TempStr = simpleInterestTotalText(source);
            device.write(line.before);
            device.write(TempStr);
            break;
        }
        case ReportInsert::PrintDate:
            device.write(line.before);
            device.write(shortDateText(source.printDate, source.settings));
            break;
        }
        device.write(line.after);
        // A failing step ends the loop; closing the device is left to the caller.
        checkStep(device.endLine());
    }
}
