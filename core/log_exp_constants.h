#pragma once

#include "wide_unsigned.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

// The constants of the ln and e^x kernels at one fixed-point precision: values with one integer
// word and N - 1 fraction words, P = 64 (N - 1) bits after the point; u = 2^-P below. They are
// computed once, on first use, by integer series, so they need no table of digits and are the
// same bits on every processor. Every constant is truncated, so it lies within 1.001 u below the
// true value (each one's bound is given where it is made).

/// The e^x kernel takes its reduced argument r in [0, 1) apart as j / 64 + t, 0 <= t < 1/64,
/// and multiplies e^t by a table entry e^(j / 64).
inline constexpr int expTableBits = 6;
inline constexpr int expTableSize = 1 << expTableBits;

/// The ln kernel's reductions: for a significand y in [1, 2) whose seven bits after the leading
/// one are j, y · R_j / 256 lies within 2^-7 of 1 (R_j rounds 256 / (1 + (j + 1/2) / 128)),
/// with R_0 = 256 so that just above 1 the reduction is exact and ln y is not the difference
/// of two close values.
inline constexpr int logTableSize = 128;

constexpr std::uint32_t logReciprocalNumerator(int j)
{
    if (j == 0)
        return 256;
    const std::uint32_t denominator = 257 + 2 * static_cast<std::uint32_t>(j);
    return (131072 + denominator) / (2 * denominator);
}

/// The second reduction: s = y R_j / 256 in (1 - 2^-7, 1 + 2^-7) with its 14 bits after the
/// point taken from 1 - 2^-7 up as the index i, s Q_i / 2^14 lies within 2^-14 of 1 (Q_i rounds
/// 2^14 over the middle of s's interval), with Q_i = 2^14 on either side of 1 so that near 1
/// this reduction is exact too.
inline constexpr int logSecondTableSize = 256;
inline constexpr std::uint32_t logSecondTableOffset = (1 << 14) - 128; // (1 - 2^-7) 2^14
constexpr bool logSecondEntryIsOne(int i)
{
    return i == 127 || i == 128;
}

constexpr std::uint32_t logSecondReciprocalNumerator(int i)
{
    if (logSecondEntryIsOne(i))
        return 1 << 14;
    const std::uint32_t twiceMiddle
        = 2 * (logSecondTableOffset + static_cast<std::uint32_t>(i)) + 1;
    return ((std::uint32_t { 1 } << 30) + twiceMiddle) / (2 * twiceMiddle);
}

/// Entries from here on reduce y / 2 in [1/sqrt 2, 1) rather than y, so that ln of a value just
/// below 1 is not the difference of two close values either: R_127 = 128 makes the last one exact.
inline constexpr int logFirstHalvedEntry = 53;

/// The number of Taylor terms after which e^t, 0 <= t < 2^-6, has a remainder below 2^-P:
/// the remainder after the term t^n / n! is at most 2 t^(n+1) / (n+1)!, which is below
/// 2^-P once 6 (n+1) + log2((n+1)!) >= P + 1 (log2 of the factorial taken from below).
constexpr int expTermCount(int fractionBits)
{
    int factorialBits = 0;
    for (int n = 1;; ++n) {
        factorialBits += std::bit_width(static_cast<unsigned>(n + 1)) - 1;
        if (expTableBits * (n + 1) + factorialBits >= fractionBits + 1)
            return n;
    }
}

/// The number of terms of ln(1+z)/z = sum (-z)^(k-1) / k, k = 1..n, for |z| <= 2^-14 (taken as
/// below 2^-13): the rest is below |z|^n / ((n+1)(1 - |z|)) < 2^-(P+1), half of u, once
/// 13n >= P + 1.
inline constexpr int logSeriesShrink = 13;
constexpr int logTermCount(int fractionBits)
{
    return (fractionBits + 1 + logSeriesShrink - 1) / logSeriesShrink;
}

template<std::size_t N> WideUnsigned<N> fixedOne()
{
    WideUnsigned<N> one {};
    one[N - 1] = 1;
    return one;
}

/// 2 atanh(a / b) for 0 <= a / b <= 1/3, that is ln((b + a) / (b - a)), with M - 1 fraction
/// words. Each of the at most 0.32 (64 (M - 1)) + 1 terms is truncated twice, each term's error
/// staying below 1.125 units of the last place (the next term takes it times (a/b)^2 <= 1/9)
/// and each sum step adding below 2.2 units, so with the neglected tail the whole lies within
/// 2^-(64 (M - 1) - 12) below the true value for M <= 40.
template<std::size_t M>
WideUnsigned<M> twiceInverseHyperbolicTangent(std::uint32_t a, std::uint32_t b)
{
    WideUnsigned<M> term = dividedBySmall(multipliedByWord(fixedOne<M>(), a), b);
    WideUnsigned<M> sum = term;
    const std::uint32_t a2 = a * a;
    const std::uint32_t b2 = b * b;
    for (std::uint32_t odd = 3; bitLength(term) != 0; odd += 2) {
        term = dividedBySmall(multipliedByWord(term, a2), b2);
        addTo(sum, dividedBySmall(term, odd));
    }
    return shiftedLeft(sum, 1);
}

