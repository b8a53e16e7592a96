// fixed three-decimal text and general text: both worked-example tables, the limits,
// both separators, digit generation against the reference transcription, and the property that
// every text reads back with parse-number under the same settings.

#include "number_text.h"
#include "reference_model.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

using namespace test_support;

namespace {

// Checks the two number writers, fixedText and generalText, and the decimalDigits step that yields
// digits, exponent and sign under a limit on significant digits and decimals. Tables of TextCase
// rows pin the exact text, once with a full stop and once with a comma. Seeded sweeps then compare
// digits and texts with the reference model over doubles, raw 80-bit values and round decimals.
// Finally readsBack sends both texts through the parser, bounds the error and requires that
// writing the value again gives the same text.
struct TextCase {
    Extended value;
    std::u16string text;
};

// Shows a failing row as value and expected text, which identifies it better than the row's index.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << describe(c.value) << " -> '" << show(c.text) << "'";
}

/// The double nearest to a decimal, widened: the values of the worked examples.
Extended nearestDouble(double d)
{
    // The parameter type does the work: a literal such as 0.0349999 is rounded to double at the
    // call, and widening it afterwards is exact. Rows with an L suffix keep the full 80-bit value
    // instead.
    return static_cast<Extended>(d);
}

/// The text written with a comma where the full stop was.
std::u16string withComma(std::u16string text)
{
    // Works on its own copy, so the table row keeps its full stop for the other test.
    std::ranges::replace(text, u'.', u',');
    return text;
}

// --- fixed three-decimal text --------------------------------------------------------------------

class FixedTable : public ::testing::TestWithParam<TextCase> { };

TEST_P(FixedTable, WritesTheWorkedExample)
{
    const TextCase &c = GetParam();
    EXPECT_EQ(show(fixedText(c.value, withSeparator(u'.'))), show(c.text));
}

// Uses the same rows again, so the separator must be the sole difference between the two texts.
TEST_P(FixedTable, WritesTheCommaInPlaceOfTheFullStop)
{
    const TextCase &c = GetParam();
    EXPECT_EQ(show(fixedText(c.value, withSeparator(u','))), show(withComma(c.text)));
}

// At most ten significant digits and three decimals are kept, whichever limit comes first, and
// missing decimals are filled with zeros: 12345678.9876 keeps ten digits, 12345678.99, and is
// written as 12345678.990. Ties go away from zero, so 0.0625 gives 0.063. A value that rounds to
// zero loses its minus sign. Once rounding gives more than ten digits before the separator, the
// exponent form takes over, with at least three exponent digits: 9999999999.9996 becomes 1E010.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, FixedTable,
    ::testing::Values(
        // the worked-example table
        TextCase { nearestDouble(5851.5624), u"5851.562" },
        TextCase { nearestDouble(0.0349999), u"0.035" },
        TextCase { nearestDouble(0.0625), u"0.063" },
        TextCase { nearestDouble(787.5), u"787.500" },
        TextCase { nearestDouble(999.9995), u"1000.000" },
        TextCase { nearestDouble(-1234.5678), u"-1234.568" },
        TextCase { nearestDouble(-0.0004), u"0.000" },
        TextCase { nearestDouble(-0.0005), u"-0.001" },
        TextCase { 0.0L, u"0.000" },
        TextCase { -0.0L, u"0.000" },
        TextCase { nearestDouble(12345678.9876), u"12345678.990" },
        TextCase { nearestDouble(123456789.0126), u"123456789.000" },
        TextCase { nearestDouble(1234567890.5), u"1234567891.000" },
        TextCase { nearestDouble(9999999999.4), u"9999999999.000" },
        TextCase { nearestDouble(9999999999.9996), u"1E010" },
        TextCase { nearestDouble(123456789012.5), u"1.23456789E011" },
        TextCase { nearestDouble(1e20), u"1E020" },
        // the limit bullets
        TextCase { nearestDouble(0.0004), u"0.000" },
        TextCase { nearestDouble(0.0005), u"0.001" },
        TextCase { nearestDouble(9999999.9996), u"10000000.000" },
        // more
        TextCase { nearestDouble(851.5624), u"851.562" },
        TextCase { 1.0L, u"1.000" },
        TextCase { -1.0L, u"-1.000" },
        TextCase { 0.5L, u"0.500" },
        TextCase { nearestDouble(0.001), u"0.001" },
        TextCase { nearestDouble(0.0105), u"0.011" },
        TextCase { 1e-300L, u"0.000" },
        TextCase { -1e-300L, u"0.000" },
        TextCase { 1e-4940L, u"0.000" }, // subnormal
        TextCase { nearestDouble(-123456789012.5), u"-1.23456789E011" },
        TextCase { 1e100L, u"1E100" },
        TextCase { 1.5e300L, u"1.5E300" },
        TextCase { 1e4000L, u"1E4000" },
        TextCase { nearestDouble(1.7976931348623157e308), u"1.797693135E308" },
        TextCase { 10000000000.0L, u"1E010" },
        TextCase { 9999999999.0L, u"9999999999.000" },
        TextCase { 1234567890123.0L, u"1.23456789E012" },
        TextCase { nearestDouble(4.4999990), u"4.500" },
        TextCase { nearestDouble(0.035) * 100, u"3.500" }));

