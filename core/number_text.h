#pragma once

#include "extended.h"
#include "regional_settings.h"

#include <string>
#include <string_view>

/// Scales x by 10^k with the three tables of 80-bit powers of ten, one rounding per product.
/// k <= -5120 gives 0; overflow gives an infinity and underflow a subnormal or 0.
Extended scaleByPowerOfTen(Extended x, int k);

/// Reads a number: spaces (U+0020 only), one sign, ASCII digits with the user's decimal
/// separator, an optional exponent. Throws EConvertError "'text' is not a valid floating point
/// value" for anything else or a value beyond the 80-bit range.
Extended parseNumber(std::u16string_view text, const RegionalSettings &settings);

/// The 18-digit decimal form shared by both number texts: |v| is about 0.digits × 10^exponent.
struct DecimalDigits {
    std::string digits; ///< ASCII digits, no trailing zeros; empty for zero
    int exponent = 0;
    bool negative = false;
};

/// Generates 18 digits and cuts them, half away from zero, to at most `precision` significant
/// digits and at most `decimals` digits after the point.
DecimalDigits decimalDigits(Extended v, int precision, int decimals);

/// Three decimals, up to ten significant digits; exponent form from 10^10. Every window figure.
std::u16string fixedText(Extended v, const RegionalSettings &settings);

/// Up to fifteen significant digits, no trailing fraction zeros; exponent form from 10^15 and
/// below 10^-4.
std::u16string generalText(Extended v, const RegionalSettings &settings);
