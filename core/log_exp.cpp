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
    Unpacked value{(x.signAndExponent & 0x8000) != 0, (field == 0 ? 1 : field) - extendedExponentBias,
        x.significand};
    if (value.significand != 0) {
        const int shift = std::countl_zero(value.significand);
        value.significand <<= shift;
        value.exponent -= shift;
    }
    return value;
}

bool isInfinityOrNan(ExtendedFormat x) { return (x.signAndExponent & 0x7FFF) == 0x7FFF; }
bool isNan(ExtendedFormat x) { return isInfinityOrNan(x) && (x.significand << 1) != 0; }
ExtendedFormat quieted(ExtendedFormat nan) { return {nan.signAndExponent, nan.significand | 0xC000000000000000u}; }

constexpr ExtendedFormat extendedOne{0x3FFF, 0x8000000000000000u};
constexpr ExtendedFormat defaultNan{0xFFFF, 0xC000000000000000u};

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
/// the terms from this one on, may run in a single word of 64 fraction bits: the tail's error,
/// below 3 · 2^-64 (each step's coefficient and product each truncated, below 2^-64 apiece, and
/// t's top word within 2^-64 of t), reaches the result times t^k < 2^-(P - 58), below u / 20.
constexpr int singleWordTailStart(int fractionBits, int shrink)
{
    return (fractionBits - 58 + shrink - 1) / shrink;
}

/// e^x for 2^-70 <= |x| < 11400.
///
/// x = k ln 2 + r with 0 <= r < 1, and e^x = 2^k (e^(r / 2^8))^(2^8). With T below for
/// fixedProductShortfall<N>, the error bound, in u:
/// - X = |x| truncated to P bits is within 1 u below; k ln 2 from the (P + 64)-bit ln 2 times
///   |k| < 2^15, truncated, is within 1.001 u below; so R = x - k ln 2 is within 1.001 u of r.
/// - R' = R / 2^8 truncated is within 1 + 1.001 / 2^8 < 1.01 u of r' = r / 2^8 < 2^-8.
/// - Horner's scheme over 1/k! (each within 1.001 u, 1 and 1 exact), its tail in one word
///   (below u / 20), each product short by below T: each step adds below 1.001 + T to R' times
///   the previous error, so below 1.004 (T + 1.001) + 0.05 in all. The series' remainder is
///   below 1 u, and e^R' is within 1.02 u of e^r'. So Y0 is within 1.004 T + 3.08 u of
///   e^r' >= 1: a relative error d0 below that.
/// - Each squaring doubles the relative error and adds its shortfall, below T u relative as the
///   values are at least 1: d(i+1) <= (2 + d(i)) d(i) + T u. With every d below 2^-100 this
///   gives d8 < 2^8 (d0 + 1.01 T), and Y8 within 2^8 e (2.02 T + 3.08) u < 2^8 (5.5 T + 8.4) u
///   of e^r (e^r < e); 2^8 · 8 (N + 2) u bounds it.
template<std::size_t N>
std::optional<ExtendedFormat> expAt(Unpacked x, bool settle)
{
    constexpr int fractionBits = 64 * (N - 1);
    constexpr std::uint64_t errorBound = (std::uint64_t{8} * (N + 2)) << expHalvings;
    constexpr int terms = LogExpConstants<N>::expTerms;
    constexpr int tailStart = singleWordTailStart(fractionBits, expHalvings);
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
    WideUnsigned<N> r{};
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

    const WideUnsigned<N> reduced = shiftedRight(r, expHalvings);
    WideUnsigned<N> y{};
    int term = terms - 1; // the next coefficient to take
    if constexpr (tailStart <= terms) {
        // Below 1/2 from the term 2 on, so the tail lives in the top fraction word.
        const std::uint64_t t = reduced[N - 2];
        std::uint64_t tail = constants.inverseFactorial[terms][N - 2];
        for (; term >= tailStart; --term)
            tail = constants.inverseFactorial[static_cast<std::size_t>(term)][N - 2]
                + multiplyWords(t, tail).high;
        y[N - 2] = tail;
    } else {
        y = constants.inverseFactorial[terms];
    }
    for (; term >= 0; --term) {
        y = multipliedFixed(reduced, y);
        addTo(y, constants.inverseFactorial[static_cast<std::size_t>(term)]);
    }
    for (int i = 0; i < expHalvings; ++i)
        y = multipliedFixed(y, y);
    return settledRounding(false, y, errorBound, static_cast<int>(k) - fractionBits, settle);
}

