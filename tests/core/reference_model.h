/*
 * Reads UTF-16 text into an 80-bit number and writes such numbers back as text. On the way in,
 * parse gathers the digits as one whole number and leaves the net power of ten to scale. On the
 * way out, digits scales the value to an 18-digit integer and rounds its decimal string; fixed and
 * general call it with their own limits, lay out the result, and hand magnitudes outside their
 * range to exponentForm. The functions share nothing but constant tables, so they can be called in
 * any order.
 */
#pragma once

// An independent, deliberately plain transcription of the number-text algorithms (power-of-ten
// scaling, parse-number, digit generation, fixed three-decimal text, general text, exponent
// form). The tests compare the core with it bit for bit on tables and on
// seeded random sweeps. Its powers of ten come from exact decimal literals (exact_decimal.h),
// its digit counts from exact big-integer comparisons; its arithmetic is the 80-bit type's.

#include "exact_decimal.h"
#include "extended.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace reference {

inline const Extended tableA[32] = { 1e0_x, 1e1_x, 1e2_x, 1e3_x, 1e4_x, 1e5_x, 1e6_x, 1e7_x, 1e8_x, 1e9_x,
    1e10_x, 1e11_x, 1e12_x, 1e13_x, 1e14_x, 1e15_x, 1e16_x, 1e17_x, 1e18_x, 1e19_x, 1e20_x, 1e21_x, 1e22_x,
    1e23_x, 1e24_x, 1e25_x, 1e26_x, 1e27_x, 1e28_x, 1e29_x, 1e30_x, 1e31_x };
inline const Extended tableB[16] = { 1e0_x, 1e32_x, 1e64_x, 1e96_x, 1e128_x, 1e160_x, 1e192_x, 1e224_x,
    1e256_x, 1e288_x, 1e320_x, 1e352_x, 1e384_x, 1e416_x, 1e448_x, 1e480_x };
inline const Extended tableC[10] = { 1e0_x, 1e512_x, 1e1024_x, 1e1536_x, 1e2048_x, 1e2560_x, 1e3072_x,
    1e3584_x, 1e4096_x, 1e4608_x };

/// Power-of-ten scaling: one rounding per product or quotient.
inline Extended scale(Extended x, int k)
{
    if (k == 0)
        return x;
    if (k <= -5120)
        return 0.0_x;
    const bool divide = k < 0;
    // The exponent is split over the three tables: 1234 = 18 + 6 * 32 + 2 * 512 takes 1e18, 1e192
    // and 1e1024. A positive k must stay below 5120, as tableC ends at index 9; parse reaches 4999
    // at most.
    const int a = divide ? -k : k;
    Extended v = x;
    if (divide)
        v = v / tableA[a % 32];
    else
        v = v * tableA[a % 32];
    if ((a / 32) % 16 != 0) {
        if (divide)
            v = v / tableB[(a / 32) % 16];
        else
            v = v * tableB[(a / 32) % 16];
    }
    if (a / 512 != 0) {
        if (divide)
            v = v / tableC[a / 512];
        else
            v = v * tableC[a / 512];
    }
    return v;
}

/// parse-number; nullopt where it fails.
inline std::optional<Extended> parse(std::u16string_view text, char16_t separator)
{
    std::size_t i = 0;
    const std::size_t end = text.size();
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    while (i < end && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    Extended m = 0;
    // Set by a digit or by the separator, so a lone separator reads as zero while an empty text or
    // a bare sign fails.
    bool consumed = false;
    while (i < end && isDigit(text[i])) {
        m = m * 10;
        m = m + static_cast<int>(text[i] - u'0');
        consumed = true;
        ++i;
    }
    long long f = 0;
    if (i < end && text[i] == separator) {
        consumed = true;
        ++i;
        while (i < end && isDigit(text[i])) {
            m = m * 10;
            m = m + static_cast<int>(text[i] - u'0');
            ++f;
            ++i;
        }
    }
    if (!consumed)
        return std::nullopt;
    long long x = 0;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) {
            exponentNegative = text[i] == u'-';
            ++i;
        }
        // Stopping at 500 bounds x by 4999. Digits left over then fail the end check: "1e50000"
        // stops at 500 with "00" unread.
        while (i < end && isDigit(text[i]) && x < 500) {
            x = x * 10 + (text[i] - u'0');
            ++i;
        }
        if (exponentNegative)
            x = -x;
    }
    while (i < end && text[i] == u' ')
        ++i;
    if (i != end)
        return std::nullopt;
    // Needed before scaling: with 5120 or more decimals the line for v would turn an infinite
    // mantissa into zero.
    if (isinf(m))
        return std::nullopt;
    const long long k = x - f;
    Extended v = k <= -5120 ? 0.0_x : scale(m, static_cast<int>(k));
    if (isinf(v))
        return std::nullopt;
    if (negative)
        v = -v;
    return v;
}

// The value is 0.d1d2... times ten to the exponent, so 12.5 is "125" with exponent 2. Zero is the
// default object: no digits, exponent 0, no sign.
struct Digits {
    std::string digits;
    int exponent = 0;
    bool negative = false;
    bool operator==(const Digits &) const = default;
};

/// The exact number of digits before the decimal point of a > 0 (zero or negative below 1):
/// the X with 10^(X-1) <= a < 10^X, by exact comparisons.
inline int digitsBeforePoint(Extended a)
{
    int x = static_cast<int>(ilogb(a) * 0.30103) + 1; // within one of the answer
    while (exact::compareWithPowerOfTen(a, x - 1) < 0)
        --x;
    while (exact::compareWithPowerOfTen(a, x) >= 0)
        ++x;
    return x;
}

