#include "extended.h"
#include "extended_rounding.h"

#include <bit>
#include <climits>

// The conversions out of the extended format, and the few <cmath> functions the core needs.

int ilogb(Extended x)
{
    if (x.exponentField() == 0) {
        if (x.significand() == 0)
            return INT_MIN;
        // A subnormal: the leading bit's place counts down from the smallest normal's.
        return 1 - Extended::exponentBias - std::countl_zero(x.significand());
    }
    if (x.exponentField() == Extended::maximumExponent)
        return INT_MAX;
    return x.exponentField() - Extended::exponentBias;
}

Extended rint(Extended x)
{
    const int exponent = x.exponentField();
    if (exponent >= Extended::exponentBias + 63) // an integer already, or inf or NaN
        return x;
    const bool negative = x.isNegative();
    if (exponent < Extended::exponentBias - 1) // below one half
        return zero(negative);
    std::uint64_t significand = x.significand();
    if (exponent == Extended::exponentBias - 1) // [1/2, 1): one half goes to even 0
        return significand == Extended::leadingBit
            ? zero(negative)
            : Extended::fromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0)
                                     | Extended::exponentBias),
                Extended::leadingBit);
    // 1 to 63 fraction bits at the bottom of the significand.
    const int fractionBits = Extended::exponentBias + 63 - exponent;
    const std::uint64_t unit = std::uint64_t { 1 } << fractionBits;
    const std::uint64_t fraction = significand & (unit - 1);
    significand -= fraction;
    const std::uint64_t half = unit >> 1;
    int resultExponent = exponent;
    if (fraction > half || (fraction == half && (significand & unit) != 0)) {
        significand += unit;
        if (significand == 0) { // carried out of the top bit
            significand = Extended::leadingBit;
            ++resultExponent;
        }
    }
    return Extended::fromBits(
        static_cast<std::uint16_t>((negative ? 0x8000 : 0) | resultExponent), significand);
}

double toDouble(Extended x)
{
    const std::uint64_t sign = x.isNegative() ? std::uint64_t { 1 } << 63 : 0;
    constexpr std::uint64_t infinityBits = std::uint64_t { 0x7FF } << 52;
    if (x.exponentField() == Extended::maximumExponent) {
        if (isinf(x))
            return std::bit_cast<double>(sign | infinityBits);
        // A NaN keeps its top fraction bits.
        return std::bit_cast<double>(sign | infinityBits | (x.significand() << 1 >> 12)
            | std::uint64_t { 1 } << 51);
    }
    std::uint64_t significand = x.significand();
    if (significand == 0)
        return std::bit_cast<double>(sign);
    const int shift = std::countl_zero(significand);
    significand <<= shift;
    // The double's biased exponent of x = significand · 2^(exponent - 16383 - 63).
    const int exponent = effectiveExponent(x) - shift - Extended::exponentBias + 1023;
    if (exponent >= 0x7FF)
        return std::bit_cast<double>(sign | infinityBits);

    // The 53 bits kept are the significand's top bits for a normal double; a subnormal keeps
    // fewer, its last one worth 2^-1074. Rounded once, to nearest, ties to even.
    const int droppedBits = exponent >= 1 ? 11 : 12 - exponent;
    std::uint64_t kept = 0;
    std::uint64_t dropped = 0;
    std::uint64_t half = 0;
    if (droppedBits < 64) {
        kept = significand >> droppedBits;
        dropped = significand & ((std::uint64_t { 1 } << droppedBits) - 1);
        half = std::uint64_t { 1 } << (droppedBits - 1);
    } else if (droppedBits == 64) {
        dropped = significand;
        half = Extended::leadingBit;
    } else {
        return std::bit_cast<double>(sign); // below half the smallest subnormal
    }
    if (dropped > half || (dropped == half && (kept & 1) != 0))
        ++kept;
    if (exponent < 1) // a subnormal; one that rounded up to 2^52 is the smallest normal
        return std::bit_cast<double>(sign | kept);
    // kept holds the leading bit at bit 52 (at bit 53 after a carry, which adds one to the
    // exponent): adding it to the exponent field minus one packs both cases.
    const std::uint64_t bits = (static_cast<std::uint64_t>(exponent - 1) << 52) + kept;
    if (bits >= infinityBits)
        return std::bit_cast<double>(sign | infinityBits);
    return std::bit_cast<double>(sign | bits);
}

std::uint64_t toUint64(Extended x)
{
    const int exponent = x.exponentField();
    if (x.isNegative() || exponent < Extended::exponentBias)
        return 0;
    const int shift = Extended::exponentBias + 63 - exponent;
    if (shift < 0)
        return UINT64_MAX;
    return x.significand() >> shift;
}
