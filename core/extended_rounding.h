#pragma once

#include "extended.h"

#include <cstdint>

// The one place where an exact result becomes an Extended: rounding to the 64-bit significand
// and packing, shared by every operation and conversion.

/// The value (significand + extra / 2^64) · 2^(exponent - 16383 - 63), its significand's top bit
/// set, rounded once to nearest, ties to even. The extra word holds the bits below the
/// significand, with any further non-zero bit jammed into its lowest one. Below the normal range
/// the value is rounded once at the subnormal's precision; beyond the largest finite value it
/// becomes an infinity.
Extended roundedAndPacked(bool negative, int exponent, std::uint64_t significand,
    std::uint64_t extra);

/// The same for a significand whose top bit may be clear (even zero), shifted up first.
Extended normalizedRoundedAndPacked(bool negative, int exponent, std::uint64_t significand,
    std::uint64_t extra);

/// The exponent of an operand as it counts in arithmetic: subnormals share exponent 1 with the
/// smallest normals (they only lack the leading bit).
inline int effectiveExponent(Extended x) { return x.exponentField() == 0 ? 1 : x.exponentField(); }

/// The NaN an operation with a NaN operand returns: the operand NaN (the one with the larger
/// significand if both are), made quiet, as the x87 does.
Extended propagatedNaN(Extended a, Extended b);

/// The x87's default NaN ("real indefinite"), the result of an invalid operation.
constexpr Extended defaultNaN = Extended::fromBits(0xFFFF, 0xC000000000000000);

constexpr Extended infinity(bool negative)
{
    return Extended::fromBits(negative ? 0xFFFF : 0x7FFF, Extended::leadingBit);
}

constexpr Extended zero(bool negative) { return Extended::fromBits(negative ? 0x8000 : 0, 0); }
