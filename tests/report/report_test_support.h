#pragma once

// Helpers shared by the report's Qt tests: the calculator's states the report is printed from,
// the report expected for the worked example, a QPrinter that writes a PDF file instead of
// going to CUPS, the text of such a file, and the checks of a thrown failure.

#include "calculator_values.h"
#include "date_text.h"
#include "exceptions.h"
#include "memory_fields.h"
#include "regional_settings.h"
#include "solve_operations.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

namespace report_test {

inline QString qs(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

inline std::u16string u16(const QString &text)
{
    return text.toStdU16String();
}

/// The fields and values the report is printed from.
struct Calculator
{
    MemoryFields fields;
    CalculatorValues values;
};

/// The window's states of the worked example, made with the calculator's own operations.
enum class State { StartUp, TestDefaults, Calculated };

inline Calculator calculatorIn(State state)
{
    Calculator calculator;
    if (state != State::StartUp)
        loadTestDefaults(calculator.fields);
    if (state == State::Calculated)
        calculateTotal(calculator.values, calculator.fields, RegionalSettings {});
    return calculator;
}

/// The day the report tests print on, and its text in the default short date pattern m/d/yy.
inline DateValue printDay()
{
    return dateValue(2024, 6, 14);
}
inline const QString printDayText = QStringLiteral("6/14/24");

/// The 21 lines of the worked example, printed on printDay().
inline QStringList workedExampleLines()
{
    return {
        "",
        "",
        "SAVINGS TARGET USING COMPOUND INTEREST",
        "",
        "Program assumes that interest is added to the principal each period e.g. monthly or daily",
        "",
        "Initial Principal $5000.0",
        "Interest rate 3.50%",
        "Compounded 12 times per year",
        "Tenure 4.5 in number of years",
        "Actual Interest $851.562",
        "Final total in bank $5851.562",
        "",
        "",
        "",
        "If you used Simple Interest (P*R/100*T)",
        "Simple interest received = $787.500",
        "Total using simple interest = $5787.5",
        "",
        "",
        "Printed on 6/14/24 using compound interest calculator written by Quillmarsh",
    };
}

/// Lines with text only: what a PDF's text gives back of them.
inline QStringList withoutEmptyLines(QStringList lines)
{
    lines.removeAll(QString());
    return lines;
}

/// A printer that writes a PDF file at high resolution, standing in for a CUPS queue.
inline std::unique_ptr<QPrinter> pdfPrinter(const QString &path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

/// The pages of a PDF file as pdftotext reads them: each page's non-empty lines, with the
/// spaces at their ends dropped. pdftotext reads a run of spaces inside a line as one. Empty
/// when the file cannot be read.
inline QList<QStringList> pdfPages(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, "-" });
    if (!pdftotext.waitForFinished() || pdftotext.exitCode() != 0)
        return {};
    // Compatibility forms read back as what was written: the font's "fi" ligature as "fi".
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput())
                            .normalized(QString::NormalizationForm_KC)
                            .split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    QList<QStringList> result;
    for (const QString &page : pages) {
        QStringList lines;
        for (const QString &line : page.split(u'\n')) {
            QString text = line;
            while (!text.isEmpty() && text.back().isSpace())
                text.chop(1);
            if (!text.isEmpty())
                lines << text;
        }
        result << lines;
    }
    return result;
}

inline bool havePdftotext()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

/// The class name and message of the failure that action throws, or "" when it throws none.
inline QString failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &failure) {
        return QString::fromLatin1(failure.className()) + QStringLiteral(": ")
            + qs(failure.message());
    }
    return {};
}

} // namespace report_test
