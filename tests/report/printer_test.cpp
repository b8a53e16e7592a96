// The printer object's failures and job guard, and the printer text device on a real QPrinter
// that writes a PDF file, read back with pdftotext.

#include "printer.h"
#include "printer_text_device.h"
#include "report_test_support.h"
#include "skip_or_fail.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace report_test;

namespace {

// These texts are compared whole: the exception's class name, a colon and its message. An empty
// string stands for a step that did not fail.
const QString noDefault
    = QStringLiteral("EPrinter: There is no default printer currently selected");
const QString inProgress = QStringLiteral("EPrinter: Printing in progress");
const QString notPrinting = QStringLiteral("EPrinter: Printer is not currently printing");

/// Marks a line end among the pieces a row writes.
const QString lineEnd = QStringLiteral("¶");

} // namespace

// Qt Test runs the private slots in the order declared, after initTestCase(). A slot named like
// another with _data added fills the rows which that other slot then runs through, one call a row.
class PrinterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void noDefaultPrinter();
    void jobSteps_data();
    void jobSteps();
    void fontSizeHoldsAtAnyResolution();
    void deviceOutput_data();
    void deviceOutput();
    void overflowOntoSecondPage();

private:
    QString pdfPath(const QString &name) const { return directory_.filePath(name + ".pdf"); }

    // Deleted with its PDF files when the test object goes. The tests share it, so each uses file
    // names of its own.
    QTemporaryDir directory_;
};

void PrinterTest::initTestCase()
{
    // No CUPS server to ask, whatever runs on this machine.
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    // A failure here makes Qt Test skip the test slots, as they would have nowhere to write.
    QVERIFY(directory_.isValid());
}

void PrinterTest::noDefaultPrinter()
{
    // CUPS cannot be reached: the system's failure, not an absent printer.
    const QString unreachable
        = QStringLiteral("EOSError: System Error.  Code: 1282.\nserver-error-service-unavailable");
    // With no lookup passed in, the object asks the system, so this part relies on the CUPS_SERVER
    // value set in initTestCase().
    PrinterObject system;
    QCOMPARE(failureOf([&] { system.current(); }), unreachable);
    QCOMPARE(failureOf([&] { system.current(); }), unreachable); // the next press asks again

    // Each use looks again until a printer is found, then keeps it.
    int lookups = 0;
    // The count goes up before it is compared, so the first call answers null and the second a PDF
    // printer.
    PrinterObject printer([&]() -> std::unique_ptr<QPrinter> {
        return ++lookups == 1 ? nullptr : pdfPrinter(pdfPath("found"));
    });
    QCOMPARE(failureOf([&] { printer.current(); }), noDefault);
    QCOMPARE(failureOf([&] { printer.current(); }), QString());
    QPrinter *found = &printer.current();
    QCOMPARE(&printer.current(), found);
    // Four uses, two lookups: the first found nothing, the second found the printer, and the last
    // two got the same object back without asking again.
    QCOMPARE(lookups, 2);
}

void PrinterTest::jobSteps_data()
{
    QTest::addColumn<QString>("outputFile");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expectedFailure");
    QTest::addColumn<bool>("expectedPrinting");

    const QString file = QStringLiteral("job");
    // The steps run in order up to the first one that throws. The last column is the job state
    // after that, so a refused step must leave an open job open and a closed one closed.
    QTest::newRow("one job after another")
        << file << QStringList { "begin", "page", "end", "begin", "end" } << QString() << false;
    QTest::newRow("a second job while one is open")
        << file << QStringList { "begin", "begin" } << inProgress << true;
    QTest::newRow("a new choice while a job is open")
        << file << QStringList { "begin", "accept" } << inProgress << true;
    QTest::newRow("a choice the printing system can describe")
        << file << QStringList { "accept" } << QString() << false;
    QTest::newRow("a page with no job") << file << QStringList { "page" } << notPrinting << false;
    QTest::newRow("drawing with no job")
        << file << QStringList { "canvas" } << notPrinting << false;
    QTest::newRow("ending a job twice")
        << file << QStringList { "begin", "end", "end" } << notPrinting << false;
    // The folder in this path does not exist, so the output file cannot be created. The failed
    // begin must not leave the object believing that it is printing.
    QTest::newRow("a printer Qt cannot open")
        << QStringLiteral("missing-folder/job") << QStringList { "begin" }
        << QStringLiteral("EPrinter: Printer selected is not valid") << false;
}

void PrinterTest::jobSteps()
{
    QFETCH(QString, outputFile);
    QFETCH(QStringList, steps);
    QFETCH(QString, expectedFailure);
    QFETCH(bool, expectedPrinting);

    PrinterObject printer([&] { return pdfPrinter(pdfPath(outputFile)); });
    // One failureOf() surrounds the whole loop, so a throw skips the steps left in the row. A new
    // step word needs a branch of its own below.
    const QString failure = failureOf([&] {
        for (const QString &step : steps) {
            if (step == "begin")
                printer.beginDoc();
            else if (step == "page")
                printer.newPage();
            else if (step == "end")
                printer.endDoc();
            else if (step == "canvas")
                printer.canvas();
            else if (step == "accept")
                printer.acceptChoice();
        }
    });

    QCOMPARE(failure, expectedFailure);
    QCOMPARE(printer.printing(), expectedPrinting);
    // The rows that expect an open job end it here, so that the printer is not destroyed in the
    // middle of one.
    if (printer.printing())
        printer.endDoc();
}

