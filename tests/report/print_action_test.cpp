// The print action from the press to the paper: the dialog answered by a stub in the user's
// place, the printer a real QPrinter writing a PDF file, read back with pdftotext.

#include "print_action.h"
#include "print_dialog.h"
#include "printer.h"
#include "report_test_support.h"
#include "skip_or_fail.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QMap>
#include <QPainter>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace report_test;

namespace {

/// Answers the print dialog in the user's place, after letting a row act while it is "open".
class DialogStub final : public PrintDialogRunner
{
public:
    bool execute(QPrinter &printer) override
    {
        ++shown;
        shownOn = &printer;
        copiesShown = printer.copyCount();
        if (whileOpen)
            whileOpen(printer);
        return answer;
    }

    bool answer = true;
    std::function<void(QPrinter &)> whileOpen;
    int shown = 0;
    QPrinter *shownOn = nullptr;
    int copiesShown = 0;
};

const QString emptyText = QStringLiteral("EConvertError: '' is not a valid floating point value");

/// How high a word stands on the first page of a PDF, in points, as pdftotext's bounding box
/// gives it (from the size and the face of its font); 0 when the word is not there.
double heightOnPaper(const QString &path, const QString &word)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), path, "-" });
    if (!pdftotext.waitForFinished() || pdftotext.exitCode() != 0)
        return 0;
    const QString number = QStringLiteral("([-0-9.]+)");
    const QRegularExpression box(
        QStringLiteral("<word xMin=\"%1\" yMin=\"%1\" xMax=\"%1\" yMax=\"%1\">%2</word>")
            .arg(number, word));
    const QRegularExpressionMatch found
        = box.match(QString::fromUtf8(pdftotext.readAllStandardOutput()));
    return found.hasMatch() ? found.captured(4).toDouble() - found.captured(2).toDouble() : 0;
}

} // namespace

class PrintActionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void press_data();
    void press();
    void dateOfThePress();
    void choiceKeptUntilTheEnd();
    void twelvePoints();
    void printDialogOptions();

private:
    QTemporaryDir directory_;
    QString path_;
};

void PrintActionTest::initTestCase()
{
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    QVERIFY(directory_.isValid());
    if (!havePdftotext())
        SKIP_OR_FAIL("pdftotext (poppler-utils) is not installed");
}

void PrintActionTest::init()
{
    path_ = directory_.filePath(QStringLiteral("report.pdf"));
    QFile::remove(path_);
}

void PrintActionTest::press_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("haveDefaultPrinter");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("expectedFailure");
    QTest::addColumn<int>("expectedDialogs");
    QTest::addColumn<bool>("expectedPrinted");
    /// The printed lines that hold text, as pdftotext reads them (two spaces as one).
    QTest::addColumn<QStringList>("expectedLines");

    const QStringList example = withoutEmptyLines(workedExampleLines());
    QTest::newRow("worked example, OK")
        << int(State::Calculated) << true << true << QString() << 1 << true << example;
    QTest::newRow("Cancel prints nothing and shows nothing")
        << int(State::Calculated) << true << false << QString() << 1 << false << QStringList();
    QTest::newRow("start-up: lines 1 to 17 are printed, then the empty text fails")
        << int(State::StartUp) << true << true << emptyText << 1 << true
        << QStringList { "SAVINGS TARGET USING COMPOUND INTEREST", example[1],
               "Initial Principal $", "Interest rate %", "Compounded times per year",
               "Tenure in number of years", "Actual Interest $", "Final total in bank $",
               "If you used Simple Interest (P*R/100*T)", "Simple interest received = $" };
    QTest::newRow("no default printer: the dialog is never shown")
        << int(State::Calculated) << false << true
        << QStringLiteral("EPrinter: There is no default printer currently selected") << 0 << false
        << QStringList();
}

void PrintActionTest::press()
{
    QFETCH(int, state);
    QFETCH(bool, haveDefaultPrinter);
    QFETCH(bool, answer);
    QFETCH(QString, expectedFailure);
    QFETCH(int, expectedDialogs);
    QFETCH(bool, expectedPrinted);
    QFETCH(QStringList, expectedLines);

    const Calculator calculator = calculatorIn(State(state));
    PrinterObject printer([&]() -> std::unique_ptr<QPrinter> {
        return haveDefaultPrinter ? pdfPrinter(path_) : nullptr;
    });
    DialogStub dialog;
    dialog.answer = answer;

    const QString failure = failureOf(
        [&] { printResults(calculator.fields, calculator.values, dialog, printer, printDay); });

    QCOMPARE(failure, expectedFailure);
    QCOMPARE(dialog.shown, expectedDialogs);
    if (dialog.shown)
        QCOMPARE(dialog.shownOn, &printer.current());
    QVERIFY(!printer.printing());
    QCOMPARE(QFile::exists(path_), expectedPrinted);
    if (expectedPrinted)
        QCOMPARE(pdfPages(path_), QList<QStringList> { expectedLines });
}

void PrintActionTest::dateOfThePress()
{
    // The date is taken before the dialog: one confirmed after midnight prints the day before.
    DateValue today = printDay();
    DialogStub dialog;
    dialog.whileOpen = [&](QPrinter &) { today += 1; };
    const Calculator calculator = calculatorIn(State::Calculated);
    PrinterObject printer([&] { return pdfPrinter(path_); });

    printResults(calculator.fields, calculator.values, dialog, printer, [&] { return today; });

    const QList<QStringList> pages = pdfPages(path_);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0].last(), workedExampleLines().last());
}

