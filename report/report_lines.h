#pragma once

#include "date_text.h"

#include <array>
#include <string_view>

class CalculatorFields;
class TextDevice;
struct CalculatorValues;
struct RegionalSettings;

/// Where the text between the two fixed texts of a report line comes from.
enum class ReportInsert {
    None,
    Field, ///< the whole text of field EditN, read just before the line
    SimpleInterestTotal, ///< parse-number(Edit11) + InitialP in 80 bits, as general text
    PrintDate, ///< the short date text of the date taken at the press
};

/// One line of the report: fixed text, inserted text, fixed text, then a line end.
struct ReportLine
{
    std::u16string_view before = {};
    ReportInsert insert = ReportInsert::None;
    int editNumber = 0; ///< the field, for ReportInsert::Field
    std::u16string_view after = {};
};

/// The 21 lines of the results report, in order; an empty line is a line end alone.
extern const std::array<ReportLine, 21> reportLines;

/// What the report's figures come from, all read while the lines are written.
struct ReportSource
{
    const CalculatorFields &fields;
    const CalculatorValues &values;
    DateValue printDate;
    const RegionalSettings &settings;
};

/// Writes the 21 lines on an open device and checks each line end. Edit11 is converted for line
/// 18 before anything of that line is written, so a text that is not a number leaves lines 1 to
/// 17 on the device and throws EConvertError.
void writeReportLines(TextDevice &device, const ReportSource &source);