inline int floorDiv(long long a, long long b)
{
    // Division truncates toward zero, so a negative inexact quotient needs one less: -19728 /
    // 65536 gives 0, the floor is -1.
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return static_cast<int>(q);
}

/// Digit generation with precision p and decimal count q.
inline Digits digits(Extended v, int p, int q)
{
    Digits out;
    if (v == 0)
        return out;
    const Extended a = fabs(v);
    const int e = ilogb(a); // 2^e <= a < 2^(e+1)
    const int X = digitsBeforePoint(a);
    int E = floorDiv(static_cast<long long>(e) * 19728, 65536) + 1;
    // An estimate above X would put a zero in front of the 18 digits. One too low is mended below:
    // 1000 has e = 9 and E = 3, scales to 1e18, is divided by ten and ends with E = 4.
    if (X < E)
        E = X;
    Extended s = scale(a, 18 - E);
    s = rint(s);
    if (s >= 1e18_x) {
        s = s / 10;
        s = rint(s);
        E += 1;
    }
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%018llu", static_cast<unsigned long long>(toUint64(s)));
    std::string d = buffer;
    int n = E + q;
    // A negative n puts even the first digit more than one place past the last decimal wanted, so
    // the result is zero. At n = 0 that digit can still round up: 0.0006 with q = 3 becomes "1"
    // with exponent -2, which is 0.001.
    if (n < 0)
        return Digits {};
    if (n > p)
        n = p;
    std::string kept = d.substr(0, static_cast<std::size_t>(n));
    if (d[static_cast<std::size_t>(n)] >= '5') {
        int j = n - 1;
        while (j >= 0 && kept[static_cast<std::size_t>(j)] == '9') {
            kept[static_cast<std::size_t>(j)] = '0';
            --j;
        }
        // Every kept digit was a nine, or none was kept: 9.9996 at three decimals goes from "9999"
        // to "1" with exponent 2.
        if (j < 0) {
            kept = "1";
            E += 1;
        } else {
            kept[static_cast<std::size_t>(j)] += 1;
        }
    }
    while (!kept.empty() && kept.back() == '0')
        kept.pop_back();
    // Nothing was kept and nothing rounded up; the default object drops the sign, so fixed writes
    // -0.0002 as 0.000.
    if (kept.empty())
        return Digits {};
    out.digits = kept;
    out.exponent = E;
    out.negative = v < 0;
    return out;
}

inline std::u16string exponentForm(const Digits &d, char16_t separator, int minimumDigits)
{
    std::u16string t;
    if (d.negative)
        t += u'-';
    t += static_cast<char16_t>(d.digits[0]);
    if (d.digits.size() > 1) {
        t += separator;
        for (std::size_t i = 1; i < d.digits.size(); ++i)
            t += static_cast<char16_t>(d.digits[i]);
    }
    t += u'E';
    // One digit goes before the separator, hence the exponent less one. The digits must not be
    // empty.
    int x = d.exponent - 1;
    if (x < 0) {
        t += u'-';
        x = -x;
    }
    std::string number = std::to_string(x);
    while (static_cast<int>(number.size()) < minimumDigits)
        number.insert(number.begin(), '0');
    for (char c : number)
        t += static_cast<char16_t>(c);
    return t;
}

inline std::u16string fixed(Extended v, char16_t separator)
{
    const Digits d = digits(v, 10, 3);
    if (d.exponent > 10)
        return exponentForm(d, separator, 3);
    std::u16string t;
    if (d.negative)
        t += u'-';
    std::size_t used = 0;
    if (d.exponent <= 0) {
        t += u'0';
    } else {
        for (int i = 0; i < d.exponent; ++i)
            t += static_cast<std::size_t>(i) < d.digits.size() ? char16_t(d.digits[i]) : u'0';
        used = std::min<std::size_t>(d.exponent, d.digits.size());
    }
    t += separator;
    int written = 0;
    // Zeros between the separator and the first digit: exponent -2 gives two, as in 0.001.
    if (d.exponent < 0) {
        for (int i = 0; i < std::min(-d.exponent, 3); ++i, ++written)
            t += u'0';
    }
    for (std::size_t i = used; i < d.digits.size() && written < 3; ++i, ++written)
        t += static_cast<char16_t>(d.digits[i]);
    // Fills up when the ten-digit limit cut the decimals: 12345678.126 keeps "1234567813" and
    // reads 12345678.130.
    for (; written < 3; ++written)
        t += u'0';
    return t;
}

inline std::u16string general(Extended v, char16_t separator)
{
    // With 9999 decimals allowed, the 15-digit limit is what cuts, even for the smallest 80-bit
    // values.
    const Digits d = digits(v, 15, 9999);
    if (d.digits.empty())
        return u"0";
    // Exponent -3 is still written out, as 0.000123; 0.0000123 has exponent -4 and becomes
    // 1.23E-5.
    if (d.exponent > 15 || d.exponent < -3)
        return exponentForm(d, separator, 1);
    std::u16string t;
    if (d.negative)
        t += u'-';
    if (d.exponent >= 1) {
        for (int i = 0; i < d.exponent; ++i)
            t += static_cast<std::size_t>(i) < d.digits.size() ? char16_t(d.digits[i]) : u'0';
        if (d.digits.size() > static_cast<std::size_t>(d.exponent)) {
            t += separator;
            for (std::size_t i = d.exponent; i < d.digits.size(); ++i)
                t += static_cast<char16_t>(d.digits[i]);
        }
    } else {
        t += u'0';
        t += separator;
        for (int i = 0; i < -d.exponent; ++i)
            t += u'0';
        for (char c : d.digits)
            t += static_cast<char16_t>(c);
    }
    return t;
}

} // namespace reference
