// A seeded random walk over the window: typing, clicks on every button, keyboard, resizes, changes
// of the decimal separator and reloads of the regional settings. Print results finds no printing
// system here (CUPS_SERVER names none) and reports that. Whatever happens, nothing may escape
// the failure box, and a solve that reported nothing must leave its result copied exactly.

#include "calculator_values.h"
#include "edit_field.h"
#include "locale_settings.h"
#include "main_window.h"
#include "modal_box.h"
#include "regional_settings.h"

#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Texts typed into fields: figures under either separator, the example, the edges of the double
// range, zero, signs, exponents and junk.
const char *const typedTexts[] = {
    "",
    " ",
    "0",
    "1",
    "12",
    "-1",
    "+5",
    "3.50",
    "3,50",
    "5851.562",
    "5000.0",
    "4.5",
    "1e3",
    "1E308",
    "1e309",
    "-1e309",
    "4.9e-324",
    "1e-400",
    "0.0000001",
    "365",
    "0.5",
    "-0.5",
    "99999999999999999999",
    "1.7976931348623157e308",
    "abc",
    "1..2",
    "1,,2",
    ".",
    ",",
    "-",
    "e5",
    "1e",
    "12abc",
    " 12",
    "12 ",
    "١٢",
    "１２",
    "\xc3\xa9",
    "NaN",
    "INF",
    "0x10",
    "1/2",
};

enum class Solve { Total, Years, Principal, InterestPercent, Other, Print };

struct SolveFields
{
    EditField *result;
    EditField *copy;
};

const char *const arithmeticFailures[] = {
    "Invalid floating point operation.",
    "Floating point division by zero.",
    "Floating point overflow.",
};

/// What Print results may report without a printing system to ask.
bool isPrintFailure(const QString &text)
{
    return text.startsWith(u"System Error.  Code: ")
        || text == u"There is no default printer currently selected.";
}

} // namespace

class MonkeyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tenThousandRandomEvents();

private:
    QString randomText();
    void clickAndCheck(QPushButton *button, Solve solve);

    QRandomGenerator random_ { 20240606 };
    std::unique_ptr<TForm1> form_;
    int messages_ = 0;
    int failures_ = 0;
    int successfulSolves_ = 0;
    bool printing_ = false;
};

QString MonkeyTest::randomText()
{
    const auto count = static_cast<quint32>(std::size(typedTexts));
    if (random_.bounded(8) != 0)
        return QString::fromUtf8(typedTexts[random_.bounded(count)]);
    // Now and then a random run of printable characters.
    QString junk;
    const int length = random_.bounded(12);
    for (int i = 0; i < length; ++i)
        junk.append(QChar(char16_t(u' ' + random_.bounded(95))));
    return junk;
}

void MonkeyTest::clickAndCheck(QPushButton *button, Solve solve)
{
    const int messagesBefore = messages_;
    const int failuresBefore = failures_;
    printing_ = solve == Solve::Print;
    if (random_.bounded(2) == 0) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        button->setFocus();
        QTest::keyClick(button, random_.bounded(2) == 0 ? Qt::Key_Space : Qt::Key_Return);
    }
    printing_ = false;
    if (solve == Solve::Other || solve == Solve::Print || messages_ != messagesBefore
        || failures_ != failuresBefore)
        return;

    const SolveFields fields[] = {
        { form_->Edit6, form_->Edit1 },
        { form_->Edit7, form_->Edit5 },
        { form_->Edit8, form_->Edit2 },
        { form_->Edit9, form_->Edit3 },
    };
    const SolveFields &solved = fields[static_cast<int>(solve)];
    QCOMPARE(calculatorValues().ErrorFlag, 0);
    QVERIFY(!solved.result->text().isEmpty());
    QCOMPARE(solved.copy->text(), solved.result->text());
    ++successfulSolves_;
}

void MonkeyTest::tenThousandRandomEvents()
{
    calculatorValues() = {};
    const RegionalSettings original = regionalSettings();
    const ModalBoxPresenter previous = setModalBoxPresenter([this](const ModalBox &box) {
        if (box.icon == QMessageBox::NoIcon) {
            QVERIFY(box.text.startsWith(u"Input error in ("));
            ++messages_;
            return;
        }
        // Only the arithmetic failures of a solve, or the printing system's, reach the failure box.
        QCOMPARE(box.icon, QMessageBox::Critical);
        if (printing_)
            QVERIFY2(isPrintFailure(box.text), qPrintable(box.text));
        else
            QVERIFY2(std::ranges::find(arithmeticFailures, box.text.toStdString())
                    != std::end(arithmeticFailures),
                qPrintable(box.text));
        ++failures_;
    });

    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    form_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    EditField *const fields[]
        = { form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4, form_->Edit5, form_->Edit6,
              form_->Edit7, form_->Edit8, form_->Edit9, form_->Edit10, form_->Edit11 };
    const std::pair<QPushButton *, Solve> buttons[] = {
        { form_->Button1, Solve::Total },
        { form_->Button2, Solve::Years },
        { form_->Button3, Solve::Principal },
        { form_->Button4, Solve::InterestPercent },
        { form_->Button5, Solve::Other },
        { form_->Button6, Solve::Print },
    };

    for (int event = 0; event < 10000; ++event) {
        const int kind = random_.bounded(100);
        if (kind < 30) {
            EditField *field = fields[random_.bounded(11)];
            field->setText(randomText());
        } else if (kind < 40) {
            EditField *field = fields[random_.bounded(5)];
            field->setFocus(Qt::TabFocusReason);
            const QString text = randomText();
            // QTest types ASCII only; other characters arrive as an input method would send them.
            const bool ascii = std::ranges::all_of(text, [](QChar c) { return c.unicode() < 128; });
            if (ascii)
                QTest::keyClicks(field, text);
            else
                field->insert(text);
        } else if (kind < 80) {
            const auto &[button, solve] = buttons[random_.bounded(6)];
            clickAndCheck(button, solve);
        } else if (kind < 88) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } else if (kind < 95) {
            form_->resize(40 + random_.bounded(1400), 40 + random_.bounded(1000));
        } else if (kind < 98) {
            // The user changed the regional settings: the decimal separator flips.
            RegionalSettings &settings = regionalSettings();
            settings.decimalSeparator = settings.decimalSeparator == u'.' ? u',' : u'.';
        } else {
            // The system announced a change: the settings are read again, as on LocaleChange.
            regionalSettings() = loadRegionalSettings();
        }
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("after event %1").arg(event)));
    }
    qInfo("%d message dialogs, %d failure boxes, %d clean solves", messages_, failures_,
        successfulSolves_);
    QVERIFY(successfulSolves_ > 100);
    QVERIFY(failures_ > 0);

    form_.reset();
    regionalSettings() = original;
    setModalBoxPresenter(previous);
}

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
