#pragma once

#include "extended_format.h"
#include "wide_unsigned.h"

// The one rounding of the ln and e^x kernels: a wide integer times a power of two, rounded to
// the nearest 80-bit value with ties to even, at 64 bits for a normal result and at the
// subnormal's own precision below the normal range, with the infinity beyond the largest
// finite value.

inline constexpr int extendedExponentBias = 16383;
inline constexpr int extendedMaximumBiasedExponent = 0x7FFE;
/// The weight of the subnormals' lowest bit, 2^-16445.
inline constexpr int extendedSubnormalUnitExponent = 1 - extendedExponentBias - 63;

inline ExtendedFormat extendedInfinity(bool negative)
{
    return { static_cast<std::uint16_t>((negative ? 0x8000 : 0) | 0x7FFF), 0x8000000000000000u };
}

/// magnitude · 2^scale, with the sign given, rounded once.
template<std::size_t N>
ExtendedFormat roundedToExtended(bool negative, const WideUnsigned<N> &magnitude, int scale)
{
    const std::uint16_t sign = negative ? 0x8000 : 0;
    const int length = bitLength(magnitude);
    if (length == 0)
        return { sign, 0 };
    const int biasedExponent = length - 1 + scale + extendedExponentBias;
    // The position in magnitude of the result's lowest bit.
    const int lowest = biasedExponent >= 1 ? length - 64 : extendedSubnormalUnitExponent - scale;
    std::uint64_t significand = bitsFrom(magnitude, lowest);
    const bool roundBit = (bitsFrom(magnitude, lowest - 1) & 1) != 0;
    const bool sticky = anyBitBelow(magnitude, lowest - 1);
    int exponent = biasedExponent;
    if (roundBit && (sticky || (significand & 1) != 0)) {
        ++significand;
        if (significand == 0) { // carried out of 64 bits
            significand = 0x8000000000000000u;
            ++exponent;
        }
    }
    if (biasedExponent < 1) // subnormal, or the smallest normal if the rounding carried into bit 63
        exponent = static_cast<int>(significand >> 63);
    if (exponent > extendedMaximumBiasedExponent)
        return extendedInfinity(negative);
    return { static_cast<std::uint16_t>(sign | exponent), significand };
}
