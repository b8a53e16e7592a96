// The report's lines and the device's life around them, on a device that records each line.

#include "print_action.h"
#include "report_lines.h"
#include "report_test_support.h"
#include "text_device.h"

#include <QTest>

using namespace report_test;

namespace {

/// Records the lines written; its steps answer the results a row asks for.
class RecordingDevice final : public TextDevice
{
public:
    // Noted even when the result is a failure, so a test can tell an open that failed from one
    // that was not tried. 0 means success, other numbers are I/O error codes.
    int open() override
    {
        opened = true;
        return openResult;
    }
    void write(std::u16string_view text) override { unfinished += qs(text); }
    int endLine() override
    {
        // The line is recorded before the result is chosen, so a failing line counts among those
        // written: with failingLine 5, the fifth call finds 5 lines and answers lineResult.
        lines << unfinished;
        unfinished.clear();
        return lines.size() == failingLine ? lineResult : 0;
    }
    int close() override
    {
        closed = true;
        return closeResult;
    }

    int openResult = 0;
    // Counted from 1. As endLine() compares after adding its line, 0 matches no line and stands
    // for no failure.
    int failingLine = 0;
    int lineResult = 0;
    int closeResult = 0;
    bool opened = false;
    bool closed = false;
    QStringList lines;
    QString unfinished; ///< pieces of a line not ended yet
};

/// The texts a row puts into fields after reaching its state, as "N=text".
void setFields(MemoryFields &fields, const QStringList &edits)
{
    for (const QString &edit : edits) {
        // The text starts after the first equals sign and keeps its blanks: "3= 3.50 " puts " 3.50
        // " into field 3.
        const qsizetype equals = edit.indexOf(u'=');
        fields.setText(edit.left(equals).toInt(), u16(edit.mid(equals + 1)));
    }
}

// Works on its own copy of the lines, so the caller's example stays whole for the next row. Line
// numbers count from 1, as on the printed report.
QStringList replaced(QStringList lines, const QList<std::pair<int, QString>> &changes)
{
    for (const auto &[lineNumber, text] : changes)
        lines[lineNumber - 1] = text;
    return lines;
}

} // namespace

// lines() checks the text of the report through writeReportLines(); deviceSteps() checks through
// printReport() when the device is opened and closed and which failure comes out.
class ReportLinesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
    void deviceSteps_data();
    void deviceSteps();
};

void ReportLinesTest::lines_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<bool>("commaAndDayFirst");
    QTest::addColumn<QStringList>("expectedLines");
    QTest::addColumn<QString>("expectedFailure");

    const QString emptyText
        = QStringLiteral("EConvertError: '' is not a valid floating point value");
    // The rows below state just the lines in which they differ from this report of 21 lines.
    const QStringList example = workedExampleLines();

    QTest::newRow("worked example")
        << int(State::Calculated) << QStringList() << false << example << QString();
    QTest::newRow("start-up, every field empty: lines 1 to 17, then the empty text fails")
        << int(State::StartUp) << QStringList() << false
        << replaced(example,
               { { 7, "Initial Principal $" }, { 8, "Interest rate %" },
                   { 9, "Compounded  times per year" }, { 10, "Tenure  in number of years" },
                   { 11, "Actual Interest $" }, { 12, "Final total in bank $" },
                   { 17, "Simple interest received = $" } })
               .first(17)
        << emptyText;
    QTest::newRow("test defaults without a calculation")
        << int(State::TestDefaults) << QStringList() << false
        << replaced(
               example, { { 11, "Actual Interest $" }, { 17, "Simple interest received = $" } })
               .first(17)
        << emptyText;
    QTest::newRow("field (2) edited after the calculation: line 18 keeps InitialP")
        << int(State::Calculated) << QStringList { "2=7000.00" } << false
        << replaced(example, { { 7, "Initial Principal $7000.00" } }) << QString();
    QTest::newRow("field texts printed as they stand")
        << int(State::Calculated) << QStringList { "3= 3.50 ", "4=12\t\r", "11= 787.500 " } << false
        << replaced(example,
               { { 8, "Interest rate  3.50 %" }, { 9, "Compounded 12\t\r times per year" },
                   { 17, "Simple interest received = $ 787.500 " } })
        << QString();
    QTest::newRow("simple interest that is not a number: line 18 left out altogether")
        << int(State::Calculated) << QStringList { "11=787.5x" } << false
        << replaced(example, { { 17, "Simple interest received = $787.5x" } }).first(17)
        << QStringLiteral("EConvertError: '787.5x' is not a valid floating point value");
    // The comma has to work both ways: "787,25" is read as a number, and the sum with an InitialP
    // of 5000 is written as "5787,25". The slashes of the date pattern come out as the date
    // separator, a full stop.
    QTest::newRow("the user's decimal separator and short date pattern")
        << int(State::Calculated) << QStringList { "11=787,25" } << true
        << replaced(example,
               { { 17, "Simple interest received = $787,25" },
                   { 18, "Total using simple interest = $5787,25" },
                   { 21,
                       "Printed on 14.06.2024 using compound interest calculator written by "
                       "Quillmarsh" } })
        << QString();
}

