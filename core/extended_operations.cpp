#include "extended.h"
#include "extended_rounding.h"
#include "wide_integer.h"

#include <bit>
#include <utility>

// The four operations, each the exact result rounded once (extended_rounding.h). Zeros,
// infinities and NaNs are settled first; a NaN operand gives a NaN, an invalid operation (inf -
// inf, 0 · inf, 0 / 0, inf / inf) the default NaN, a division of a non-zero by zero an infinity.

namespace {

/// A finite non-zero operand with its significand shifted up to the top bit, and its exponent
/// lowered to match (below 1 for a subnormal).
struct Normalized {
    int exponent;
    std::uint64_t significand;
};

Normalized normalized(Extended x)
{
    const int shift = std::countl_zero(x.significand());
    return { effectiveExponent(x) - shift, x.significand() << shift };
}

bool isZero(Extended x) { return x.exponentField() == 0 && x.significand() == 0; }

/// |a| + |b| with the given sign.
Extended sumOfMagnitudes(Extended a, Extended b, bool negative)
{
    if (a.exponentField() == Extended::maximumExponent
        || b.exponentField() == Extended::maximumExponent) {
        if (isnan(a) || isnan(b))
            return propagatedNaN(a, b);
        return infinity(negative);
    }
    int exponentA = effectiveExponent(a);
    int exponentB = effectiveExponent(b);
    std::uint64_t significandA = a.significand();
    std::uint64_t significandB = b.significand();
    if (exponentA < exponentB) {
        std::swap(exponentA, exponentB);
        std::swap(significandA, significandB);
    }
    std::uint64_t extra = 0;
    if (exponentA != exponentB) {
        const UnsignedPair aligned
            = shiftedRightJamming(significandB, 0, exponentA - exponentB);
        significandB = aligned.high;
        extra = aligned.low;
    }
    std::uint64_t sum = significandA + significandB;
    if (sum < significandA) { // a carry out of the top bit: one place down
        extra = sum << 63 | extra >> 1 | (extra & 1);
        sum = Extended::leadingBit | sum >> 1;
        ++exponentA;
    }
    return normalizedRoundedAndPacked(negative, exponentA, sum, extra);
}

/// |a| - |b|, negated when negative is set.
Extended differenceOfMagnitudes(Extended a, Extended b, bool negative)
{
    if (a.exponentField() == Extended::maximumExponent
        || b.exponentField() == Extended::maximumExponent) {
        if (isnan(a) || isnan(b))
            return propagatedNaN(a, b);
        if (isinf(a))
            return isinf(b) ? defaultNaN : infinity(negative);
        return infinity(!negative);
    }
    int exponentA = effectiveExponent(a);
    int exponentB = effectiveExponent(b);
    std::uint64_t significandA = a.significand();
    std::uint64_t significandB = b.significand();
    if (exponentA == exponentB) {
        // Aligned already: the difference is exact. Equal magnitudes give +0.
        if (significandA == significandB)
            return zero(false);
        if (significandA < significandB) {
            std::swap(significandA, significandB);
            negative = !negative;
        }
        return normalizedRoundedAndPacked(negative, exponentA, significandA - significandB, 0);
    }
    if (exponentA < exponentB) {
        std::swap(exponentA, exponentB);
        std::swap(significandA, significandB);
        negative = !negative;
    }
    const UnsignedPair aligned = shiftedRightJamming(significandB, 0, exponentA - exponentB);
    // (significandA, 0) - (aligned.high, aligned.low), borrowing from the top word.
    const std::uint64_t extra = 0 - aligned.low;
    const std::uint64_t difference = significandA - aligned.high - (aligned.low != 0 ? 1 : 0);
    return normalizedRoundedAndPacked(negative, exponentA, difference, extra);
}

} // namespace

Extended operator+(Extended a, Extended b)
{
    if (a.isNegative() == b.isNegative())
        return sumOfMagnitudes(a, b, a.isNegative());
    return differenceOfMagnitudes(a, b, a.isNegative());
}

Extended operator-(Extended a, Extended b) { return a + -b; }

Extended operator*(Extended a, Extended b)
{
    const bool negative = a.isNegative() != b.isNegative();
    if (isnan(a) || isnan(b))
        return propagatedNaN(a, b);
    if (isinf(a) || isinf(b))
        return isZero(a) || isZero(b) ? defaultNaN : infinity(negative);
    if (isZero(a) || isZero(b))
        return zero(negative);
    const Normalized x = normalized(a);
    const Normalized y = normalized(b);
    // Two significands in [2^63, 2^64) give a product in [2^126, 2^128): its top 64 bits are the
    // significand, shifted up once more when the top bit is clear.
    const UnsignedPair product = fullProduct(x.significand, y.significand);
    return normalizedRoundedAndPacked(negative, x.exponent + y.exponent - Extended::exponentBias + 1,
        product.high, product.low);
}

Extended operator/(Extended a, Extended b)
{
    const bool negative = a.isNegative() != b.isNegative();
    if (isnan(a) || isnan(b))
        return propagatedNaN(a, b);
    if (isinf(a))
        return isinf(b) ? defaultNaN : infinity(negative);
    if (isinf(b))
        return zero(negative);
    if (isZero(b))
        return isZero(a) ? defaultNaN : infinity(negative);
    if (isZero(a))
        return zero(negative);
    const Normalized x = normalized(a);
    const Normalized y = normalized(b);
    int exponent = x.exponent - y.exponent + Extended::exponentBias;
    // The quotient of the significands lies in (1/2, 2). Its integer bit first, then 128
    // fraction bits in two 64-bit digits, then whether anything remains.
    std::uint64_t dividend = x.significand;
    const bool integerBit = dividend >= y.significand;
    if (integerBit)
        dividend -= y.significand;
    std::uint64_t remainder = 0;
    const std::uint64_t first = quotientOf(dividend, 0, y.significand, &remainder);
    const std::uint64_t second = quotientOf(remainder, 0, y.significand, &remainder);
    const std::uint64_t inexact = remainder != 0 ? 1 : 0;
    if (integerBit)
        return roundedAndPacked(negative, exponent, Extended::leadingBit | first >> 1,
            first << 63 | second >> 1 | (second & 1) | inexact);
    --exponent; // below 1 the first digit has its top bit set
    return roundedAndPacked(negative, exponent, first, second | inexact);
}

std::partial_ordering operator<=>(Extended a, Extended b)
{
    if (isnan(a) || isnan(b))
        return std::partial_ordering::unordered;
    if (isZero(a) && isZero(b))
        return std::partial_ordering::equivalent;
    if (a.isNegative() != b.isNegative())
        return a.isNegative() ? std::partial_ordering::less : std::partial_ordering::greater;
    // Same sign: the magnitudes compare as (exponent, significand).
    auto magnitude = [](Extended x) { return std::pair(effectiveExponent(x), x.significand()); };
    const auto order = magnitude(a) <=> magnitude(b);
    if (order == 0)
        return std::partial_ordering::equivalent;
    return (order < 0) != a.isNegative() ? std::partial_ordering::less
                                         : std::partial_ordering::greater;
}