// --- general text -------------------------------------------------------------------------------

class GeneralTable : public ::testing::TestWithParam<TextCase> { };

// The general form drops trailing zeros and omits the separator for whole numbers, so 100 is
// written without decimals.
TEST_P(GeneralTable, WritesTheWorkedExample)
{
    const TextCase &c = GetParam();
    EXPECT_EQ(show(generalText(c.value, withSeparator(u'.'))), show(c.text));
}

TEST_P(GeneralTable, WritesTheCommaInPlaceOfTheFullStop)
{
    const TextCase &c = GetParam();
    EXPECT_EQ(show(generalText(c.value, withSeparator(u','))), show(withComma(c.text)));
}

// Fifteen significant digits are kept. The rows on either side of a limit show where the form
// changes: 999999999999999 is written in full but 1E15 is not, and 0.0001 stays plain while
// 0.00009 becomes 9E-5. The choice follows the rounded value, so 999999999999999.5 is already
// 1E15. Exponents are not padded here, unlike in the fixed form.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, GeneralTable,
    ::testing::Values(
        // the worked-example table
        TextCase { nearestDouble(5157.5), u"5157.5" },
        TextCase { 100.0L, u"100" },
        TextCase { nearestDouble(1.0 / 3.0), u"0.333333333333333" },
        TextCase { nearestDouble(2.0 / 3.0), u"0.666666666666667" },
        TextCase { 999999999999999.0L, u"999999999999999" },
        TextCase { 1234567890123456.0L, u"1.23456789012346E15" },
        TextCase { 1e15L, u"1E15" },
        TextCase { 1e20L, u"1E20" },
        TextCase { nearestDouble(0.0001), u"0.0001" },
        TextCase { nearestDouble(0.00009), u"9E-5" },
        TextCase { nearestDouble(-2.5e-7), u"-2.5E-7" },
        TextCase { 0.0L, u"0" },
        TextCase { -0.0L, u"0" },
        // more
        TextCase { 1.0L / 3.0L, u"0.333333333333333" },
        TextCase { -5157.5L, u"-5157.5" },
        TextCase { 787.5L, u"787.5" },
        TextCase { 1.0L, u"1" },
        TextCase { 10.0L, u"10" },
        TextCase { 0.5L, u"0.5" },
        TextCase { nearestDouble(0.001), u"0.001" },
        TextCase { nearestDouble(0.00012345), u"0.00012345" },
        TextCase { nearestDouble(-0.0001), u"-0.0001" },
        TextCase { 9999999999999995.0L, u"1E16" },
        TextCase { 999999999999999.5L, u"1E15" },
        TextCase { nearestDouble(123456.7890123456789), u"123456.789012346" },
        TextCase { 1e-300L, u"1E-300" },
        TextCase { 1e300L, u"1E300" },
        TextCase { 1.5e-4000L, u"1.5E-4000" }));

// --- digit generation against the reference ----------------------------------------------------

void expectDigitsAsReference(Extended v, int precision, int decimals)
{
    // Precision limits the significant digits and decimals the places after the separator.
    const DecimalDigits got = decimalDigits(v, precision, decimals);
    const reference::Digits want = reference::digits(v, precision, decimals);
    // One combined condition makes a failure print both results side by side, even if just one of
    // the three parts differs.
    EXPECT_TRUE(got.digits == want.digits && got.exponent == want.exponent
        && got.negative == want.negative)
        << describe(v) << " P=" << precision << " Q=" << decimals << "\n  got  '" << got.digits
        << "' E=" << got.exponent << (got.negative ? " -" : " +") << "\n  want '" << want.digits
        << "' E=" << want.exponent << (want.negative ? " -" : " +");
}

