/*
 * Rounds an exact result, held as a 64-bit significand and a word of the bits below it, once to
 * nearest with ties to even, and packs it as an Extended. normalizedRoundedAndPacked brings the
 * leading bit to the top, then hands over to roundedAndPacked, which relies on it being there.
 */
#include "extended_rounding.h"

#include "wide_integer.h"

#include <bit>

namespace {

constexpr std::uint64_t half = Extended::leadingBit;

bool roundsUp(std::uint64_t significand, std::uint64_t extra)
{
    return extra > half || (extra == half && (significand & 1) != 0);
}

Extended packed(bool negative, int exponent, std::uint64_t significand)
{
    return Extended::fromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | exponent),
        significand);
}

} // namespace

Extended roundedAndPacked(bool negative, int exponent, std::uint64_t significand,
    std::uint64_t extra)
{
    // Tested before any rounding, since rounding at 64 bits first and again after the shift would
    // round twice.
    if (exponent <= 0) {
        // Subnormal: shifted to exponent 1, the smallest normal's, and rounded there once. A
        // significand that rounds up to the leading bit is the smallest normal value.
        const UnsignedPair shifted = shiftedRightJamming(significand, extra, 1 - exponent);
        significand = shifted.high;
        if (roundsUp(significand, shifted.low))
            ++significand;
        return packed(negative, (significand & Extended::leadingBit) != 0 ? 1 : 0, significand);
    }
    if (roundsUp(significand, extra)) {
        ++significand;
        if (significand == 0) { // carried out of the top bit: 1.0 · 2^(exponent + 1)
            significand = Extended::leadingBit;
            ++exponent;
        }
    }
    // Tested after rounding, because a carry can lift exponent 0x7FFE to 0x7FFF.
    if (exponent >= Extended::maximumExponent)
        return infinity(negative);
    return packed(negative, exponent, significand);
}

Extended normalizedRoundedAndPacked(bool negative, int exponent, std::uint64_t significand,
    std::uint64_t extra)
{
    if (significand == 0) {
        if (extra == 0)
            return zero(negative);
        // Subtracting neighbours can empty the top word: 2^63 minus 2^64 - 1 shifted down one
        // place leaves 0 and extra 2^63.
        significand = extra;
        extra = 0;
        exponent -= 64;
    }
    // A zero shift is skipped because extra >> 64 is undefined. The exponent may drop below 1
    // here, which roundedAndPacked turns into a subnormal.
    if (const int shift = std::countl_zero(significand); shift != 0) {
        significand = significand << shift | extra >> (64 - shift);
        extra <<= shift;
        exponent -= shift;
    }
    return roundedAndPacked(negative, exponent, significand, extra);
}

Extended propagatedNaN(Extended a, Extended b)
{
    constexpr std::uint64_t quietBit = 0x4000000000000000;
    auto quiet = [](Extended x) {
        return Extended::fromFormat({ x.format().signAndExponent, x.significand() | quietBit });
    };
    // Of two NaNs the larger significand wins, a on a tie, and keeps its own sign.
    if (isnan(a) && isnan(b))
        return quiet((a.significand() | quietBit) >= (b.significand() | quietBit) ? a : b);
    return quiet(isnan(a) ? a : b);
}
