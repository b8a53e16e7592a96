// ln and e^x against MPFR: over random inputs from the whole range, every result must be the
// exact value rounded once to the nearest 80-bit value (ties to even, subnormals at their own
// precision), and so must every try that gives a result at all, which checks each try's error
// bound. LOG_EXP_MPFR_SAMPLES sets the number of inputs per table row (the sanitizer build
// runs fewer).

#include "log_exp.h"
#include "log_exp_tries.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

namespace {

std::string hex(ExtendedFormat x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016llX", x.signAndExponent,
        static_cast<unsigned long long>(x.significand));
    return text;
}

/// MPFR set up as the 80-bit format: 64-bit precision, exponents from the smallest subnormal
/// 2^-16445 (MPFR's exponent -16444 with its significand in [1/2, 1)) to the largest finite
/// value, below 2^16384.
class Reference
{
public:
    Reference()
    {
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
        mpfr_init2(input, 64);
        mpfr_init2(output, 64);
    }
    ~Reference()
    {
        mpfr_clear(input);
        mpfr_clear(output);
        mpfr_free_cache();
    }
    Reference(const Reference &) = delete;
    Reference &operator=(const Reference &) = delete;

    ExtendedFormat log(ExtendedFormat x) { return evaluated(x, mpfr_log); }
    ExtendedFormat exp(ExtendedFormat x) { return evaluated(x, mpfr_exp); }

private:
    ExtendedFormat evaluated(ExtendedFormat x, int (*function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t))
    {
        const int field = x.signAndExponent & 0x7FFF;
        mpfr_set_uj_2exp(input, x.significand, (field == 0 ? 1 : field) - 16383 - 63, MPFR_RNDN);
        if (x.signAndExponent & 0x8000)
            mpfr_neg(input, input, MPFR_RNDN);
        const int ternary = function(output, input, MPFR_RNDN);
        mpfr_subnormalize(output, ternary, MPFR_RNDN);
        return encoded(output);
    }

    static ExtendedFormat encoded(mpfr_srcptr value)
    {
        const std::uint16_t sign = mpfr_signbit(value) ? 0x8000 : 0;
        if (mpfr_inf_p(value))
            return { static_cast<std::uint16_t>(sign | 0x7FFF), 0x8000000000000000u };
        if (mpfr_zero_p(value))
            return { sign, 0 };
        const long exponent = mpfr_get_exp(value);
        mpfr_t scaled;
        mpfr_init2(scaled, 64);
        mpfr_mul_2si(scaled, value, 64 - exponent, MPFR_RNDN);
        mpfr_abs(scaled, scaled, MPFR_RNDN);
        const std::uint64_t significand = mpfr_get_uj(scaled, MPFR_RNDN);
        mpfr_clear(scaled);
        const long biased = exponent - 1 + 16383;
        if (biased >= 1)
            return { static_cast<std::uint16_t>(sign | biased), significand };
        return { sign, significand >> (1 - biased) };
    }

    mpfr_t input;
    mpfr_t output;
};

long samplesPerRow()
{
    const char *text = std::getenv("LOG_EXP_MPFR_SAMPLES");
    return text != nullptr ? std::atol(text) : 50000;
}

using Generator = std::function<ExtendedFormat(std::mt19937_64 &)>;

struct RandomRange
{
    const char *name;
    Generator input;
};

std::uint64_t bitsBelow(std::mt19937_64 &random, int count)
{
    return count >= 64 ? random() : random() & ((std::uint64_t { 1 } << count) - 1);
}

/// x = ±significand · 2^exponent with a random 64-bit significand (leading bit set) and a
/// random exponent in [low, high]; the exponent is unbiased, subnormals given as such.
ExtendedFormat randomWithExponent(std::mt19937_64 &random, int low, int high, bool negative)
{
    const int exponent = std::uniform_int_distribution<int>(low, high)(random);
    std::uint64_t significand = random() | 0x8000000000000000u;
    int field = exponent + 16383;
    if (field < 1) {
        const int shift = 1 - field;
        significand = shift >= 64 ? 1 : significand >> shift;
        field = 0;
    }
    return { static_cast<std::uint16_t>((negative ? 0x8000 : 0) | field), significand };
}

/// A value within 2^-distanceBits of `center` (a normal value), up or down by a random amount.
ExtendedFormat near(std::mt19937_64 &random, ExtendedFormat center, int maximumSteps)
{
    const int bits = std::uniform_int_distribution<int>(0, maximumSteps)(random);
    const std::uint64_t steps = bitsBelow(random, bits) + 1;
    ExtendedFormat x = center;
    if (random() & 1) {
        x.significand += steps;
        if (x.significand < steps) { // past the binade's top
            x.significand = 0x8000000000000000u | (x.significand >> 1);
            ++x.signAndExponent;
        }
    } else if (x.significand - 0x8000000000000000u >= steps) {
        x.significand -= steps;
    } else {
        x.significand = x.significand - steps + 0x8000000000000000u; // into the binade below
        x.significand |= 0x8000000000000000u;
        --x.signAndExponent;
    }
    return x;
}

