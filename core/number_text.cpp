#include "number_text.h"

#include <algorithm>
#include <string>

namespace {

// "-", first digit, separator and the other digits when there are any, "E", the exponent E - 1
// with its sign only when negative, zero-padded to `minimumDigits`.
std::u16string exponentForm(const DecimalDigits &d, int minimumDigits, char16_t separator)
{
    std::u16string text;
    if (d.negative)
        text += u'-';
    text += static_cast<char16_t>(d.digits[0]);
    if (d.digits.size() > 1) {
        text += separator;
        text.append(d.digits.begin() + 1, d.digits.end());
    }
    text += u'E';
    int power = d.exponent - 1;
    if (power < 0) {
        text += u'-';
        power = -power;
    }
    const std::string powerDigits = std::to_string(power);
    text.append(std::max(0, minimumDigits - static_cast<int>(powerDigits.size())), u'0');
    text.append(powerDigits.begin(), powerDigits.end());
    return text;
}

// Digit i of D (0-based), or 0 past its end.
char16_t digitAt(const std::string &digits, int i)
{
    return i < static_cast<int>(digits.size()) ? static_cast<char16_t>(digits[i]) : u'0';
}

} // namespace

std::u16string fixedText(Extended v, const RegionalSettings &settings)
{
    const DecimalDigits d = decimalDigits(v, 10, 3);
    if (d.exponent > 10)
        return exponentForm(d, 3, settings.decimalSeparator);

    std::u16string text;
    if (d.negative)
        text += u'-';
    if (d.exponent <= 0) {
        text += u'0';
    } else {
        for (int i = 0; i < d.exponent; ++i)
            text += digitAt(d.digits, i);
    }
    text += settings.decimalSeparator;

    // Three fraction digits: the zeros right after the point for a negative exponent, then the
    // digits not used in the integer part, then zeros.
    const int leadingZeros = d.exponent < 0 ? std::min(-d.exponent, 3) : 0;
    text.append(leadingZeros, u'0');
    const int firstFractionDigit = std::max(d.exponent, 0);
    for (int i = 0; i < 3 - leadingZeros; ++i)
        text += digitAt(d.digits, firstFractionDigit + i);
    return text;
}

std::u16string generalText(Extended v, const RegionalSettings &settings)
{
    const DecimalDigits d = decimalDigits(v, 15, 9999);
    if (d.digits.empty())
        return u"0";
    if (d.exponent > 15 || d.exponent < -3)
        return exponentForm(d, 1, settings.decimalSeparator);

    std::u16string text;
    if (d.negative)
        text += u'-';
    const int digitCount = static_cast<int>(d.digits.size());
    if (d.exponent >= 1) {
        for (int i = 0; i < d.exponent; ++i)
            text += digitAt(d.digits, i);
        if (digitCount > d.exponent) {
            text += settings.decimalSeparator;
            text.append(d.digits.begin() + d.exponent, d.digits.end());
        }
    } else {
        text += u'0';
        text += settings.decimalSeparator;
        text.append(-d.exponent, u'0');
        text.append(d.digits.begin(), d.digits.end());
    }
    return text;
}
