#pragma once

#include "extended_format.h"

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>

/// The 80-bit extended format: sign, 15-bit exponent, 64-bit significand with its leading bit
/// explicit, and the format's subnormals. Every intermediate value of the calculator is one of
/// these. The arithmetic is the core's own, in plain integer code, so every processor gives the
/// same bits: each of + - * / is the exact result rounded once to 64 bits, to nearest with ties
/// to even, a result below the normal range rounded once at the subnormal's precision and one
/// beyond the largest finite value an infinity. Conversions from integers and from double are
/// exact.
class Extended {
public:
    static constexpr int exponentBias = 16383;
    static constexpr std::uint16_t maximumExponent = 0x7FFF; ///< infinities and NaNs
    static constexpr std::uint64_t leadingBit = 0x8000000000000000;

    constexpr Extended() = default;
    template<std::integral Integer>
    constexpr Extended(Integer value) : format_(fromInteger(value))
    {
    }
    constexpr Extended(double value) : format_(fromDouble(value)) { }
    /// No silent rounding through double: a host long double is not this format everywhere.
    Extended(long double) = delete;

    /// The value with exactly these bits.
    static constexpr Extended fromFormat(ExtendedFormat format)
    {
        Extended x;
        x.format_ = format;
        return x;
    }
    static constexpr Extended fromBits(std::uint16_t signAndExponent, std::uint64_t significand)
    {
        return fromFormat(ExtendedFormat { signAndExponent, significand });
    }
    constexpr ExtendedFormat format() const { return format_; }

    constexpr bool isNegative() const { return (format_.signAndExponent & 0x8000) != 0; }
    /// The biased exponent field: 0 for zero and subnormals, maximumExponent for inf and NaN.
    constexpr int exponentField() const { return format_.signAndExponent & 0x7FFF; }
    constexpr std::uint64_t significand() const { return format_.significand; }

    constexpr Extended operator-() const
    {
        return fromBits(static_cast<std::uint16_t>(format_.signAndExponent ^ 0x8000),
            format_.significand);
    }

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    Extended &operator+=(Extended b) { return *this = *this + b; }
    Extended &operator-=(Extended b) { return *this = *this - b; }
    Extended &operator*=(Extended b) { return *this = *this * b; }
    Extended &operator/=(Extended b) { return *this = *this / b; }

    /// IEEE comparison: a NaN is unordered, +0 equals -0.
    friend bool operator==(Extended a, Extended b) { return (a <=> b) == 0; }
    friend std::partial_ordering operator<=>(Extended a, Extended b);

private:
    static constexpr ExtendedFormat packed(bool negative, int exponent, std::uint64_t significand)
    {
        return { static_cast<std::uint16_t>((negative ? 0x8000 : 0) | exponent), significand };
    }

    template<std::integral Integer>
    static constexpr ExtendedFormat fromInteger(Integer value)
    {
        const bool negative = value < 0;
        // The magnitude as an unsigned 64-bit number; 0 - m is right for the most negative too.
        const auto magnitude = negative ? 0 - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
        if (magnitude == 0)
            return {};
        const int shift = std::countl_zero(magnitude);
        return packed(negative, exponentBias + 63 - shift, magnitude << shift);
    }

    static constexpr ExtendedFormat fromDouble(double value)
    {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        const bool negative = (bits >> 63) != 0;
        const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
        const std::uint64_t fraction = bits & 0xFFFFFFFFFFFFF;
        if (exponent == 0x7FF) // infinity, or a NaN loaded as a quiet one, as the x87 does
            return packed(negative, maximumExponent,
                fraction == 0 ? leadingBit : leadingBit | 0x4000000000000000 | fraction << 11);
        if (exponent == 0) {
            if (fraction == 0)
                return packed(negative, 0, 0);
            // A double subnormal, f · 2^-1074, is a normal extended value.
            const int shift = std::countl_zero(fraction);
            return packed(negative, exponentBias + 63 - 1074 - shift, fraction << shift);
        }
        return packed(negative, exponent - 1023 + exponentBias, leadingBit | fraction << 11);
    }

    ExtendedFormat format_ {};
};

// Functions of <cmath> the core uses, on Extended.

constexpr bool isnan(Extended x)
{
    return x.exponentField() == Extended::maximumExponent && (x.significand() << 1) != 0;
}
constexpr bool isinf(Extended x)
{
    return x.exponentField() == Extended::maximumExponent && (x.significand() << 1) == 0;
}
constexpr bool isfinite(Extended x) { return x.exponentField() != Extended::maximumExponent; }
constexpr bool signbit(Extended x) { return x.isNegative(); }
constexpr Extended fabs(Extended x) { return x.isNegative() ? -x : x; }
/// The binary exponent of a finite non-zero x: 2^ilogb(x) <= |x| < 2^(ilogb(x) + 1), for
/// subnormals too.
int ilogb(Extended x);
/// x rounded to an integer, ties to even; the sign of a zero result is x's.
Extended rint(Extended x);

/// The store to double: rounded once to nearest, ties to even, to a double subnormal below the
/// double's normal range; beyond the largest double, an infinity.
double toDouble(Extended x);
/// The integer part of an x with 0 <= x < 2^64.
std::uint64_t toUint64(Extended x);
