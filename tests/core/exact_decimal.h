#pragma once

// Exact conversions between decimal (or hexadecimal) numbers and the 80-bit format, on big
// integers, for the tests: the literal suffix _x gives the 80-bit value nearest to a floating
// literal (ties to even, subnormals rounded at their own precision, beyond the range an
// infinity), as a compiler rounds long double literals to the x87 format: 0.1_x, 1e-4940_x,
// 0x1p-64_x. It also compares an 80-bit value with a power of ten exactly. Slow and plain: the
// core's own arithmetic is what it checks.

#include "extended.h"

#include <algorithm>
#include <utility>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace exact {

/// A non-negative integer in base 2^32 digits, least significant first, no leading zero digit.
class BigInteger {
public:
    BigInteger() = default;
    explicit BigInteger(std::uint64_t value)
    {
        for (; value != 0; value >>= 32)
            digits_.push_back(static_cast<std::uint32_t>(value));
    }

    bool isZero() const { return digits_.empty(); }
    int bitLength() const
    {
        if (digits_.empty())
            return 0;
        int bits = 32 * static_cast<int>(digits_.size() - 1);
        for (std::uint32_t top = digits_.back(); top != 0; top >>= 1)
            ++bits;
        return bits;
    }
    /// this · factor + addend.
    void multiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (auto &digit : digits_) {
            const std::uint64_t t = static_cast<std::uint64_t>(digit) * factor + carry;
            digit = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0)
            digits_.push_back(static_cast<std::uint32_t>(carry));
        trim();
    }
    BigInteger shiftedLeft(int bits) const
    {
        if (isZero())
            return {};
        BigInteger out;
        out.digits_.assign(static_cast<std::size_t>(bits / 32), 0);
        const int rest = bits % 32;
        std::uint32_t carry = 0;
        for (std::uint32_t digit : digits_) {
            out.digits_.push_back(rest == 0 ? digit : digit << rest | carry);
            carry = rest == 0 ? 0 : digit >> (32 - rest);
        }
        if (carry != 0)
            out.digits_.push_back(carry);
        return out;
    }
    friend BigInteger product(const BigInteger &a, const BigInteger &b)
    {
        BigInteger out;
        out.digits_.assign(a.digits_.size() + b.digits_.size(), 0);
        for (std::size_t i = 0; i < a.digits_.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < b.digits_.size(); ++j) {
                const std::uint64_t t = static_cast<std::uint64_t>(a.digits_[i]) * b.digits_[j]
                    + out.digits_[i + j] + carry;
                out.digits_[i + j] = static_cast<std::uint32_t>(t);
                carry = t >> 32;
            }
            out.digits_[i + b.digits_.size()] = static_cast<std::uint32_t>(carry);
        }
        out.trim();
        return out;
    }
    friend int compare(const BigInteger &a, const BigInteger &b)
    {
        if (a.digits_.size() != b.digits_.size())
            return a.digits_.size() < b.digits_.size() ? -1 : 1;
        for (std::size_t i = a.digits_.size(); i-- > 0;)
            if (a.digits_[i] != b.digits_[i])
                return a.digits_[i] < b.digits_[i] ? -1 : 1;
        return 0;
    }
    /// this - b, for b <= this.
    void subtract(const BigInteger &b)
    {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < digits_.size(); ++i) {
            std::int64_t t = static_cast<std::int64_t>(digits_[i]) - borrow
                - (i < b.digits_.size() ? b.digits_[i] : 0);
            borrow = t < 0 ? 1 : 0;
            digits_[i] = static_cast<std::uint32_t>(t + (borrow << 32));
        }
        trim();
    }

private:
    void trim()
    {
        while (!digits_.empty() && digits_.back() == 0)
            digits_.pop_back();
    }
    std::vector<std::uint32_t> digits_;
};

/// 10^n for n >= 0, each power kept once computed.
inline const BigInteger &powerOfTen(int n)
{
    static std::vector<BigInteger> powers { BigInteger(1) };
    while (static_cast<int>(powers.size()) <= n) {
        BigInteger next = powers.back();
        next.multiplyAdd(10, 0);
        powers.push_back(std::move(next));
    }
    return powers[static_cast<std::size_t>(n)];
}

/// floor(numerator / denominator) for a quotient below 2^66, and whether a remainder is left
/// and how it compares with half the denominator (-1 below, 0 equal, 1 above).
struct Quotient {
    std::uint64_t value = 0;
    bool high = false; ///< the quotient's bit 64 (or more)
    int remainderAgainstHalf = -1;
    bool remainderZero = true;
};

