// Benchmarks of the calculation core, each side by side with its C-library counterpart on the
// same inputs: parse-number against strtold, fixed three-decimal text against
// snprintf("%.3Lf"), general text against snprintf("%.15Lg"); one whole "Calculate Total"
// and one "Calculate Interest %" on in-memory fields after "Load test defaults" (gathering,
// arithmetic and texts); and one ln and one e^x as the solves call them. Each iteration handles
// every input of its set once.

#include "calculator_values.h"
#include "checked_arithmetic.h"
#include "memory_fields.h"
#include "number_text.h"
#include "regional_settings.h"
#include "solve_operations.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Texts a user types or the calculator writes back.
const std::vector<std::string> numberTexts { "5851.562", "5000.0", "3.50", "12", "4.5",
    "851.562", "787.500", "0.035", "1234567.891", "-2.5E-7", "1.23456789E011", "100",
    "0.0349999", "9999999999.000", "1e300", " 42 " };

std::vector<std::u16string> asUtf16(const std::vector<std::string> &texts)
{
    std::vector<std::u16string> out;
    for (const auto &t : texts)
        out.emplace_back(t.begin(), t.end());
    return out;
}

// Figures as the solves produce them: the core's values and the C library's long doubles,
// both read from the same texts.
const std::vector<std::string> figureTexts { "5851.5622131352666", "851.5622131352666", "787.5",
    "4.4999990", "5000.000123", "3.5000000000000004", "0.0625", "-1234.5678", "12345678.9876",
    "123456789012.5", "0.00009", "0.333333333333333333342", "999999999999999.0", "1e20",
    "-0.0004", "0.0" };

std::vector<Extended> extendedFigures()
{
    std::vector<Extended> out;
    for (const auto &t : asUtf16(figureTexts))
        out.push_back(parseNumber(t, RegionalSettings {}));
    return out;
}

std::vector<long double> longDoubleFigures()
{
    std::vector<long double> out;
    for (const auto &t : figureTexts)
        out.push_back(std::strtold(t.c_str(), nullptr));
    return out;
}

void BM_parseNumber(benchmark::State &state)
{
    const auto texts = asUtf16(numberTexts);
    const RegionalSettings settings;
    for (auto _ : state)
        for (const auto &t : texts)
            benchmark::DoNotOptimize(parseNumber(t, settings));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}
BENCHMARK(BM_parseNumber);

void BM_strtold(benchmark::State &state)
{
    for (auto _ : state)
        for (const auto &t : numberTexts)
            benchmark::DoNotOptimize(std::strtold(t.c_str(), nullptr));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(numberTexts.size()));
}
BENCHMARK(BM_strtold);

void BM_fixedText(benchmark::State &state)
{
    const RegionalSettings settings;
    const auto figures = extendedFigures();
    for (auto _ : state)
        for (Extended v : figures)
            benchmark::DoNotOptimize(fixedText(v, settings));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(figures.size()));
}
BENCHMARK(BM_fixedText);

void BM_snprintf_3Lf(benchmark::State &state)
{
    char buffer[128];
    const auto figures = longDoubleFigures();
    for (auto _ : state)
        for (long double v : figures) {
            benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.3Lf", v));
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(figures.size()));
}
BENCHMARK(BM_snprintf_3Lf);

void BM_generalText(benchmark::State &state)
{
    const RegionalSettings settings;
    const auto figures = extendedFigures();
    for (auto _ : state)
        for (Extended v : figures)
            benchmark::DoNotOptimize(generalText(v, settings));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(figures.size()));
}
BENCHMARK(BM_generalText);

void BM_snprintf_15Lg(benchmark::State &state)
{
    char buffer[128];
    const auto figures = longDoubleFigures();
    for (auto _ : state)
        for (long double v : figures) {
            benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.15Lg", v));
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(figures.size()));
}
BENCHMARK(BM_snprintf_15Lg);

// The fields stay the example's: Calculate Total writes 5851.562 back into Edit1 and Calculate
// Interest % writes 3.500 into Edit3, the values they already hold.
void BM_calculateTotal(benchmark::State &state)
{
    MemoryFields fields;
    loadTestDefaults(fields);
    CalculatorValues values;
    const RegionalSettings settings;
    for (auto _ : state) {
        calculateTotal(values, fields, settings);
        benchmark::DoNotOptimize(values.TotalA);
    }
    if (fields.texts[5] != u"5851.562" || !fields.messages.empty())
        state.SkipWithError("Calculate Total did not give the example's total");
}
BENCHMARK(BM_calculateTotal);

void BM_calculateInterestPercent(benchmark::State &state)
{
    MemoryFields fields;
    loadTestDefaults(fields);
    CalculatorValues values;
    const RegionalSettings settings;
    for (auto _ : state) {
        calculateInterestPercent(values, fields, settings);
        benchmark::DoNotOptimize(values.InterestRate);
    }
    if (fields.texts[8] != u"3.500" || !fields.messages.empty())
        state.SkipWithError("Calculate Interest % did not give the example's rate");
}
BENCHMARK(BM_calculateInterestPercent);

// ln and e^x on the arguments of the example's solves: ln(1 + r/n), and its multiple n·t·L.
void BM_naturalLog(benchmark::State &state)
{
    const Extended growth = 1 + Extended(0.035) / 12;
    for (auto _ : state)
        benchmark::DoNotOptimize(naturalLog(growth));
}
BENCHMARK(BM_naturalLog);

void BM_exponential(benchmark::State &state)
{
    const Extended x = naturalLog(1 + Extended(0.035) / 12) * 12 * 4.5;
    for (auto _ : state)
        benchmark::DoNotOptimize(exponential(x));
}
BENCHMARK(BM_exponential);

} // namespace

BENCHMARK_MAIN();