/// ln x for a finite x > 0, x != 1.
///
/// x = y 2^E with y in [1, 2); j the seven bits of y after the point; z = y R_j / 256 - 1,
/// exact, |z| < 2^-7. ln x = E ln 2 + ln(256 / R_j) + ln(1 + z), with 2^E and the table entry
/// shifted by one halving from logFirstHalvedEntry on. p = ln(1 + z) / z by Horner's scheme:
/// the 1/k within 1 u (1 exact), the tail in one word (below u / 20), each product short by
/// below T = fixedProductShortfall<N>, so each step adds below T + 1 to |z| times the previous
/// error, 1.008 (T + 1) + 0.05 in all, and the series' remainder is below 0.5 u: p within
/// 1.008 T + 1.56 u. The error bound, in u:
/// - near 1 (E' = 0 with the exact entries j = 0 or 127), z = ±w 2^-t with w in [1, 2) and the
///   result is w p 2^-t: w p, short by below T, is within 2 (1.008 T + 1.56) + T < 3.02 T + 3.12
///   u of w ln(1+z)/z, below 4 N + 4 u; so the bound is relative however small ln x is.
/// - elsewhere, E' ln 2 (|E'| < 2^15, from the (P + 64)-bit ln 2) and the table entry are each
///   within 1.001 u, |z| p within 2^-7 (1.008 T + 1.56) + T: the sum within 1.008 T + 2.02 u,
///   below N + 3 u. There |ln x| >= ln(1 + 2^-8) > 2^-9, so the bound is below 2^-(P-14) relative.
template<std::size_t N>
std::optional<ExtendedFormat> logAt(Unpacked x, bool settle)
{
    constexpr int fractionBits = 64 * (N - 1);
    constexpr int terms = LogExpConstants<N>::logTerms;
    // The error in the Horner value of term k reaches p times |z|^(k-1), so the tail's start is
    // one past the one-word bound's for |z| < 2^-7.
    constexpr int tailStart = singleWordTailStart(fractionBits, 7) + 1;
    const LogExpConstants<N> &constants = logExpConstants<N>();

    const int j = static_cast<int>((x.significand >> 56) & 0x7F);
    const bool halved = j >= logFirstHalvedEntry;
    const int exponent = halved ? x.exponent + 1 : x.exponent;

    // y R_j / 256 = significand R_j / 2^71, so z 2^71 = significand R_j - 2^71, below 2^74.
    const WordProduct scaled = multiplyWords(x.significand, logReciprocalNumerator(j));
    constexpr std::uint64_t twoTo71High = std::uint64_t{1} << 7;
    const bool zNegative = scaled.high < twoTo71High;
    WideUnsigned<N> z{};
    if (zNegative) {
        z[1] = twoTo71High;
        WideUnsigned<N> product{};
        product[0] = scaled.low;
        product[1] = scaled.high;
        subtractFrom(z, product);
    } else {
        z[0] = scaled.low;
        z[1] = scaled.high - twoTo71High;
    }
    z = shiftedLeft(z, fractionBits - 71);

    WideUnsigned<N> p{};
    int term = terms - 1; // the next coefficient to take
    if constexpr (tailStart <= terms) {
        // Each value of the tail lies in (0, 1/2), so in the top fraction word.
        const std::uint64_t zWord = z[N - 2];
        std::uint64_t tail = constants.inverse[terms][N - 2];
        for (; term >= tailStart; --term) {
            const std::uint64_t coefficient = constants.inverse[static_cast<std::size_t>(term)][N - 2];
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

    if (exponent == 0 && (j == 0 || j == logTableSize - 1)) {
        const int shift = fractionBits + 1 - bitLength(z);
        const WideUnsigned<N> w = shiftedLeft(z, shift);
        return settledRounding(zNegative, multipliedFixed(w, p), 4 * N + 4, -shift - fractionBits, settle);
    }

    WideUnsigned<N> sum{};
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
    const WideUnsigned<N> logOnePlusZ = multipliedFixed(z, p);
    if (zNegative)
        subtractFrom(sum, logOnePlusZ);
    else
        addTo(sum, logOnePlusZ);
    const bool negative = topBitSet(sum);
    return settledRounding(negative, negative ? negated(sum) : sum, N + 3, -fractionBits, settle);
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
        return ExtendedFormat{0, 0};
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
        return value.negative ? ExtendedFormat{0, 0} : x;
    if (value.significand == 0 || value.exponent < -70)
        return extendedOne;
    const std::uint64_t limit = value.negative ? 11400 : 11357;
    if (value.exponent > 13 || (value.exponent == 13 && value.significand >= limit << 50))
        return value.negative ? ExtendedFormat{0, 0} : extendedInfinity(false);
    return std::nullopt;
}

std::optional<ExtendedFormat> tryLog(ExtendedFormat x, int fractionBits, bool settle)
{
    const Unpacked value = unpacked(x);
    if (const auto known = logWithoutEvaluation(x, value))
        return known;
    return atPrecision(fractionBits, settle,
        [value]<std::size_t N>(bool last) { return logAt<N>(value, last); });
}

std::optional<ExtendedFormat> tryExp(ExtendedFormat x, int fractionBits, bool settle)
{
    const Unpacked value = unpacked(x);
    if (const auto known = expWithoutEvaluation(x, value))
        return known;
    return atPrecision(fractionBits, settle,
        [value]<std::size_t N>(bool last) { return expAt<N>(value, last); });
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