void PrinterTest::fontSizeHoldsAtAnyResolution()
{
    // The canvas font keeps its point size at the printer's resolution: its height in device
    // units grows with the resolution.
    QList<int> heights;
    for (int resolution : { 300, 1200 }) {
        PrinterObject printer([&] {
            auto pdf = pdfPrinter(pdfPath(QStringLiteral("font%1").arg(resolution)));
            // Qt wants the resolution set before painting begins, so the lookup sets it before
            // handing the printer over.
            pdf->setResolution(resolution);
            return pdf;
        });
        printer.font().setPointSize(12);
        printer.beginDoc();
        QCOMPARE(printer.canvas().font().pointSize(), 12);
        heights << printer.canvas().fontMetrics().height();
        printer.endDoc();
    }
    // From 300 to 1200 dots per inch the height should grow fourfold. Heights are whole numbers,
    // so a 50th of the larger one is allowed as rounding: 58 and 232 differ by 0 where 4 is
    // allowed, while a font stuck at 58 would differ by 174 where 1 is allowed.
    QVERIFY2(qAbs(heights[1] - 4 * heights[0]) <= heights[1] / 50,
        qPrintable(QStringLiteral("%1 and %2").arg(heights[0]).arg(heights[1])));
}

void PrinterTest::deviceOutput_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QStringList>("expectedPages"); ///< each page's lines, joined by "|"

    // The two line ends in a row make an empty line, which does not show up in the lines read
    // back.
    QTest::newRow("pieces continue each other; line ends")
        << QStringList { "Interest rate ", "3.50", "%", lineEnd, lineEnd, "Tenure 4.5", lineEnd }
        << QStringList { "Interest rate 3.50%|Tenure 4.5" };
    // The form feed sits inside a piece: the text before it ends the first page and the text after
    // it begins the next.
    QTest::newRow("a form feed starts a new page") << QStringList { "first", lineEnd,
        "second\fthird", lineEnd } << QStringList { "first|second", "third" };
    // Had the carriage return gone back to the left margin, " in years" would be printed over
    // "Tenure".
    QTest::newRow("a carriage return moves nothing") << QStringList { "Tenure 4.5\r", " in years",
        lineEnd } << QStringList { "Tenure 4.5 in years" };
}

void PrinterTest::deviceOutput()
{
    if (!havePdftotext())
        SKIP_OR_FAIL("pdftotext (poppler-utils) is not installed");
    QFETCH(QStringList, pieces);
    QFETCH(QStringList, expectedPages);

    // The first 12 characters of the row's name become the file name, for example "pieces conti".
    // New rows should differ within them and hold no slash, which would name a folder.
    const QString path = pdfPath(QString::fromLatin1(QTest::currentDataTag()).left(12));
    PrinterObject printer([&] { return pdfPrinter(path); });
    printer.font().setPointSize(12);
    PrinterTextDevice device(printer);
    QCOMPARE(device.open(), 0);
    QVERIFY(printer.printing());
    for (const QString &piece : pieces) {
        // The mark counts as a line end only when it is the whole piece; inside a longer piece it
        // would be written as text.
        if (piece == lineEnd)
            QCOMPARE(device.endLine(), 0);
        else
            device.write(u16(piece));
    }
    // The PDF file is complete only when the job has ended, so the device is closed before
    // pdftotext reads it.
    QCOMPARE(device.close(), 0);
    QVERIFY(!printer.printing());

    QStringList pages;
    for (const QStringList &page : pdfPages(path))
        pages << page.join(u'|');
    QCOMPARE(pages, expectedPages);
}

void PrinterTest::overflowOntoSecondPage()
{
    if (!havePdftotext())
        SKIP_OR_FAIL("pdftotext (poppler-utils) is not installed");
    const QString path = pdfPath(QStringLiteral("overflow"));
    PrinterObject printer([&] { return pdfPrinter(path); });
    printer.font().setPointSize(12);
    PrinterTextDevice device(printer);
    // Opened before the text is measured, because canvas() throws while no job is open.
    device.open();
    // Text lines are the font height + 2 apart; one more line fits while its bottom stays on
    // the page.
    const int textHeight = printer.canvas().fontMetrics().height();
    // The first line needs its height alone, each further one its height and the gap of 2. With a
    // page 3000 high and text 50 high, 2950 / 52 gives 56, plus 1 is 57 lines: the last ends at
    // 2962, and one more would end at 3014.
    const int linesPerPage = (printer.current().height() - textHeight) / (textHeight + 2) + 1;
    QStringList lines;
    // Five lines too many, so the break has to come by itself, without a form feed.
    for (int number = 1; number <= linesPerPage + 5; ++number) {
        lines << QStringLiteral("Line %1").arg(number);
        device.write(u16(lines.last()));
        device.endLine();
    }
    device.close();

    const QList<QStringList> pages = pdfPages(path);
    QCOMPARE(pages.size(), 2);
    // Comparing both pages in full shows that the break comes neither a line early nor a line
    // late, and that no line is lost or printed twice at it.
    QCOMPARE(pages[0], lines.first(linesPerPage));
    QCOMPARE(pages[1], lines.sliced(linesPerPage));
}

// Fonts and painting on a QPrinter need a GUI application, which this macro creates.
QTEST_MAIN(PrinterTest)
#include "printer_test.moc"
