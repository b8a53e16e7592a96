#include "fpu_control.h"
#include "number_text.h"

#include <cstdint>

namespace {

constexpr Extended tenToThe17 = 1e17; // both exact in a double
constexpr Extended tenToThe18 = 1e18;

// |v| scaled to 18 digits for the decimal exponent `exponent`, rounded to an integer, ties to
// even.
Extended scaledToEighteenDigits(Extended magnitude, int exponent)
{
    return rint(scaleByPowerOfTen(magnitude, 18 - exponent));
}

} // namespace

DecimalDigits decimalDigits(Extended v, int precision, int decimals)
{
    ExtendedPrecisionScope extendedPrecision;
    DecimalDigits result;
    if (v == 0)
        return result;
    const Extended magnitude = fabs(v);

    // Estimate the decimal exponent from the binary one: 19728 / 65536 is just below log10(2).
    // The shift rounds towards minus infinity, also for negative products.
    const int binaryExponent = ilogb(magnitude);
    int exponent = ((binaryExponent * 19728) >> 16) + 1;

    Extended s = scaledToEighteenDigits(magnitude, exponent);
    if (s < tenToThe17) {
        // The estimate was one above the number of integer digits: take that count instead.
        --exponent;
        s = scaledToEighteenDigits(magnitude, exponent);
    }
    if (s >= tenToThe18) {
        s = rint(s / 10);
        ++exponent;
    }

    // Eighteen digits, d1 never 0.
    char generated[19] = {};
    std::uint64_t integer = toUint64(s);
    for (int i = 17; i >= 0; --i) {
        generated[i] = static_cast<char>('0' + integer % 10);
        integer /= 10;
    }

    // Cut at n digits, half away from zero, judged on the generated digits alone.
    int n = exponent + decimals;
    if (n < 0)
        return result;
    if (n > precision)
        n = precision;
    std::string digits(generated, generated + n);
    if (generated[n] >= '5') {
        int i = n - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.assign(1, '1'); // carried out of d1, or rounded up from nothing
            ++exponent;
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (digits.empty())
        return result;

    result.digits = std::move(digits);
    result.exponent = exponent;
    result.negative = v < 0;
    return result;
}