inline Quotient divided(BigInteger numerator, const BigInteger &denominator)
{
    Quotient q;
    for (int bit = 65; bit >= 0; --bit) {
        const BigInteger shifted = denominator.shiftedLeft(bit);
        if (compare(numerator, shifted) >= 0) {
            numerator.subtract(shifted);
            if (bit >= 64)
                q.high = true;
            else
                q.value |= std::uint64_t { 1 } << bit;
        }
    }
    q.remainderZero = numerator.isZero();
    q.remainderAgainstHalf = compare(numerator.shiftedLeft(1), denominator);
    return q;
}

/// The 80-bit value nearest to numerator / denominator · 2^binaryExponent, positive.
inline Extended nearest(const BigInteger &numerator, const BigInteger &denominator,
    int binaryExponent)
{
    if (numerator.isZero())
        return 0;
    // numerator · 2^shift / denominator: shift chosen so that the quotient has 64 bits.
    auto quotientFor = [&](int shift) {
        return shift >= 0 ? divided(numerator.shiftedLeft(shift), denominator)
                          : divided(numerator, denominator.shiftedLeft(-shift));
    };
    int shift = 64 - (numerator.bitLength() - denominator.bitLength());
    Quotient q = quotientFor(shift);
    while (q.high)
        q = quotientFor(--shift);
    while ((q.value >> 63) == 0)
        q = quotientFor(++shift);
    // The value's leading bit is worth 2^(63 - shift + binaryExponent).
    int exponentField = 63 - shift + binaryExponent + Extended::exponentBias;
    if (exponentField <= 0) {
        // Subnormal: the last bit is worth 2^-16445 whatever the value.
        q = quotientFor(16445 + binaryExponent);
        exponentField = 0;
    }
    std::uint64_t significand = q.value;
    if (q.remainderAgainstHalf > 0 || (q.remainderAgainstHalf == 0 && (significand & 1) != 0)) {
        ++significand;
        if (significand == 0) {
            significand = Extended::leadingBit;
            ++exponentField;
        } else if (exponentField == 0 && significand == Extended::leadingBit) {
            exponentField = 1;
        }
    }
    if (exponentField >= Extended::maximumExponent)
        return Extended::fromBits(Extended::maximumExponent, Extended::leadingBit);
    return Extended::fromBits(static_cast<std::uint16_t>(exponentField), significand);
}

/// The 80-bit value nearest to a C++ floating literal without sign or suffix: decimal
/// ("12.5e-3") or hexadecimal ("0x1.8p-64").
inline Extended fromLiteral(const std::string &text)
{
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const unsigned base = hex ? 16 : 10;
    std::size_t i = hex ? 2 : 0;
    BigInteger mantissa;
    int fractionDigits = 0;
    bool fraction = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            fraction = true;
            continue;
        }
        const char lower = static_cast<char>(c | 0x20);
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && lower >= 'a' && lower <= 'f')
            digit = lower - 'a' + 10;
        if (digit < 0)
            break;
        mantissa.multiplyAdd(base, static_cast<std::uint32_t>(digit));
        if (fraction)
            ++fractionDigits;
    }
    int exponent = 0;
    if (i < text.size()) {
        const char marker = static_cast<char>(text[i] | 0x20);
        if (marker != (hex ? 'p' : 'e'))
            throw std::invalid_argument("not a floating literal: " + text);
        exponent = std::atoi(text.c_str() + i + 1);
    }
    if (hex)
        return nearest(mantissa, BigInteger(1), exponent - 4 * fractionDigits);
    const int decimalExponent = exponent - fractionDigits;
    if (decimalExponent >= 0)
        return nearest(product(mantissa, powerOfTen(decimalExponent)), BigInteger(1), 0);
    return nearest(mantissa, powerOfTen(-decimalExponent), 0);
}

/// The sign of |x| - 10^k, exactly, for a finite x: both sides multiplied up to integers.
inline int compareWithPowerOfTen(Extended x, int k)
{
    // |x| = significand · 2^exponent.
    const int exponent = (x.exponentField() == 0 ? 1 : x.exponentField()) - Extended::exponentBias
        - 63;
    const BigInteger &power = powerOfTen(k < 0 ? -k : k);
    BigInteger left = product(BigInteger(x.significand()), k < 0 ? power : BigInteger(1));
    BigInteger right = k >= 0 ? power : BigInteger(1);
    if (exponent >= 0)
        left = left.shiftedLeft(exponent);
    else
        right = right.shiftedLeft(-exponent);
    return compare(left, right);
}

} // namespace exact

/// The 80-bit value nearest to a floating literal: 0.1_x, 1e-4940_x, 0x1p-64_x.
inline Extended operator""_x(const char *literal) { return exact::fromLiteral(literal); }