void PrintActionTest::choiceKeptUntilTheEnd()
{
    const Calculator calculator = calculatorIn(State::Calculated);
    PrinterObject printer([&] { return pdfPrinter(path_); });
    DialogStub dialog;

    // OK with three copies: the report is written once; the copies are the printer's setting.
    dialog.whileOpen = [](QPrinter &chosen) { chosen.setCopyCount(3); };
    printResults(calculator.fields, calculator.values, dialog, printer, printDay);
    QPrinter *chosen = &printer.current();
    QCOMPARE(chosen->copyCount(), 3);
    QCOMPARE(pdfPages(path_).size(), 1);

    // The next dialog opens on that printer with its settings; Cancel keeps them.
    QFile::remove(path_);
    dialog.answer = false;
    dialog.whileOpen = nullptr;
    printResults(calculator.fields, calculator.values, dialog, printer, printDay);
    QCOMPARE(dialog.shownOn, chosen);
    QCOMPARE(dialog.copiesShown, 3);
    QCOMPARE(&printer.current(), chosen);
    QCOMPARE(chosen->copyCount(), 3);
    QVERIFY(!QFile::exists(path_));
}

void PrintActionTest::twelvePoints()
{
    // Whatever size the printer's font had before, the report is printed at 12 points: its
    // heading is as high on paper as the same word drawn by Qt itself in the same face at 12
    // points, and not as high as at 11 or 13.
    const Calculator calculator = calculatorIn(State::Calculated);
    PrinterObject printer([&] { return pdfPrinter(path_); });
    printer.font().setPointSize(30);
    DialogStub dialog;
    printResults(calculator.fields, calculator.values, dialog, printer, printDay);
    QCOMPARE(printer.font().pointSize(), 12);
    const double printed = heightOnPaper(path_, QStringLiteral("SAVINGS"));

    QMap<int, double> drawn;
    for (const int points : { 11, 12, 13 }) {
        const QString path = directory_.filePath(QStringLiteral("drawn%1.pdf").arg(points));
        const auto reference = pdfPrinter(path);
        QFont font = printer.font();
        font.setPointSize(points);
        QPainter painter(reference.get());
        painter.setFont(font);
        painter.drawText(QPoint(0, 100), QStringLiteral("SAVINGS"));
        painter.end();
        drawn.insert(points, heightOnPaper(path, QStringLiteral("SAVINGS")));
    }
    QVERIFY2(printed > 0, "the heading was not found on paper");
    QVERIFY2(qAbs(printed - drawn[12]) < 0.01,
        qPrintable(QStringLiteral("%1 pt high; at 12 points: %2").arg(printed).arg(drawn[12])));
    QVERIFY(drawn[11] < printed - 0.5 && printed + 0.5 < drawn[13]);
}

void PrintActionTest::printDialogOptions()
{
    // Qt's own dialog, modal over the window that owns it, answered by a timer. The timer's
    // checks only note what is wrong and always close the dialog: a check that returned from
    // the timer would leave exec() waiting for a user until the test's time limit.
    QWidget window;
    PrintDialog dialog(&window);
    QCOMPARE(dialog.parent(), &window);
    QPrinter printer;
    for (const bool accept : { false, true }) {
        QStringList wrong;
        const auto check = [&](bool holds, const QString &what) {
            if (!holds)
                wrong << what;
        };
        // A timer of this iteration's own: one that never fired dies with it.
        QTimer answer;
        answer.setSingleShot(true);
        bool seen = false;
        connect(&answer, &QTimer::timeout, this, [&] {
            seen = true;
            auto *shown = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            check(shown, QStringLiteral("the print dialog is the active modal window"));
            if (!shown) {
                // Close whatever dialog exec() runs, so that it returns.
                for (QWidget *widget : QApplication::topLevelWidgets()) {
                    if (auto *open = qobject_cast<QDialog *>(widget); open && open->isVisible())
                        open->reject();
                }
                return;
            }
            check(shown->parentWidget() == &window, QStringLiteral("owned by the window"));
            check(shown->printer() == &printer, QStringLiteral("on the printer given"));
            check(!shown->testOption(QAbstractPrintDialog::PrintToFile),
                QStringLiteral("no print to file"));
            check(!shown->testOption(QAbstractPrintDialog::PrintPageRange),
                QStringLiteral("no page range"));
            check(!shown->testOption(QAbstractPrintDialog::PrintSelection),
                QStringLiteral("no selection"));
            check(!shown->testOption(QAbstractPrintDialog::PrintCurrentPage),
                QStringLiteral("no current page"));
            // Qt shows its page ranges, odd/even page set and page order all the same: none can
            // be used.
            for (const char *name :
                { "printRange", "from", "to", "pagesRadioButton", "pagesLineEdit",
                    "printCurrentPage", "printSelection", "pageSetCombo", "reverse" }) {
                auto *control = shown->findChild<QWidget *>(QLatin1String(name));
                check(control && !control->isEnabled(),
                    QStringLiteral("%1 is there and disabled").arg(QLatin1String(name)));
            }
            // No CUPS here, so no queue to list: nothing to print on.
            auto *buttons = shown->findChild<QDialogButtonBox *>();
            QPushButton *ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
            check(ok && !ok->isEnabled(), QStringLiteral("OK is there and disabled"));
            accept ? shown->accept() : shown->reject();
        });
        answer.start(0);
        const bool accepted = dialog.execute(printer);
        QVERIFY(seen);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        QCOMPARE(accepted, accept);
    }
}

QTEST_MAIN(PrintActionTest)
#include "print_action_test.moc"
