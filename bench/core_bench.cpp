// Benchmarks of the calculation core, each side by side with its C-library counterpart on the
// same inputs: parse-number against strtold, fixed three-decimal text against
// snprintf("%.3Lf"), general text against snprintf("%.15Lg"); and one whole "Calculate Total"
// and one "Calculate Interest %" on in-memory fields after "Load test defaults" (gathering,
// arithmetic and texts). Each iteration handles every input of its set once.

#include "calculator_values.h"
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

// Figures as the solves produce them.
const std::vector<long double> figures { 5851.5622131352666L, 851.5622131352666L, 787.5L,
    4.4999990L, 5000.000123L, 3.5000000000000004L, 0.0625L, -1234.5678L, 12345678.9876L,
    123456789012.5L, 0.00009L, 1.0L / 3.0L, 999999999999999.0L, 1e20L, -0.0004L, 0.0L };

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
    for (auto _ : state)
        for (long double v : figures)
            benchmark::DoNotOptimize(fixedText(v, settings));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(figures.size()));
}
BENCHMARK(BM_fixedText);

void BM_snprintf_3Lf(benchmark::State &state)
{
    char buffer[128];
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
    for (auto _ : state)
        for (long double v : figures)
            benchmark::DoNotOptimize(generalText(v, settings));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(figures.size()));
}
BENCHMARK(BM_generalText);

void BM_snprintf_15Lg(benchmark::State &state)
{
    char buffer[128];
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

} // namespace

BENCHMARK_MAIN();
