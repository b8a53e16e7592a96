#pragma once

// Small helpers shared by the core's test programs: readable forms of UTF-16 texts and of
// 80-bit values for failure messages, exact (bit for bit) comparison of 80-bit values, and the
// checks of a conversion failure.

#include "exact_decimal.h"
#include "exceptions.h"
#include "extended.h"
#include "number_text.h"
#include "regional_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace test_support {

/// A UTF-16 text as printable ASCII: printable ASCII stays, a backslash is doubled, every other
/// unit is written \uXXXX. One-to-one, so comparing two of these compares the texts exactly.
inline std::string show(std::u16string_view text)
{
    std::string out;
    for (char16_t unit : text) {
        if (unit == u'\\') {
            out += "\\\\";
        } else if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(unit));
            out += buffer;
        }
    }
    return out;
}

/// An ASCII string as UTF-16.
inline std::u16string u16(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

/// The 80 bits of an extended value: the 64-bit significand and the sign-and-exponent word.
struct ExtendedBits {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    bool operator==(const ExtendedBits &) const = default;
};

inline ExtendedBits bitsOf(Extended v)
{
    return { v.significand(), v.format().signAndExponent };
}

/// A value with its 18-digit decimal form and its bits, for failure messages.
inline std::string describe(Extended v)
{
    const ExtendedBits bits = bitsOf(v);
    std::string text;
    if (isnan(v)) {
        text = "nan";
    } else if (isinf(v)) {
        text = v.isNegative() ? "-inf" : "inf";
    } else {
        const DecimalDigits d = decimalDigits(v, 18, 9999);
        text = d.digits.empty() ? "0" : (d.negative ? "-0." : "0.") + d.digits + "e"
                + std::to_string(d.exponent);
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " [%04X:%016llX]", static_cast<unsigned>(bits.signExponent),
        static_cast<unsigned long long>(bits.significand));
    return text + buffer;
}

} // namespace test_support

/// How GoogleTest prints an Extended.
inline void PrintTo(Extended v, std::ostream *os) { *os << ::test_support::describe(v); }

namespace test_support {

/// Exact comparison, sign of zero included.
#define EXPECT_SAME_EXTENDED(actual, expected)                                                     \
    EXPECT_TRUE(::test_support::bitsOf(actual) == ::test_support::bitsOf(expected))                \
        << "  actual:   " << ::test_support::describe(actual) << "\n"                            \
        << "  expected: " << ::test_support::describe(expected)

inline std::u16string conversionMessage(std::u16string_view text)
{
    std::u16string message = u"'";
    message.append(text);
    message.append(u"' is not a valid floating point value");
    return message;
}

/// Settings with the given decimal separator and every other field at its default.
inline RegionalSettings withSeparator(char16_t separator)
{
    RegionalSettings settings;
    settings.decimalSeparator = separator;
    return settings;
}

/// parseNumber must fail with EConvertError carrying the text in its message.
inline ::testing::AssertionResult failsToParse(std::u16string_view text,
    const RegionalSettings &settings)
{
    try {
        const Extended v = parseNumber(text, settings);
        return ::testing::AssertionFailure()
            << "'" << show(text) << "' read as " << describe(v) << " instead of failing";
    } catch (const EConvertError &failure) {
        if (failure.message() != conversionMessage(text))
            return ::testing::AssertionFailure()
                << "'" << show(text) << "': message '" << show(failure.message())
                << "', expected '" << show(conversionMessage(text)) << "'";
        if (std::string_view(failure.className()) != "EConvertError")
            return ::testing::AssertionFailure() << "className() " << failure.className();
        return ::testing::AssertionSuccess();
    } catch (const Exception &failure) {
        return ::testing::AssertionFailure()
            << "'" << show(text) << "': wrong failure class " << failure.className() << " '"
            << show(failure.message()) << "'";
    } catch (...) {
        return ::testing::AssertionFailure() << "'" << show(text) << "': foreign exception";
    }
}

/// parseNumber must succeed; the value goes to *out.
inline ::testing::AssertionResult parses(std::u16string_view text, const RegionalSettings &settings,
    Extended *out)
{
    try {
        *out = parseNumber(text, settings);
        return ::testing::AssertionSuccess();
    } catch (const Exception &failure) {
        return ::testing::AssertionFailure()
            << "'" << show(text) << "' failed: " << failure.className() << " '"
            << show(failure.message()) << "'";
    }
}

} // namespace test_support
