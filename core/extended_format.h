#pragma once

#include <cstdint>

/// An 80-bit extended value laid out as the x87 unit stores it: the sign in bit 15 of
/// `signAndExponent`, the biased exponent (bias 16383; 0 for zero and subnormals, 0x7FFF for
/// infinities and NaNs) in its bits 0-14, and the 64-bit significand with its leading bit
/// explicit (set for every normal value, clear for zero and subnormals).
struct ExtendedFormat {
    std::uint16_t signAndExponent = 0;
    std::uint64_t significand = 0;

    friend bool operator==(const ExtendedFormat &, const ExtendedFormat &) = default;
};
