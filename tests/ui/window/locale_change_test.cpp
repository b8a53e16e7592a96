// A change of the regional settings while the program runs: after the application is told of a
// locale change, the next click reads and writes numbers with the new decimal separator, and the
// next print writes its figure and its date in the new forms. Texts already in the fields stay.
//
// The process runs under de_DE from the start (see main), while the record is first set to what
// an en_US start-up leaves in it: the locale change then brings in the German settings.

#include "application.h"
#include "calculator_values.h"
#include "edit_field.h"
#include "main_window.h"
#include "modal_box.h"
#include "print_action.h"
#include "print_dialog.h"
#include "printer.h"
#include "regional_settings.h"
#include "report_test_support.h"
#include "skip_or_fail.h"

#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace report_test;

namespace {

/// Answers the print dialog with OK in the user's place.
class ConfirmingDialog final : public PrintDialogRunner
{
public:
    bool execute(QPrinter &) override { return true; }
};

} // namespace

class LocaleChangeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void nextClickAndNextPrintUseTheNewSettings();

private:
    /// "Print results" as Button6Click runs it, on a PDF file instead of a CUPS queue, dated
    /// printDay(): the printed lines that hold text.
    QStringList printed(TForm1 &form);

    QTemporaryDir directory_;
};

void LocaleChangeTest::initTestCase()
{
    QVERIFY(directory_.isValid());
    if (!havePdftotext())
        SKIP_OR_FAIL("pdftotext (poppler-utils) is not installed");
}

QStringList LocaleChangeTest::printed(TForm1 &form)
{
    const QString path = directory_.filePath(QStringLiteral("report.pdf"));
    QFile::remove(path);
    PrinterObject printer([&] { return pdfPrinter(path); });
    ConfirmingDialog dialog;
    printResults(form, calculatorValues(), dialog, printer, printDay);
    const QList<QStringList> pages = pdfPages(path);
    return pages.size() == 1 ? pages.first() : QStringList { QStringLiteral("not one page") };
}

void LocaleChangeTest::nextClickAndNextPrintUseTheNewSettings()
{
    // The record as an en_US start-up leaves it: full stop, slash, m/d/yy.
    regionalSettings() = RegionalSettings {};
    calculatorValues() = {};
    QStringList boxes;
    const ModalBoxPresenter previous
        = setModalBoxPresenter([&](const ModalBox &box) { boxes.append(box.text); });
    const auto restorePresenter = qScopeGuard([&] { setModalBoxPresenter(previous); });
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QTest::mouseClick(form.Button5, Qt::LeftButton);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(form.Edit6->text(), QStringLiteral("5851.562"));
    QCOMPARE(printed(form), withoutEmptyLines(workedExampleLines()));

    QEvent localeChange(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &localeChange);

    // The fields keep their texts, which the next click can no longer read but for "12".
    QCOMPARE(form.Edit2->text(), QStringLiteral("5000.0"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(boxes,
        QStringList({ QStringLiteral("Input error in (2) \"Initial principal\""),
            QStringLiteral("Input error in (3) \"Interest in %\""),
            QStringLiteral("Input error in (5) \"Tenure\"") }));
    QCOMPARE(form.Edit6->text(), QStringLiteral("5851.562"));

    // Typed with the decimal comma, the worked example comes out with commas.
    form.Edit2->setText(QStringLiteral("5000,0"));
    form.Edit3->setText(QStringLiteral("3,50"));
    form.Edit5->setText(QStringLiteral("4,5"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(form.Edit6->text(), QStringLiteral("5851,562"));
    QCOMPARE(form.Edit1->text(), QStringLiteral("5851,562"));
    QCOMPARE(form.Edit10->text(), QStringLiteral("851,562"));
    QCOMPARE(form.Edit11->text(), QStringLiteral("787,500"));

    QCOMPARE(printed(form),
        QStringList({ "SAVINGS TARGET USING COMPOUND INTEREST",
            "Program assumes that interest is added to the principal each period e.g. monthly or "
            "daily",
            "Initial Principal $5000,0", "Interest rate 3,50%", "Compounded 12 times per year",
            "Tenure 4,5 in number of years", "Actual Interest $851,562",
            "Final total in bank $5851,562", "If you used Simple Interest (P*R/100*T)",
            "Simple interest received = $787,500", "Total using simple interest = $5787,5",
            "Printed on 14.06.24 using compound interest calculator written by Quillmarsh" }));
}

int main(int argc, char **argv)
{
    // The locale the change brings in, whatever the machine's.
    qputenv("LC_ALL", "de_DE.UTF-8");
    Application application(argc, argv);
    LocaleChangeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "locale_change_test.moc"