const RandomRange logRanges[] = {
    { "every normal exponent",
        [](std::mt19937_64 &random) { return randomWithExponent(random, -16382, 16383, false); } },
    { "subnormals",
        [](std::mt19937_64 &random) { return randomWithExponent(random, -16445, -16383, false); } },
    { "within [1/2, 2]",
        [](std::mt19937_64 &random) { return randomWithExponent(random, -1, 0, false); } },
    { "near 1",
        [](std::mt19937_64 &random) {
            return near(random, { 0x3FFF, 0x8000000000000000u }, 64);
        } },
    { "near 1, closest",
        [](std::mt19937_64 &random) {
            return near(random, { 0x3FFF, 0x8000000000000000u }, 12);
        } },
    { "near the largest finite value",
        [](std::mt19937_64 &random) {
            return near(random, { 0x7FFE, 0xFFFFFFFFFFFF0000u }, 15);
        } },
};

const RandomRange expRanges[] = {
    { "|x| in [2^-72, 2^14)",
        [](std::mt19937_64 &random) { return randomWithExponent(random, -72, 13, random() & 1); } },
    { "|x| in [1/2, 2)",
        [](std::mt19937_64 &random) { return randomWithExponent(random, -1, 0, random() & 1); } },
    { "near 0",
        [](std::mt19937_64 &random) {
            return randomWithExponent(random, -140, -60, random() & 1);
        } },
    // e^x = 1 + x + x^2/2 + ... lies within about 2^-129 of the midpoint 1 + 2^-64 or 1 - 2^-65,
    // beyond the first try's reach.
    { "next to the midpoints beside 1",
        [](std::mt19937_64 &random) {
            const ExtendedFormat center = random() & 1
                ? ExtendedFormat { 0x3FBF, 0x8000000000000000u }
                : ExtendedFormat { 0xBFBE, 0x8000000000000000u };
            return near(random, center, 24);
        } },
    { "tiny and subnormal",
        [](std::mt19937_64 &random) {
            return randomWithExponent(random, -16445, -60, random() & 1);
        } },
    { "the overflow end, 16384 ln 2", // 0x400C:B17217F7D1CF79AC
        [](std::mt19937_64 &random) {
            return near(random, { 0x400C, 0xB17217F7D1CF79ACu }, 54);
        } },
    { "the normal results' end, -16382 ln 2", // 0xC00C:B16C8C671210EB30
        [](std::mt19937_64 &random) {
            return near(random, { 0xC00C, 0xB16C8C671210EB30u }, 56);
        } },
    { "subnormal results",
        [](std::mt19937_64 &random) {
            // x in [-11399.5, -11355.3]: e^x from about 2^-16446 to 2^-16382.
            const double fraction = std::uniform_real_distribution<double>(0, 1)(random);
            const auto scaled = static_cast<std::uint64_t>((11355.3 + 44.2 * fraction) * 0x1p50);
            return ExtendedFormat { 0xC00C, scaled | (random() & 0x3FF) };
        } },
    { "the underflow end, -16446 ln 2", // 0xC00C:B21DFE7F09E2BAAA
        [](std::mt19937_64 &random) {
            return near(random, { 0xC00C, 0xB21DFE7F09E2BAAAu }, 56);
        } },
};

using Kernel = ExtendedFormat (*)(ExtendedFormat);
using Try = std::optional<ExtendedFormat> (*)(ExtendedFormat, int);

void expectCorrectlyRounded(const RandomRange &range, Kernel kernel, Try tryAt,
    ExtendedFormat (Reference::*reference)(ExtendedFormat), std::uint64_t seed)
{
    SCOPED_TRACE(range.name);
    Reference mpfr;
    std::mt19937_64 random(seed);
    const long samples = samplesPerRow();
    int failures = 0;
    for (long i = 0; i < samples && failures < 10; ++i) {
        const ExtendedFormat x = range.input(random);
        const ExtendedFormat expected = (mpfr.*reference)(x);
        const ExtendedFormat result = kernel(x);
        if (result != expected) {
            ADD_FAILURE() << "x " << hex(x) << ": " << hex(result) << ", correctly rounded "
                          << hex(expected);
            ++failures;
        }
        // The slower tries on a sample only.
        for (const int bits : logExpTryPrecisions) {
            if (bits > 256 && i % 64 != 0)
                break;
            const auto tried = tryAt(x, bits);
            if (tried && *tried != expected) {
                ADD_FAILURE() << "x " << hex(x) << " at " << bits << " bits: " << hex(*tried)
                              << ", correctly rounded " << hex(expected);
                ++failures;
            }
        }
    }
}

TEST(LogAgainstMpfr, CorrectlyRoundedOverEveryRange)
{
    std::uint64_t seed = 1;
    for (const RandomRange &range : logRanges)
        expectCorrectlyRounded(range, correctlyRoundedLog, tryLog, &Reference::log, seed++);
}

TEST(ExpAgainstMpfr, CorrectlyRoundedOverEveryRange)
{
    std::uint64_t seed = 101;
    for (const RandomRange &range : expRanges)
        expectCorrectlyRounded(range, correctlyRoundedExp, tryExp, &Reference::exp, seed++);
}

} // namespace