/// e^(j / 64) for j < 64, with M - 1 fraction words, by its Taylor series: each term comes from
/// the one before times j / (64 k), truncated, so stays within 2 units of the last place; with
/// at most 64 (M - 1) terms and the neglected tail the sum lies within 2^-(64 (M - 1) - 12)
/// below the true value for M <= 40.
template<std::size_t M> WideUnsigned<M> exponentialOfSixtyFourths(std::uint32_t j)
{
    WideUnsigned<M> term = fixedOne<M>();
    WideUnsigned<M> sum = term;
    for (std::uint32_t k = 1; bitLength(term) != 0; ++k) {
        term = dividedBySmall(multipliedByWord(term, j), expTableSize * k);
        addTo(sum, term);
    }
    return sum;
}

template<std::size_t N> struct LogExpConstants
{
    static constexpr int fractionBits = 64 * (N - 1);
    static constexpr int expTerms = expTermCount(fractionBits);
    static constexpr int logTerms = logTermCount(fractionBits);

    /// ln 2 with N fraction words (P + 64 bits), within 1.001 · 2^-(P+64) below ln 2.
    WideUnsigned<N + 1> ln2Extended {};
    /// ln 2, within 1.001 u below.
    WideUnsigned<N> ln2 {};
    /// |ln 2^h - ln(R_j / 256)|, h = 1 from logFirstHalvedEntry on and 0 before: the amount
    /// added to ln y (subtracted from the halved entries on) by the reduction; within 1.001 u
    /// below.
    std::array<WideUnsigned<N>, logTableSize> logTable {};
    /// |ln(2^14 / Q_i)|, added to ln s where Q_i < 2^14 and subtracted where above; within 1.001 u.
    std::array<WideUnsigned<N>, logSecondTableSize> logSecondTable {};
    /// e^(j / 64), j = 0..63, within 1.001 u below (1 exact).
    std::array<WideUnsigned<N>, expTableSize> expTable {};
    /// 1 / k!, k = 0..expTerms, within 1.001 u below (1 and 1 exact).
    std::array<WideUnsigned<N>, expTerms + 1> inverseFactorial {};
    /// 1 / k, k = 0..logTerms, within 1 u below (1 / 1 exact; entry 0 unused).
    std::array<WideUnsigned<N>, logTerms + 1> inverse {};
};

template<std::size_t N> LogExpConstants<N> computedLogExpConstants()
{
    LogExpConstants<N> constants;
    // Two guard words: ln 2 = 2 atanh(1/3) is within 2^-(P + 116) below, so each truncation
    // to fewer words stays within one of its own last place and a hair more.
    const WideUnsigned<N + 2> ln2Guarded = twiceInverseHyperbolicTangent<N + 2>(1, 3);
    constants.ln2Extended = highWords<N + 1>(ln2Guarded);
    constants.ln2 = highWords<N>(ln2Guarded);
    for (int j = 0; j < logTableSize; ++j) {
        const std::uint32_t r = logReciprocalNumerator(j);
        // ln(256 / R) = 2 atanh((256 - R) / (256 + R)); ln(128 / R) likewise for halved entries.
        const std::uint32_t base = j >= logFirstHalvedEntry ? 128 : 256;
        const std::uint32_t a = base > r ? base - r : r - base;
        constants.logTable[static_cast<std::size_t>(j)]
            = highWords<N>(twiceInverseHyperbolicTangent<N + 2>(a, base + r));
    }
    for (int i = 0; i < logSecondTableSize; ++i) {
        const std::uint32_t q = logSecondReciprocalNumerator(i);
        constexpr std::uint32_t one = 1 << 14;
        const std::uint32_t a = one > q ? one - q : q - one;
        constants.logSecondTable[static_cast<std::size_t>(i)]
            = highWords<N>(twiceInverseHyperbolicTangent<N + 2>(a, one + q));
    }
    for (std::uint32_t j = 0; j < expTableSize; ++j)
        constants.expTable[j] = highWords<N>(exponentialOfSixtyFourths<N + 1>(j));
    // One guard word: each division adds below one of its last place, so 1/k! stays within two.
    WideUnsigned<N + 1> factorial = fixedOne<N + 1>();
    for (int k = 0; k <= LogExpConstants<N>::expTerms; ++k) {
        if (k >= 2)
            factorial = dividedBySmall(factorial, static_cast<std::uint32_t>(k));
        constants.inverseFactorial[static_cast<std::size_t>(k)] = highWords<N>(factorial);
    }
    for (int k = 1; k <= LogExpConstants<N>::logTerms; ++k)
        constants.inverse[static_cast<std::size_t>(k)]
            = dividedBySmall(fixedOne<N>(), static_cast<std::uint32_t>(k));
    return constants;
}

/// The constants at N words, computed on the first call.
template<std::size_t N> const LogExpConstants<N> &logExpConstants()
{
    static const LogExpConstants<N> constants = computedLogExpConstants<N>();
    return constants;
}