void ReportLinesTest::lines()
{
    QFETCH(int, state);
    QFETCH(QStringList, edits);
    QFETCH(bool, commaAndDayFirst);
    QFETCH(QStringList, expectedLines);
    QFETCH(QString, expectedFailure);

    Calculator calculator = calculatorIn(State(state));
    setFields(calculator.fields, edits);
    RegionalSettings settings;
    if (commaAndDayFirst) {
        settings.decimalSeparator = u',';
        settings.dateSeparator = u'.';
        settings.shortDatePattern = u"dd/mm/yyyy";
    }
    // Copies taken before the report runs, to be compared with the state after it, also in the
    // rows where it fails.
    const CalculatorValues valuesBefore = calculator.values;
    const auto textsBefore = calculator.fields.texts;

    RecordingDevice device;
    const QString failure = failureOf([&] {
        writeReportLines(device, { calculator.fields, calculator.values, printDay(), settings });
    });

    QCOMPARE(failure, expectedFailure);
    QCOMPARE(device.lines, expectedLines);
    QCOMPARE(device.unfinished, QString());
    // The report changes neither the window nor the calculator values.
    QVERIFY(calculator.fields.texts == textsBefore);
    QCOMPARE(calculator.values.InitialP, valuesBefore.InitialP);
    QVERIFY(calculator.fields.messages.empty());
}

void ReportLinesTest::deviceSteps_data()
{
    QTest::addColumn<int>("openResult");
    QTest::addColumn<int>("failingLine");
    QTest::addColumn<int>("closeResult");
    QTest::addColumn<bool>("simpleInterestEmpty");
    QTest::addColumn<int>("expectedLines");
    QTest::addColumn<bool>("expectedClosed");
    QTest::addColumn<QString>("expectedFailure");

    const QString emptyText
        = QStringLiteral("EConvertError: '' is not a valid floating point value");
    // The I/O error codes differ from step to step, 103 for the open, 101 for a line and 104 for
    // the close, so the message tells which step's failure was reported.
    QTest::newRow("every step succeeds") << 0 << 0 << 0 << false << 21 << true << QString();
    // A device that did not open must not be closed.
    QTest::newRow("the open fails: nothing written, not closed")
        << 103 << 0 << 0 << false << 0 << false << QStringLiteral("EInOutError: I/O error 103");
    // The count is 5 and not 4, because the device records the line before answering with the
    // error. Nothing more is written, but the close still follows.
    QTest::newRow("line 5 fails: closed after it")
        << 0 << 5 << 0 << false << 5 << true << QStringLiteral("EInOutError: I/O error 101");
    QTest::newRow("the close fails")
        << 0 << 0 << 104 << false << 21 << true << QStringLiteral("EInOutError: I/O error 104");
    QTest::newRow("the conversion fails: closed after line 17")
        << 0 << 0 << 0 << true << 17 << true << emptyText;
    // The close is still tried after the failed conversion, and its own failure then takes the
    // place of the first one.
    QTest::newRow("the conversion and the close fail: the close's failure is reported")
        << 0 << 0 << 104 << true << 17 << true << QStringLiteral("EInOutError: I/O error 104");
}

void ReportLinesTest::deviceSteps()
{
    QFETCH(int, openResult);
    QFETCH(int, failingLine);
    QFETCH(int, closeResult);
    QFETCH(bool, simpleInterestEmpty);
    QFETCH(int, expectedLines);
    QFETCH(bool, expectedClosed);
    QFETCH(QString, expectedFailure);

    Calculator calculator = calculatorIn(State::Calculated);
    if (simpleInterestEmpty)
        calculator.fields.setText(11, u"");
    RecordingDevice device;
    device.openResult = openResult;
    device.failingLine = failingLine;
    // The same for all rows, as it counts only in a row that names a failing line.
    device.lineResult = 101;
    device.closeResult = closeResult;

    const QString failure = failureOf([&] {
        printReport(
            device, { calculator.fields, calculator.values, printDay(), RegionalSettings {} });
    });

    QCOMPARE(failure, expectedFailure);
    // Holds in the row with the failing open too, since the device notes the attempt and not its
    // success.
    QVERIFY(device.opened);
    QCOMPARE(device.lines.size(), expectedLines);
    QCOMPARE(device.closed, expectedClosed);
}

// The recording device draws nothing, so a core application without a display is enough.
QTEST_GUILESS_MAIN(ReportLinesTest)
#include "report_lines_test.moc"
