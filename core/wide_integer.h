#pragma once

#include <cstdint>

// 128-bit steps on pairs of 64-bit words, in portable integer code, for the extended
// arithmetic. A pair is (high, low): high · 2^64 + low.

struct UnsignedPair {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

/// a · b, exact, from four 32 × 32-bit products.
constexpr UnsignedPair fullProduct(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t aLow = a & 0xFFFFFFFF;
    const std::uint64_t aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFF;
    const std::uint64_t bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t highHigh = aHigh * bHigh;
    // The middle column: three 32-bit parts, which cannot overflow 64 bits.
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFF) + (highLow & 0xFFFFFFFF);
    return { highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
        (middle << 32) | (lowLow & 0xFFFFFFFF) };
}

/// (high · 2^64 + low) / divisor for a divisor with its top bit set and high < divisor: the
/// 64-bit quotient, and the remainder into *remainder. Two steps of schoolbook division in
/// 32-bit digits, each digit estimated from the divisor's top digit and corrected at most twice.
constexpr std::uint64_t quotientOf(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
    std::uint64_t *remainder)
{
    constexpr std::uint64_t base = 0x100000000;
    const std::uint64_t divisorHigh = divisor >> 32;
    const std::uint64_t divisorLow = divisor & 0xFFFFFFFF;
    const std::uint64_t lowHigh = low >> 32;
    const std::uint64_t lowLow = low & 0xFFFFFFFF;

    std::uint64_t digitHigh = high / divisorHigh;
    std::uint64_t rest = high - digitHigh * divisorHigh;
    while (digitHigh >= base || digitHigh * divisorLow > (rest << 32 | lowHigh)) {
        --digitHigh;
        rest += divisorHigh;
        if (rest >= base)
            break;
    }
    // The partial remainder is below the divisor, so the wrapped 64-bit arithmetic is exact.
    const std::uint64_t partial = (high << 32 | lowHigh) - digitHigh * divisor;

    std::uint64_t digitLow = partial / divisorHigh;
    rest = partial - digitLow * divisorHigh;
    while (digitLow >= base || digitLow * divisorLow > (rest << 32 | lowLow)) {
        --digitLow;
        rest += divisorHigh;
        if (rest >= base)
            break;
    }
    *remainder = (partial << 32 | lowLow) - digitLow * divisor;
    return digitHigh << 32 | digitLow;
}

/// (value, extra) shifted right by count >= 1 bits, as a 64-bit value and 64 bits below it;
/// every bit shifted out past those is kept as the lowest bit of the extra word ("jammed"), so
/// that rounding still sees the value as inexact.
constexpr UnsignedPair shiftedRightJamming(std::uint64_t value, std::uint64_t extra, int count)
{
    if (count < 64)
        return { value >> count, value << (64 - count) | (extra != 0 ? 1u : 0u) };
    if (count == 64)
        return { 0, value | (extra != 0 ? 1u : 0u) };
    if (count < 128) {
        const bool lost = (value << (128 - count)) != 0 || extra != 0;
        return { 0, value >> (count - 64) | (lost ? 1u : 0u) };
    }
    return { 0, (value | extra) != 0 ? 1u : 0u };
}
