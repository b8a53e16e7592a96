// The correctly rounded ln and e^x, per call: over the values a solve meets, over random inputs
// from the whole range (with the share that needs more than the first try as a counter), each
// try precision on its own (the cost of a fallback), and on x86 the x87 library's logl and expl
// on the same inputs.

#include "log_exp.h"
#include "log_exp_tries.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

/// A double as an 80-bit value, exactly.
ExtendedFormat fromDouble(double value)
{
    if (value == 0)
        return {};
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    return { static_cast<std::uint16_t>((value < 0 ? 0x8000 : 0) | (exponent - 1 + 16383)),
        significand };
}

// ln's arguments in the solves: 1 + r/n, totals, principals, their quotient; and a few more.
const std::vector<ExtendedFormat> solveLogInputs { fromDouble(1 + 0.035 / 4), fromDouble(5851.562),
    fromDouble(5000), fromDouble(5851.562 / 5000), fromDouble(1 + 0.05 / 12), fromDouble(1e6),
    fromDouble(0.3), fromDouble(1 + 0x1p-40), fromDouble(1e300), { 0x0000, 0x0000000663278E62u } };

// e^'s arguments in the solves: ln(1 + r/n) n t and ln(A/P) / (n t); and a few more.
const std::vector<ExtendedFormat> solveExpInputs { fromDouble(0.157), fromDouble(0.0344),
    fromDouble(1), fromDouble(-3.2), fromDouble(100.5), fromDouble(-11000), fromDouble(11356),
    fromDouble(1e-10), fromDouble(-11390), fromDouble(2.5) };

/// Random finite inputs: ln's over every positive exponent, e^'s over |x| in [2^-72, 2^14).
std::vector<ExtendedFormat> randomInputs(bool forLog)
{
    std::mt19937_64 random(forLog ? 1 : 2);
    std::vector<ExtendedFormat> inputs;
    for (int i = 0; i < 4096; ++i) {
        const int field = forLog ? static_cast<int>(random() % 0x7FFE) + 1
                                 : 16383 - 72 + static_cast<int>(random() % 86);
        const std::uint16_t sign = !forLog && (random() & 1) ? 0x8000 : 0;
        inputs.push_back(
            { static_cast<std::uint16_t>(sign | field), random() | 0x8000000000000000u });
    }
    return inputs;
}

// The midpoint cases of the pinned test: each needs the 256-bit try.
const std::vector<ExtendedFormat> hardExpInputs { { 0x3FBF, 0x8000000000000000u },
    { 0x3FBE, 0xFFFFFFFFFFFFFFFFu }, { 0xBFBE, 0x8000000000000000u },
    { 0xBFBE, 0x8000000000000001u } };

using Kernel = ExtendedFormat (*)(ExtendedFormat);
using Try = std::optional<ExtendedFormat> (*)(ExtendedFormat, int);

void runKernel(benchmark::State &state, Kernel kernel, const std::vector<ExtendedFormat> &inputs)
{
    for (auto _ : state)
        for (const ExtendedFormat &x : inputs)
            benchmark::DoNotOptimize(kernel(x));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(inputs.size()));
}

void runRandom(benchmark::State &state, Kernel kernel, Try tryAt, bool forLog)
{
    const std::vector<ExtendedFormat> inputs = randomInputs(forLog);
    long fallbacks = 0;
    for (const ExtendedFormat &x : inputs)
        fallbacks += tryAt(x, logExpTryPrecisions.front()) ? 0 : 1;
    runKernel(state, kernel, inputs);
    state.counters["fallbackShare"]
        = static_cast<double>(fallbacks) / static_cast<double>(inputs.size());
}

void runTry(benchmark::State &state, Try tryAt, const std::vector<ExtendedFormat> &inputs)
{
    const auto bits = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (const ExtendedFormat &x : inputs)
            benchmark::DoNotOptimize(tryAt(x, bits));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(inputs.size()));
}

void BM_correctlyRoundedLog(benchmark::State &state)
{
    runKernel(state, correctlyRoundedLog, solveLogInputs);
}
BENCHMARK(BM_correctlyRoundedLog);

void BM_correctlyRoundedLog_random(benchmark::State &state)
{
    runRandom(state, correctlyRoundedLog, tryLog, true);
}
BENCHMARK(BM_correctlyRoundedLog_random);

void BM_tryLog(benchmark::State &state)
{
    runTry(state, tryLog, solveLogInputs);
}
BENCHMARK(BM_tryLog)->Arg(128)->Arg(256)->Arg(512)->Arg(1024);

void BM_correctlyRoundedExp(benchmark::State &state)
{
    runKernel(state, correctlyRoundedExp, solveExpInputs);
}
BENCHMARK(BM_correctlyRoundedExp);

void BM_correctlyRoundedExp_random(benchmark::State &state)
{
    runRandom(state, correctlyRoundedExp, tryExp, false);
}
BENCHMARK(BM_correctlyRoundedExp_random);

void BM_correctlyRoundedExp_midpoints(benchmark::State &state)
{
    runKernel(state, correctlyRoundedExp, hardExpInputs);
}
BENCHMARK(BM_correctlyRoundedExp_midpoints);

void BM_tryExp(benchmark::State &state)
{
    runTry(state, tryExp, solveExpInputs);
}
BENCHMARK(BM_tryExp)->Arg(128)->Arg(256)->Arg(512)->Arg(1024);

#if defined(__x86_64__) || defined(__i386__)
// The x87 library's functions, on the same values (long double is the x87 format here).
long double asLongDouble(ExtendedFormat x)
{
    long double value = 0;
    std::memcpy(&value, &x.significand, 8);
    std::memcpy(reinterpret_cast<char *>(&value) + 8, &x.signAndExponent, 2);
    return value;
}

void runLibrary(benchmark::State &state, long double (*function)(long double),
    const std::vector<ExtendedFormat> &inputs)
{
    std::vector<long double> values;
    for (const ExtendedFormat &x : inputs)
        values.push_back(asLongDouble(x));
    for (auto _ : state)
        for (const long double x : values)
            benchmark::DoNotOptimize(function(x));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}

void BM_logl(benchmark::State &state)
{
    runLibrary(state, logl, solveLogInputs);
}
BENCHMARK(BM_logl);

void BM_expl(benchmark::State &state)
{
    runLibrary(state, expl, solveExpInputs);
}
BENCHMARK(BM_expl);
#endif

} // namespace

BENCHMARK_MAIN();
