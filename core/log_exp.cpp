#include "log_exp.h"

#include "log_exp_constants.h"
#include "log_exp_tries.h"
#include "wide_rounding.h"
#include "wide_unsigned.h"

#include <bit>
#include <cstdint>
#include <optional>

// ln and e^x in fixed point with one integer word and N - 1 fraction words (P = 64 (N - 1) bits
// after the point, u = 2^-P), first at P = 128 and then, only when the result lies too close to
// a rounding boundary for the error bound, at 256, 512 and 1024 bits. ln x (x != 1) and e^x
// (x != 0) of a binary fraction are transcendental, so never exactly a midpoint or a boundary:
// a precise enough try always settles the rounding.

namespace {

/// A finite value as significand · 2^(exponent - 63), the significand's leading bit at bit 63
/// (zero only for a zero value), so that subnormals look like normal values with a lower exponent.
struct Unpacked
{
    bool negative;
    int exponent;
    std::uint64_t significand;
};

Unpacked unpacked(ExtendedFormat x)
{
    const int field = x.signAndExponent & 0x7FFF;
    Unpacked value { (x.signAndExponent & 0x8000) != 0,
        (field == 0 ? 1 : field) - extendedExponentBias, x.significand };
    if (value.significand != 0) {
        const int shift = std::countl_zero(value.significand);
        value.significand <<= shift;
        value.exponent -= shift;
    }
    return value;
}

bool isInfinityOrNan(ExtendedFormat x)
{
    return (x.signAndExponent & 0x7FFF) == 0x7FFF;
}
bool isNan(ExtendedFormat x)
{
    return isInfinityOrNan(x) && (x.significand << 1) != 0;
}
ExtendedFormat quieted(ExtendedFormat nan)
{
    return { nan.signAndExponent, nan.significand | 0xC000000000000000u };
}

constexpr ExtendedFormat extendedOne { 0x3FFF, 0x8000000000000000u };
constexpr ExtendedFormat defaultNan { 0xFFFF, 0xC000000000000000u };

/// The rounding of value ± error · 2^scale when both ends round alike (or when `settle`, the
/// last try, asks for the rounding of value itself).
template<std::size_t N>
std::optional<ExtendedFormat> settledRounding(
    bool negative, const WideUnsigned<N> &value, std::uint64_t error, int scale, bool settle)
{
    WideUnsigned<N> low = value;
    WideUnsigned<N> high = value;
    subtractFrom(low, wideFromWord<N>(error));
    addTo(high, wideFromWord<N>(error));
    const ExtendedFormat lowRounded = roundedToExtended(negative, low, scale);
    if (lowRounded == roundedToExtended(negative, high, scale))
        return lowRounded;
    if (settle)
        return roundedToExtended(negative, value, scale);
    return std::nullopt;
}

/// The first term of a Horner scheme over t^k c_k (0 <= t < 2^-shrink per power) whose tail,
/// the terms from this one on, may run in a single word of 64 fraction bits: each step's
/// coefficient and product are truncated, below 2^-64 apiece, and t's top word is within 2^-64
/// of t, so the tail's error stays below 3 / (1 - t) · 2^-64 < 3.1 · 2^-64 and reaches the
/// result times t^k < 2^-(P - 58): below u / 20.
constexpr int singleWordTailStart(int fractionBits, int shrink)
{
    return (fractionBits - 58 + shrink - 1) / shrink;
}

/// e^x for 2^-70 <= |x| < 11400.
///
/// x = k ln 2 + r with 0 <= r < 1, r = j / 64 + t with 0 <= t < 1/64, and
/// e^x = 2^k e^(j / 64) e^t. With T below for fixedProductShortfall<N>, the error bound, in u:
/// - X = |x| truncated to P bits is within 1 u below; k ln 2 from the (P + 64)-bit ln 2 times
///   |k| < 2^15, truncated, is within 1.001 u below; so R = x - k ln 2 is within 1.001 u of r,
///   and t, R less its top six fraction bits, as near the exact r - j / 64.
/// - Horner's scheme over 1/k! (each within 1.001 u, 1 and 1 exact), its tail in one word
///   (below u / 20), each product short by below T: each step adds below 1.001 + T to t times
///   the previous error, so below 1.016 (T + 1.001) + 0.05 in all. The series' remainder is
///   below 1 u, and the error in t moves e^t by below 1.03 u. So Y is within 1.016 T + 3.1 u
///   of e^t >= 1, and so relatively.
/// - e^(j / 64) >= 1 is within 1.001 u below, and the product short by below T u, relatively
///   below T u as it is at least 1: all in all the relative error is below 2.02 T + 4.11 u, the
///   absolute one (e^r < e) below 5.5 T + 11.2 u, and 6 N + 12 u bounds it.
template<std::size_t N> std::optional<ExtendedFormat> expAt(Unpacked x, bool settle)
{
    constexpr int fractionBits = 64 * (N - 1);
    constexpr std::uint64_t errorBound = 6 * N + 12;
    constexpr int terms = LogExpConstants<N>::expTerms;
    constexpr int tailStart = singleWordTailStart(fractionBits, expTableBits);
    const LogExpConstants<N> &constants = logExpConstants<N>();

    WideUnsigned<N> magnitude = wideFromWord<N>(x.significand);
    const int toFixed = fractionBits + x.exponent - 63;
    magnitude = toFixed >= 0 ? shiftedLeft(magnitude, toFixed) : shiftedRight(magnitude, -toFixed);
    const WideUnsigned<N> signedX = x.negative ? negated(magnitude) : magnitude;

    // k from |x| 2^16 (below 2^30) times 2^32 / ln 2: within one of floor(x / ln 2); the loop
    // below moves k until 0 <= r < 1.
    const int toQuarterWord = 47 - x.exponent;
    const std::uint64_t magnitude16 = toQuarterWord >= 64 ? 0 : x.significand >> toQuarterWord;
    const auto kEstimate = static_cast<std::int64_t>((magnitude16 * 6196328019u) >> 48);
    std::int64_t k = x.negative ? -kEstimate - 1 : kEstimate;
    WideUnsigned<N> r {};
    for (;;) {
        const auto kMagnitude = static_cast<std::uint64_t>(k < 0 ? -k : k);
        const WideUnsigned<N> kLn2
            = highWords<N>(multipliedByWord(constants.ln2Extended, kMagnitude));
        r = signedX;
        subtractFrom(r, k < 0 ? negated(kLn2) : kLn2);
        if (topBitSet(r))
            --k;
        else if (r[N - 1] != 0)
            ++k;
        else
            break;
    }

    const auto j = static_cast<std::size_t>(r[N - 2] >> (64 - expTableBits));
    WideUnsigned<N> t = r;
    t[N - 2] &= ~std::uint64_t { 0 } >> expTableBits;
    WideUnsigned<N> y {};
    int term = terms - 1; // the next coefficient to take
    if constexpr (tailStart <= terms) {
        // Below 1/2 from the term 2 on, so the tail lives in the top fraction word.
        const std::uint64_t tWord = t[N - 2];
        std::uint64_t tail = constants.inverseFactorial[terms][N - 2];
        for (; term >= tailStart; --term)
            tail = constants.inverseFactorial[static_cast<std::size_t>(term)][N - 2]
                + multiplyWords(tWord, tail).high;
        y[N - 2] = tail;
    } else {
        y = constants.inverseFactorial[terms];
    }
    for (; term >= 0; --term) {
        y = multipliedFixed(t, y, constants.inverseFactorial[static_cast<std::size_t>(term)]);
    }
    y = multipliedFixed(constants.expTable[j], y);
    return settledRounding(false, y, errorBound, static_cast<int>(k) - fractionBits, settle);
}

/// ln x for a finite x > 0, x != 1.
///
/// x = y 2^E with y in [1, 2); j the seven bits of y after the point; s = y R_j / 256, exact,
/// within 2^-7 of 1; i the index of s's 2^-14 interval and 1 + z = s Q_i / 2^14, exact,
/// |z| <= 2^-14. ln x = E ln 2 + ln(256 / R_j) + ln(2^14 / Q_i) + ln(1 + z), with 2^E and the
/// first entry shifted by one halving from logFirstHalvedEntry on. p = ln(1 + z) / z by
/// Horner's scheme: the 1/k within 1 u (1 exact), the tail in one word (below u / 20), each
/// product short by below T = fixedProductShortfall<N>, so each step adds below T + 1 to |z|
/// times the previous error, below T + 1.05 in all, and the series' remainder is below 0.5 u:
/// p within T + 1.55 u. The error bound, in u:
/// - near 1 (E' = 0 with the exact entries of both tables), z = ±w 2^-t with w in [1, 2) and
///   the result is w p 2^-t: w p, short by below T, is within 2 (T + 1.55) + T u of
///   w ln(1+z)/z, below 4 N + 4 u; so the bound is relative however small ln x is.
/// - elsewhere, E' ln 2 (|E'| < 2^15, from the (P + 64)-bit ln 2) and the two table entries are
///   each within 1.001 u, |z| p within 2^-14 (T + 1.55) + T: the sum within T + 3.01 u, below
///   N + 4 u. There |ln x| > 2^-15, so the bound is below 2^-(P-20) relative.
template<std::size_t N> std::optional<ExtendedFormat> logAt(Unpacked x, bool settle)
{
    constexpr int fractionBits = 64 * (N - 1);
    constexpr int terms = LogExpConstants<N>::logTerms;
    // The error in the Horner value of term k reaches p times |z|^(k-1), so the tail's start is
    // one past the one-word bound's.
    constexpr int tailStart = singleWordTailStart(fractionBits, logSeriesShrink) + 1;
    const LogExpConstants<N> &constants = logExpConstants<N>();
    const WideUnsigned<N> one = fixedOne<N>();

    const int j = static_cast<int>((x.significand >> 56) & 0x7F);
    const bool halved = j >= logFirstHalvedEntry;
    const int exponent = halved ? x.exponent + 1 : x.exponent;

    // s = significand R_j / 2^71: the product, below 2^73, placed with its point at bit P.
    const WordProduct scaled = multiplyWords(x.significand, logReciprocalNumerator(j));
    WideUnsigned<N> s {};
    s[0] = scaled.low;
    s[1] = scaled.high;
    s = shiftedLeft(s, fractionBits - 71);

    const int i = static_cast<int>((s[N - 1] << 14 | s[N - 2] >> 50) - logSecondTableOffset);
    const std::uint32_t q = logSecondReciprocalNumerator(i);
    // s Q_i / 2^14 is exact: s's lowest bit lies 71 - 14 bits above P's.
    WideUnsigned<N> z = shiftedRight(multipliedByWord(s, q), 14);
    subtractFrom(z, one);
    const bool zNegative = topBitSet(z);
    if (zNegative)
        z = negated(z);

    WideUnsigned<N> p {};
    int term = terms - 1; // the next coefficient to take
    if constexpr (tailStart <= terms) {
        // Each value of the tail lies in (0, 1/2), so in the top fraction word.
        const std::uint64_t zWord = z[N - 2];
        std::uint64_t tail = constants.inverse[terms][N - 2];
        for (; term >= tailStart; --term) {
            const std::uint64_t coefficient
                = constants.inverse[static_cast<std::size_t>(term)][N - 2];
            const std::uint64_t product = multiplyWords(zWord, tail).high;
            tail = zNegative ? coefficient + product : coefficient - product;
        }
        p[N - 2] = tail;
    } else {
        p = constants.inverse[terms];
    }
    for (; term >= 1; --term) {
        const WideUnsigned<N> zp = multipliedFixed(z, p);
        p = constants.inverse[static_cast<std::size_t>(term)];
        if (zNegative)
            addTo(p, zp);
        else
            subtractFrom(p, zp);
    }

    if (exponent == 0 && (j == 0 || j == logTableSize - 1) && logSecondEntryIsOne(i)) {
        const int shift = fractionBits + 1 - bitLength(z);
        const WideUnsigned<N> w = shiftedLeft(z, shift);
        return settledRounding(
            zNegative, multipliedFixed(w, p), 4 * N + 4, -shift - fractionBits, settle);
    }

    WideUnsigned<N> sum {};
    const auto exponentMagnitude = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
    const WideUnsigned<N> exponentLn2
        = highWords<N>(multipliedByWord(constants.ln2Extended, exponentMagnitude));
    if (exponent < 0)
        subtractFrom(sum, exponentLn2);
    else
        addTo(sum, exponentLn2);
    if (halved)
        subtractFrom(sum, constants.logTable[static_cast<std::size_t>(j)]);
    else
        addTo(sum, constants.logTable[static_cast<std::size_t>(j)]);
    if (q > (1u << 14))
        subtractFrom(sum, constants.logSecondTable[static_cast<std::size_t>(i)]);
    else
        addTo(sum, constants.logSecondTable[static_cast<std::size_t>(i)]);
    const WideUnsigned<N> logOnePlusZ = multipliedFixed(z, p);
    if (zNegative)
        subtractFrom(sum, logOnePlusZ);
    else
        addTo(sum, logOnePlusZ);
    const bool negative = topBitSet(sum);
    return settledRounding(negative, negative ? negated(sum) : sum, N + 4, -fractionBits, settle);
}

template<typename Evaluation>
std::optional<ExtendedFormat> atPrecision(int fractionBits, bool settle, Evaluation evaluation)
{
    switch (fractionBits) {
    case 128:
        return evaluation.template operator()<3>(settle);
    case 256:
        return evaluation.template operator()<5>(settle);
    case 512:
        return evaluation.template operator()<9>(settle);
    default:
        return evaluation.template operator()<17>(settle);
    }
}

/// ln x where it needs no evaluation: ln 1, and the values outside the kernel's domain
/// (as the x87 unit gives them).
std::optional<ExtendedFormat> logWithoutEvaluation(ExtendedFormat x, Unpacked value)
{
    if (isNan(x))
        return quieted(x);
    if (value.significand == 0)
        return extendedInfinity(true);
    if (value.negative)
        return defaultNan;
    if (isInfinityOrNan(x))
        return x;
    if (value.exponent == 0 && value.significand == 0x8000000000000000u)
        return ExtendedFormat { 0, 0 };
    return std::nullopt;
}

/// e^x where it needs no evaluation. For |x| < 2^-70, e^x lies within 2^-69 above 1 or 2^-70
/// below it, inside the half units 2^-64 above and 2^-65 below, so rounds to 1; from 11357
/// (above 16384 ln 2) it overflows; to -11400 and below it is under 2^-16446, half the
/// smallest subnormal, so rounds to 0.
std::optional<ExtendedFormat> expWithoutEvaluation(ExtendedFormat x, Unpacked value)
{
    if (isNan(x))
        return quieted(x);
    if (isInfinityOrNan(x))
        return value.negative ? ExtendedFormat { 0, 0 } : x;
    if (value.significand == 0 || value.exponent < -70)
        return extendedOne;
    const std::uint64_t limit = value.negative ? 11400 : 11357;
    if (value.exponent > 13 || (value.exponent == 13 && value.significand >= limit << 50))
        return value.negative ? ExtendedFormat { 0, 0 } : extendedInfinity(false);
    return std::nullopt;
}

std::optional<ExtendedFormat> tryLog(ExtendedFormat x, int fractionBits, bool settle)
{
    const Unpacked value = unpacked(x);
    if (const auto known = logWithoutEvaluation(x, value))
        return known;
    return atPrecision(
        fractionBits, settle, [value]<std::size_t N>(bool last) { return logAt<N>(value, last); });
}

std::optional<ExtendedFormat> tryExp(ExtendedFormat x, int fractionBits, bool settle)
{
    const Unpacked value = unpacked(x);
    if (const auto known = expWithoutEvaluation(x, value))
        return known;
    return atPrecision(
        fractionBits, settle, [value]<std::size_t N>(bool last) { return expAt<N>(value, last); });
}

} // namespace

std::optional<ExtendedFormat> tryLog(ExtendedFormat x, int fractionBits)
{
    return tryLog(x, fractionBits, false);
}

std::optional<ExtendedFormat> tryExp(ExtendedFormat x, int fractionBits)
{
    return tryExp(x, fractionBits, false);
}

// The last try settles: were its interval still to hold a boundary (a result closer to a
// midpoint than 2^-1000 relative, far beyond any found), it gives its own value's rounding.
ExtendedFormat correctlyRoundedLog(ExtendedFormat x)
{
    for (const int bits : logExpTryPrecisions)
        if (const auto result = tryLog(x, bits, bits == logExpTryPrecisions.back()))
            return *result;
    return {};
}

ExtendedFormat correctlyRoundedExp(ExtendedFormat x)
{
    for (const int bits : logExpTryPrecisions)
        if (const auto result = tryExp(x, bits, bits == logExpTryPrecisions.back()))
            return *result;
    return {};
}
