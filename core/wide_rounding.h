#pragma once

#include "extended_format.h"
#include "extended_rounding.h"
#include "wide_unsigned.h"

// The kernels' results are wide integers times a power of two; they are rounded by the same
// routine as every other operation (extended_rounding.h), from their top 128 bits with every
// lower bit jammed into the last one.

/// magnitude · 2^scale, with the sign given, rounded once.
template<std::size_t N>
ExtendedFormat roundedToExtended(bool negative, const WideUnsigned<N> &magnitude, int scale)
{
    const int length = bitLength(magnitude);
    if (length == 0)
        return zero(negative).format();
    const std::uint64_t significand = bitsFrom(magnitude, length - 64);
    const bool sticky = anyBitBelow(magnitude, length - 128);
    const std::uint64_t extra = bitsFrom(magnitude, length - 128) | (sticky ? 1u : 0u);
    const int exponent = length - 1 + scale + Extended::exponentBias;
    return roundedAndPacked(negative, exponent, significand, extra).format();
}