TEST(DecimalDigits, ZeroOfEitherSignIsEmptyWithoutSign)
{
    for (Extended zero : { 0.0L, -0.0L }) {
        // 9999 decimals is no limit in practice: eighteen digits of the smallest 80-bit value end
        // near the 4968th decimal.
        const DecimalDigits d = decimalDigits(zero, 15, 9999);
        EXPECT_EQ(d.digits, "");
        EXPECT_EQ(d.exponent, 0);
        // The sign is dropped for -0.0 as well, which is why both texts of a negative zero have no
        // minus.
        EXPECT_FALSE(d.negative);
    }
}

TEST(DecimalDigits, RoundsHalfAwayFromZeroOnTheEighteenDigits)
{
    // The digits stand behind an imagined "0.", scaled by the exponent: "63" with exponent -1 is
    // 0.63 / 10, or 0.063. The number of digits kept is the exponent plus the decimals, here -1 +
    // 3 = 2, so 0.625 is cut after 62 and the following 5 rounds it up.
    const DecimalDigits up = decimalDigits(nearestDouble(0.0625), 10, 3);
    EXPECT_EQ(up.digits, "63");
    EXPECT_EQ(up.exponent, -1);
    // The carry runs through all the nines and moves the point: 999.9995 becomes 1000, held as "1"
    // with exponent 4, trailing zeros removed.
    const DecimalDigits carry = decimalDigits(nearestDouble(999.9995), 10, 3);
    EXPECT_EQ(carry.digits, "1");
    EXPECT_EQ(carry.exponent, 4);
    const DecimalDigits small = decimalDigits(nearestDouble(-0.0005), 10, 3);
    EXPECT_EQ(small.digits, "1");
    EXPECT_EQ(small.exponent, -2);
    EXPECT_TRUE(small.negative);
    // No digit is kept and the first one dropped is a 4, so nothing remains and the sign goes too.
    // With a 5 in that place, as in the case above, a single 1 appears.
    const DecimalDigits gone = decimalDigits(nearestDouble(-0.0004), 10, 3);
    EXPECT_EQ(gone.digits, "");
    EXPECT_FALSE(gone.negative);
    // 1e-10 has exponent -9, and -9 + 3 is negative: the number starts beyond the decimals kept,
    // so there is not even a digit to round by.
    const DecimalDigits tiny = decimalDigits(1e-10L, 10, 3); // n < 0
    EXPECT_EQ(tiny.digits, "");
    EXPECT_EQ(tiny.exponent, 0);
}

TEST(DecimalDigits, EighteenDigitsOfTableValues)
{
    // Values chosen for the ends of the digit generation: powers of ten and their neighbours,
    // eighteen nines, the largest and the smallest 80-bit numbers, and the last representable
    // values below 10 and below 1, which must carry to the next power when cut to eighteen digits.
    const Extended values[] = { 1.0L, 9.0L, 10.0L, 0.1L, 1e18L, 1e18L - 1, 999999999999999999.0L,
        5851.5624L, nearestDouble(0.1), 1e-4950L, 1e4932L, 1.18973149535723176502e4932L,
        3.64519953188247460253e-4951L, 9.99999999999999999913L, 0.99999999999999999996L };
    for (Extended v : values) {
        // The three limits are the full eighteen digits, the fifteen of the general text and the
        // ten digits with three decimals of the fixed text.
        expectDigitsAsReference(v, 18, 9999);
        expectDigitsAsReference(-v, 18, 9999);
        expectDigitsAsReference(v, 15, 9999);
        expectDigitsAsReference(v, 10, 3);
    }
}

Extended randomDoubleValue(std::mt19937_64 &random)
{
    double d;
    do {
        // Random bits spread the values over the whole exponent range, where a uniform
        // distribution over numbers would give almost nothing but huge ones. Copying the bytes
        // avoids reading an integer through a double pointer.
        const std::uint64_t bits = random();
        std::memcpy(&d, &bits, sizeof d);
    } while (!std::isfinite(d));
    return d;
}

