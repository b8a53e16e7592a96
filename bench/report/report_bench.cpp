// The printed report with a long text in Edit10 ("Actual Interest $"), at 10 KB, 50 KB, 100 KB
// and 1 MB, on a high-resolution QPrinter that writes PDF, the engine whose output Qt hands to
// CUPS: the page layout alone (at the printer's resolution, drawing nothing); the layout and the
// drawing on a job already open; and the whole "Print results" after the dialog's OK, through
// the printer text device, job start and end included. Each reports its time per character of
// the field text ("per_char"); the goal is a flat figure. The worked example alone gives the
// cost of any report, whatever its texts: the job's start and end.
//
//   report_bench [--benchmark_filter=...]

#include "field_text.h"

#include "calculator_values.h"
#include "memory_fields.h"
#include "print_action.h"
#include "print_dialog.h"
#include "printer.h"
#include "regional_settings.h"
#include "solve_operations.h"
#include "text_page_layout.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int reportPointSize = 12;

std::unique_ptr<QPrinter> pdfPrinter(const QString &fileName)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(fileName);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

QString outputFile()
{
    static QTemporaryDir folder;
    return folder.filePath(QStringLiteral("report.pdf"));
}

void setCharacters(benchmark::State &state, std::size_t characters)
{
    state.counters["per_char"] = benchmark::Counter(double(characters),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// Takes the pieces and draws nothing.
class CountingSink final : public PageSink
{
public:
    void drawText(QPoint topLeft, const QString &text) override
    {
        benchmark::DoNotOptimize(topLeft);
        benchmark::DoNotOptimize(text.size());
    }
    void newPage() override { ++pages; }

    int pages = 0;
};

void BM_pageLayout(benchmark::State &state)
{
    const auto characters = std::size_t(state.range(0));
    const QString text = QString::fromStdU16String(longFieldText(characters));
    const auto printer = pdfPrinter(outputFile());
    QFont font;
    font.setPointSize(reportPointSize);
    const QFontMetrics metrics(font, printer.get());
    const QSize area(printer->width(), printer->height());
    int pages = 0;
    for (auto _ : state) {
        CountingSink sink;
        TextPageLayout layout(metrics, area, sink);
        layout.write(QStringLiteral("Actual Interest $"));
        layout.write(text);
        layout.endLine();
        pages = sink.pages + 1;
    }
    setCharacters(state, characters);
    state.counters["pages"] = pages;
}

/// Draws on an open job, as the printer text device does.
class PainterSink final : public PageSink
{
public:
    PainterSink(QPainter &painter, QPrinter &printer)
        : painter_(painter)
        , printer_(printer)
        , ascent_(painter.fontMetrics().ascent())
    {
    }
    void drawText(QPoint topLeft, const QString &text) override
    {
        painter_.drawText(topLeft + QPoint(0, ascent_), text);
    }
    void newPage() override { printer_.newPage(); }

private:
    QPainter &painter_;
    QPrinter &printer_;
    int ascent_;
};

void BM_layoutAndDrawing(benchmark::State &state)
{
    const auto characters = std::size_t(state.range(0));
    const QString text = QString::fromStdU16String(longFieldText(characters));
    const auto printer = pdfPrinter(outputFile());
    QPainter painter(printer.get());
    QFont font;
    font.setPointSize(reportPointSize);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    const QSize area(printer->width(), printer->height());
    for (auto _ : state) {
        PainterSink sink(painter, *printer);
        TextPageLayout layout(metrics, area, sink);
        layout.write(QStringLiteral("Actual Interest $"));
        layout.write(text);
        layout.endLine();
        printer->newPage();
    }
    painter.end();
    setCharacters(state, characters);
}

/// The dialog answered OK at once.
class AnsweringDialog final : public PrintDialogRunner
{
public:
    bool execute(QPrinter &) override { return true; }
};

void BM_printResults(benchmark::State &state)
{
    const auto characters = std::size_t(state.range(0));
    MemoryFields fields;
    CalculatorValues values;
    loadTestDefaults(fields);
    calculateTotal(values, fields, regionalSettings());
    fields.setText(10, longFieldText(characters));
    PrinterObject printer([] { return pdfPrinter(outputFile()); });
    AnsweringDialog dialog;
    for (auto _ : state)
        printResults(fields, values, dialog, printer);
    setCharacters(state, characters);
    state.counters["pdf_bytes"] = double(QFileInfo(outputFile()).size());
}

/// The worked example alone: what any report costs, whatever its field texts.
void BM_printWorkedExample(benchmark::State &state)
{
    MemoryFields fields;
    CalculatorValues values;
    loadTestDefaults(fields);
    calculateTotal(values, fields, regionalSettings());
    PrinterObject printer([] { return pdfPrinter(outputFile()); });
    AnsweringDialog dialog;
    for (auto _ : state)
        printResults(fields, values, dialog, printer);
}
BENCHMARK(BM_printWorkedExample)->Unit(benchmark::kMillisecond);

void sizes(benchmark::internal::Benchmark *benchmark)
{
    for (const int characters : { 10'000, 50'000, 100'000, 1'000'000 })
        benchmark->Arg(characters);
    benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_pageLayout)->Apply(sizes);
BENCHMARK(BM_layoutAndDrawing)->Apply(sizes);
BENCHMARK(BM_printResults)->Apply(sizes);

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a GUI application, not a screen; nothing asks the machine's CUPS.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