Extended randomExtendedValue(std::mt19937_64 &random)
{
    Extended v;
    do {
        // Extended occupies more bytes than the ten it uses, so the buffer is zeroed to give the
        // padding a defined content.
        unsigned char bytes[sizeof(Extended)] = {};
        // The 80-bit format stores the leading 1 of the significand explicitly in bit 63; a normal
        // number without it would be an invalid encoding.
        const std::uint64_t significand = random() | (1ull << 63); // normal
        const std::uint16_t signExponent = static_cast<std::uint16_t>(random());
        // The layout is little-endian: eight bytes of significand, then two with the exponent and,
        // in the top bit, the sign. The loop condition rejects infinities and NaNs, and also
        // exponent 0, which does not go with a set bit 63 in a normal number.
        std::memcpy(bytes, &significand, 8);
        std::memcpy(bytes + 8, &signExponent, 2);
        std::memcpy(&v, bytes, sizeof v);
    } while (!std::isfinite(v) || (bitsOf(v).signExponent & 0x7FFF) == 0);
    return v;
}

/// A value of moderate size with a round decimal form, where ties and carries are common.
Extended randomDecimalValue(std::mt19937_64 &random)
{
    // Up to eleven digits scaled by 10^-12 to 10^11. A mantissa of 12345 with exponent -4 gives
    // 1.2345, the kind of value that ends in a 5 right after the third decimal.
    const long long mantissa = static_cast<long long>(random() % 100000000000ull);
    const int exponent = static_cast<int>(random() % 24) - 12;
    const Extended v = reference::scale(static_cast<Extended>(mantissa), exponent);
    return (random() & 1) ? v : -v;
}

TEST(DecimalDigitsSweep, AgreesWithTheReference)
{
    // The seed is a constant, so each run tests the same values and a failure can be repeated.
    std::mt19937_64 random(1899'12'30);
    // Leaving the loop after the first failing round keeps one defect from filling the log with
    // thousands of reports.
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        const Extended values[] = { randomDoubleValue(random), randomExtendedValue(random),
            randomDecimalValue(random) };
        for (Extended v : values) {
            expectDigitsAsReference(v, 18, 9999);
            expectDigitsAsReference(v, 15, 9999);
            expectDigitsAsReference(v, 10, 3);
        }
    }
}

TEST(NumberTextSweep, FixedAndGeneralAgreeWithTheReference)
{
    std::mt19937_64 random(45457);
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        const Extended values[] = { randomDoubleValue(random), randomExtendedValue(random),
            randomDecimalValue(random) };
        for (Extended v : values) {
            for (char16_t separator : { u'.', u',' }) {
                const RegionalSettings settings = withSeparator(separator);
                // Both sides pass through show, so the comparison and the failure report use the
                // same readable form.
                EXPECT_EQ(show(fixedText(v, settings)), show(reference::fixed(v, separator)))
                    << describe(v);
                EXPECT_EQ(show(generalText(v, settings)), show(reference::general(v, separator)))
                    << describe(v);
            }
        }
    }
}

// --- read-back property ------------------------------------------------------------------------

::testing::AssertionResult readsBack(Extended v, char16_t separator)
{
    const RegionalSettings settings = withSeparator(separator);
    const std::u16string fixed = fixedText(v, settings);
    const std::u16string general = generalText(v, settings);
    Extended fromFixed = 0;
    Extended fromGeneral = 0;
    // parses delivers the number through its last argument and explains a refusal in its result,
    // which is passed on with the original value added.
    if (auto r = parses(fixed, settings, &fromFixed); !r)
        return r << " (fixed text of " << describe(v) << ")";
    if (auto r = parses(general, settings, &fromGeneral); !r)
        return r << " (general text of " << describe(v) << ")";
    // The general text keeps 15 significant digits: it reads back within half a unit of the
    // 15th digit (and a little for the roundings of the reading).
    const Extended a = std::fabs(v);
    // Fifteen digits are coarsest just above a power of ten, where half a unit is 5e-15 of the
    // value; the extra 0.1e-15 covers the roundings of the reading. The comparison is strict, so
    // zero passes with a tolerance of zero.
    if (std::fabs(fromGeneral - v) > a * 5.1e-15L)
        return ::testing::AssertionFailure() << "general '" << show(general) << "' of "
                                             << describe(v) << " reads back as "
                                             << describe(fromGeneral);
    // The fixed text keeps three decimals and at most ten significant digits.
    const Extended allowed = std::max(a * 5.1e-10L, 0.00051L);
    // Below one million the absolute bound governs: 5851.5624 is written as 5851.562, which is
    // 0.0004 off and within 0.00051. Above that the ten-digit limit matters more and the relative
    // bound takes over: 12345678.9876 may be off by about 0.0063.
    if (std::fabs(fromFixed - v) > allowed)
        return ::testing::AssertionFailure() << "fixed '" << show(fixed) << "' of " << describe(v)
                                             << " reads back as " << describe(fromFixed);
    // Writing what was read gives the same text again.
    if (fixedText(fromFixed, settings) != fixed)
        return ::testing::AssertionFailure() << "fixed '" << show(fixed) << "' rewritten as '"
                                             << show(fixedText(fromFixed, settings)) << "'";
    // Comparing the text again shows that reading and writing settle after one round, so a number
    // passed repeatedly between the two does not drift.
    if (generalText(fromGeneral, settings) != general)
        return ::testing::AssertionFailure() << "general '" << show(general)
                                             << "' rewritten as '"
                                             << show(generalText(fromGeneral, settings)) << "'";
    return ::testing::AssertionSuccess();
}

TEST(NumberTextReadBack, WorkedExamplesReadBack)
{
    const Extended values[] = { nearestDouble(5851.5624), nearestDouble(0.0349999), 0.0625L,
        787.5L, nearestDouble(999.9995), nearestDouble(-1234.5678), nearestDouble(-0.0004),
        nearestDouble(-0.0005), 0.0L, -0.0L, nearestDouble(12345678.9876),
        nearestDouble(123456789.0126), 1234567890.5L, nearestDouble(9999999999.4),
        nearestDouble(9999999999.9996), 123456789012.5L, 1e20L, 5157.5L, 100.0L,
        nearestDouble(1.0 / 3), nearestDouble(2.0 / 3), 999999999999999.0L, 1234567890123456.0L,
        1e15L, nearestDouble(0.0001), nearestDouble(0.00009), nearestDouble(-2.5e-7) };
    for (Extended v : values)
        for (char16_t separator : { u'.', u',' })
            EXPECT_TRUE(readsBack(v, separator));
}

TEST(NumberTextReadBack, ExponentFormReadsAsTheDigitsShown)
{
    // The three-digit exponent with its leading zero must be accepted by the parser. What comes
    // back is the number shown, 123456789000, and not a longer value such as 123456789012.5 that
    // gives the same text.
    EXPECT_EQ(parseNumber(u"1.23456789E011", withSeparator(u'.')), 123456789000.0L);
    EXPECT_EQ(parseNumber(u"1,23456789E011", withSeparator(u',')), 123456789000.0L);
}

TEST(NumberTextReadBack, ExtremesOfTheRangeReadBack)
{
    // The largest value rounds down at both ten and fifteen digits, so its texts stay within the
    // range. For 3.6e-4951 and 1e-4940 the relative tolerance in readsBack underflows to 0, so the
    // general text must bring these back exactly.
    const Extended values[] = { 1.18973149535723176502e4932L, -1.18973149535723176502e4932L,
        3.64519953188247460253e-4951L, 1e-4940L, 1e4931L, 1.7976931348623157e308L,
        4.9406564584124654e-324L, 2.2250738585072014e-308L };
    for (Extended v : values)
        for (char16_t separator : { u'.', u',' })
            EXPECT_TRUE(readsBack(v, separator));
}

TEST(NumberTextReadBack, RandomValuesReadBack)
{
    std::mt19937_64 random(5851562);
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        const Extended values[] = { randomDoubleValue(random), randomExtendedValue(random),
            randomDecimalValue(random) };
        // The separator alternates between rounds, which covers both without doubling the work.
        for (Extended v : values)
            EXPECT_TRUE(readsBack(v, (i % 2) ? u'.' : u','));
    }
}

TEST(NumberTextReadBack, EverySmallDecimalReadsBack)
{
    // Every multiple of 0.0005 up to 20, where rounding to three decimals meets its ties.
    for (int i = -40000; i <= 40000 && !HasFailure(); ++i) {
        // Odd i give the ties, for instance i = 1 is 0.0005 and is written as 0.001; even i are
        // whole thousandths. The quotient is rounded to double first, so most ties lie slightly to
        // one side of the exact decimal, as they do for stored values.
        const Extended v = static_cast<double>(i) / 2000.0;
        EXPECT_TRUE(readsBack(v, u'.'));
    }
}

} // namespace
