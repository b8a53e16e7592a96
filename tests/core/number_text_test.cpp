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

// Number texts are checked here in three ways. Tables pin fixedText and generalText for chosen
// values under both separators; sweeps compare them, and the decimalDigits function, with a
// reference model; and readsBack parses each text again and tests how close the number is and
// whether it gives the same text. Three random generators, for doubles, 80-bit values and short
// decimals, feed both the sweeps and the read-back test. Their seeds are fixed, so a failure can
// be repeated.
struct TextCase {
    Extended value;
    // Written with a full stop; the comma tests derive their expected text from it.
    std::u16string text;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << describe(c.value) << " -> '" << show(c.text) << "'";
}

/// The double nearest to a decimal, widened: the values of the worked examples.
Extended nearestDouble(double d)
{
    // The argument has already been rounded to a double when it arrives, and widening it is exact.
    // nearestDouble(0.1) is therefore about 0.1000000000000000055, while 0.1_x is a closer 80-bit
    // value.
    return d;
}

/// The text written with a comma where the full stop was.
std::u16string withComma(std::u16string text)
{
    // A text without a separator, such as "1E010", comes back unchanged.
    std::ranges::replace(text, u'.', u',');
    return text;
}

// --- fixed three-decimal text --------------------------------------------------------------------

class FixedTable : public ::testing::TestWithParam<TextCase> { };

// GoogleTest runs this body once for every row of the table below, and the comma test runs over
// the same rows.
TEST_P(FixedTable, WritesTheWorkedExample)
{
    const TextCase &c = GetParam();
    EXPECT_EQ(show(fixedText(c.value, withSeparator(u'.'))), show(c.text));
}

TEST_P(FixedTable, WritesTheCommaInPlaceOfTheFullStop)
{
    const TextCase &c = GetParam();
    EXPECT_EQ(show(fixedText(c.value, withSeparator(u','))), show(withComma(c.text)));
}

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
        TextCase { 0.0_x, u"0.000" },
        TextCase { -0.0_x, u"0.000" },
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
        TextCase { 1.0_x, u"1.000" },
        TextCase { -1.0_x, u"-1.000" },
        TextCase { 0.5_x, u"0.500" },
        TextCase { nearestDouble(0.001), u"0.001" },
        TextCase { nearestDouble(0.0105), u"0.011" },
        TextCase { 1e-300_x, u"0.000" },
        TextCase { -1e-300_x, u"0.000" },
        TextCase { 1e-4940_x, u"0.000" }, // subnormal
        TextCase { nearestDouble(-123456789012.5), u"-1.23456789E011" },
        TextCase { 1e100_x, u"1E100" },
        TextCase { 1.5e300_x, u"1.5E300" },
        TextCase { 1e4000_x, u"1E4000" },
        TextCase { nearestDouble(1.7976931348623157e308), u"1.797693135E308" },
        TextCase { 10000000000.0_x, u"1E010" },
        TextCase { 9999999999.0_x, u"9999999999.000" },
        TextCase { 1234567890123.0_x, u"1.23456789E012" },
        TextCase { nearestDouble(4.4999990), u"4.500" },
        TextCase { nearestDouble(0.035) * 100, u"3.500" }));

// --- general text -------------------------------------------------------------------------------

class GeneralTable : public ::testing::TestWithParam<TextCase> { };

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

INSTANTIATE_TEST_SUITE_P(WorkedExamples, GeneralTable,
    ::testing::Values(
        // the worked-example table
        TextCase { nearestDouble(5157.5), u"5157.5" },
        TextCase { 100.0_x, u"100" },
        TextCase { nearestDouble(1.0 / 3.0), u"0.333333333333333" },
        TextCase { nearestDouble(2.0 / 3.0), u"0.666666666666667" },
        TextCase { 999999999999999.0_x, u"999999999999999" },
        TextCase { 1234567890123456.0_x, u"1.23456789012346E15" },
        TextCase { 1e15_x, u"1E15" },
        TextCase { 1e20_x, u"1E20" },
        TextCase { nearestDouble(0.0001), u"0.0001" },
        TextCase { nearestDouble(0.00009), u"9E-5" },
        TextCase { nearestDouble(-2.5e-7), u"-2.5E-7" },
        TextCase { 0.0_x, u"0" },
        TextCase { -0.0_x, u"0" },
        // more
        TextCase { 1.0_x / 3.0_x, u"0.333333333333333" },
        TextCase { -5157.5_x, u"-5157.5" },
        TextCase { 787.5_x, u"787.5" },
        TextCase { 1.0_x, u"1" },
        TextCase { 10.0_x, u"10" },
        TextCase { 0.5_x, u"0.5" },
        TextCase { nearestDouble(0.001), u"0.001" },
        TextCase { nearestDouble(0.00012345), u"0.00012345" },
        TextCase { nearestDouble(-0.0001), u"-0.0001" },
        TextCase { 9999999999999995.0_x, u"1E16" },
        TextCase { 999999999999999.5_x, u"1E15" },
        TextCase { nearestDouble(123456.7890123456789), u"123456.789012346" },
        TextCase { 1e-300_x, u"1E-300" },
        TextCase { 1e300_x, u"1E300" },
        TextCase { 1.5e-4000_x, u"1.5E-4000" }));

// --- digit generation against the reference ----------------------------------------------------

void expectDigitsAsReference(Extended v, int precision, int decimals)
{
    // The precision caps the significant digits and the other limit caps the decimals. Callers
    // pass 9999 for no limit on decimals: even the smallest 80-bit value, about 3.6e-4951, needs
    // fewer than 5000 places for 18 digits.
    const DecimalDigits got = decimalDigits(v, precision, decimals);
    const reference::Digits want = reference::digits(v, precision, decimals);
    // All three parts are compared in one check, so a failure prints the complete result beside
    // the complete expectation.
    EXPECT_TRUE(got.digits == want.digits && got.exponent == want.exponent
        && got.negative == want.negative)
        << describe(v) << " P=" << precision << " Q=" << decimals << "\n  got  '" << got.digits
        << "' E=" << got.exponent << (got.negative ? " -" : " +") << "\n  want '" << want.digits
        << "' E=" << want.exponent << (want.negative ? " -" : " +");
}

// Zero is represented by no digits at all and exponent 0, so code that uses the result must not
// expect a first digit.
TEST(DecimalDigits, ZeroOfEitherSignIsEmptyWithoutSign)
{
    for (Extended zero : { 0.0_x, -0.0_x }) {
        const DecimalDigits d = decimalDigits(zero, 15, 9999);
        EXPECT_EQ(d.digits, "");
        EXPECT_EQ(d.exponent, 0);
        EXPECT_FALSE(d.negative);
    }
}

TEST(DecimalDigits, RoundsHalfAwayFromZeroOnTheEighteenDigits)
{
    // The digits stand behind a leading "0.", scaled by the exponent: "63" with -1 is 0.63 * 10^-1
    // = 0.063.
    const DecimalDigits up = decimalDigits(nearestDouble(0.0625), 10, 3);
    EXPECT_EQ(up.digits, "63");
    EXPECT_EQ(up.exponent, -1);
    // Rounding to three decimals carries through every nine, and the zeros it leaves are dropped:
    // "1" with exponent 4 is 0.1 * 10^4 = 1000.
    const DecimalDigits carry = decimalDigits(nearestDouble(999.9995), 10, 3);
    EXPECT_EQ(carry.digits, "1");
    EXPECT_EQ(carry.exponent, 4);
    const DecimalDigits small = decimalDigits(nearestDouble(-0.0005), 10, 3);
    EXPECT_EQ(small.digits, "1");
    EXPECT_EQ(small.exponent, -2);
    EXPECT_TRUE(small.negative);
    // The first digit, 4, stands just past the third decimal and rounds down, which leaves
    // nothing, and the sign goes with it. In the case before, a 5 in that place rounds up to
    // 0.001.
    const DecimalDigits gone = decimalDigits(nearestDouble(-0.0004), 10, 3);
    EXPECT_EQ(gone.digits, "");
    EXPECT_FALSE(gone.negative);
    // 1e-10 is 0.1 * 10^-9, and -9 plus three decimals is -6, so its first digit lies too far
    // right to affect the rounding.
    const DecimalDigits tiny = decimalDigits(1e-10_x, 10, 3); // n < 0
    EXPECT_EQ(tiny.digits, "");
    EXPECT_EQ(tiny.exponent, 0);
}

TEST(DecimalDigits, EighteenDigitsOfTableValues)
{
    // The list gathers the places where the digit count or the exponent can slip: powers of ten
    // and their neighbours, values that carry to the next power when cut to 18 digits, and both
    // ends of the 80-bit range, subnormals included.
    const Extended values[] = { 1.0_x, 9.0_x, 10.0_x, 0.1_x, 1e18_x, 1e18_x - 1, 999999999999999999.0_x,
        5851.5624_x, nearestDouble(0.1), 1e-4950_x, 1e4932_x, 1.18973149535723176502e4932_x,
        3.64519953188247460253e-4951_x, 9.99999999999999999913_x, 0.99999999999999999996_x };
    for (Extended v : values) {
        // 18 digits are tried with both signs; 15 digits, and 10 digits with three decimals, are
        // the limits that show in the general and the fixed text.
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
        // Random bits make all exponents equally likely, so very large and very small numbers are
        // as common as ordinary ones. About one draw in 2048 is an infinity or a NaN and is
        // repeated.
        const std::uint64_t bits = random();
        std::memcpy(&d, &bits, sizeof d);
    } while (!std::isfinite(d));
    return d;
}

Extended randomExtendedValue(std::mt19937_64 &random)
{
    Extended v;
    do {
        const std::uint64_t significand = random() | (1ull << 63); // normal
        const std::uint16_t signExponent = static_cast<std::uint16_t>(random());
        v = Extended::fromBits(signExponent, significand);
    } while (!isfinite(v) || (bitsOf(v).signExponent & 0x7FFF) == 0);
    return v;
}

/// A value of moderate size with a round decimal form, where ties and carries are common.
Extended randomDecimalValue(std::mt19937_64 &random)
{
    // Up to eleven digits are scaled by a power of ten from -12 to 11; 625 with exponent -4, for
    // instance, gives the tie 0.0625.
    const long long mantissa = static_cast<long long>(random() % 100000000000ull);
    const int exponent = static_cast<int>(random() % 24) - 12;
    const Extended v = reference::scale(Extended(mantissa), exponent);
    return (random() & 1) ? v : -v;
}

TEST(DecimalDigitsSweep, AgreesWithTheReference)
{
    std::mt19937_64 random(1899'12'30);
    // Stops after the first round with a failure, so one fault does not print thousands of lines.
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        // A braced list is evaluated from left to right, so the generators draw in the same order
        // with every compiler and the seed gives the same values.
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
            // Both separators are tried on the same value, so a difference between them comes from
            // the separator alone.
            for (char16_t separator : { u'.', u',' }) {
                const RegionalSettings settings = withSeparator(separator);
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
    // The same settings write and read the text; a comma text would not parse under the full stop.
    const RegionalSettings settings = withSeparator(separator);
    const std::u16string fixed = fixedText(v, settings);
    const std::u16string general = generalText(v, settings);
    Extended fromFixed = 0;
    Extended fromGeneral = 0;
    // The parser's own failure is returned with the value added, so the message tells which number
    // produced the text.
    if (auto r = parses(fixed, settings, &fromFixed); !r)
        return r << " (fixed text of " << describe(v) << ")";
    if (auto r = parses(general, settings, &fromGeneral); !r)
        return r << " (general text of " << describe(v) << ")";
    // The general text keeps 15 significant digits: it reads back within half a unit of the
    // 15th digit (and a little for the roundings of the reading).
    const Extended a = fabs(v);
    // Half a unit of the 15th digit weighs most when the first digit is 1: 0.5e-14, or 5e-15 of
    // the value, and the rest of 5.1e-15 is the slack. For zero the allowance is 0, so it must
    // read back exactly.
    if (fabs(fromGeneral - v) > a * 5.1e-15_x)
        return ::testing::AssertionFailure() << "general '" << show(general) << "' of "
                                             << describe(v) << " reads back as "
                                             << describe(fromGeneral);
    // The fixed text keeps three decimals and at most ten significant digits.
    const Extended allowed = std::max(a * 5.1e-10_x, 0.00051_x);
    // The larger allowance counts. For 0.0625 it is the absolute 0.00051, and the text 0.063 is
    // off by 0.0005. For 123456789012.5 it is the relative one, about 63, and the text
    // 1.23456789E011 is off by 12.5.
    if (fabs(fromFixed - v) > allowed)
        return ::testing::AssertionFailure() << "fixed '" << show(fixed) << "' of " << describe(v)
                                             << " reads back as " << describe(fromFixed);
    // Writing what was read gives the same text again.
    if (fixedText(fromFixed, settings) != fixed)
        return ::testing::AssertionFailure() << "fixed '" << show(fixed) << "' rewritten as '"
                                             << show(fixedText(fromFixed, settings)) << "'";
    // This catches a reading that is close enough in value but lands on the other side of a
    // rounding limit, so that a text would change each time it is read and written.
    if (generalText(fromGeneral, settings) != general)
        return ::testing::AssertionFailure() << "general '" << show(general)
                                             << "' rewritten as '"
                                             << show(generalText(fromGeneral, settings)) << "'";
    return ::testing::AssertionSuccess();
}

TEST(NumberTextReadBack, WorkedExamplesReadBack)
{
    const Extended values[] = { nearestDouble(5851.5624), nearestDouble(0.0349999), 0.0625_x,
        787.5_x, nearestDouble(999.9995), nearestDouble(-1234.5678), nearestDouble(-0.0004),
        nearestDouble(-0.0005), 0.0_x, -0.0_x, nearestDouble(12345678.9876),
        nearestDouble(123456789.0126), 1234567890.5_x, nearestDouble(9999999999.4),
        nearestDouble(9999999999.9996), 123456789012.5_x, 1e20_x, 5157.5_x, 100.0_x,
        nearestDouble(1.0 / 3), nearestDouble(2.0 / 3), 999999999999999.0_x, 1234567890123456.0_x,
        1e15_x, nearestDouble(0.0001), nearestDouble(0.00009), nearestDouble(-2.5e-7) };
    for (Extended v : values)
        for (char16_t separator : { u'.', u',' })
            EXPECT_TRUE(readsBack(v, separator));
}

// The exponent's leading zero does not change its meaning, E011 being ten to the eleventh. The
// digits that the fixed text dropped are gone: 123456789012.5 comes back as 123456789000.
TEST(NumberTextReadBack, ExponentFormReadsAsTheDigitsShown)
{
    EXPECT_EQ(parseNumber(u"1.23456789E011", withSeparator(u'.')), 123456789000.0_x);
    EXPECT_EQ(parseNumber(u"1,23456789E011", withSeparator(u',')), 123456789000.0_x);
}

TEST(NumberTextReadBack, ExtremesOfTheRangeReadBack)
{
    // At the top, 15 digits of the largest finite value round down, so the text does not overflow
    // when read. At the bottom, the allowance for the smallest subnormal underflows to 0, so its
    // general text must give back exactly that value.
    const Extended values[] = { 1.18973149535723176502e4932_x, -1.18973149535723176502e4932_x,
        3.64519953188247460253e-4951_x, 1e-4940_x, 1e4931_x, 1.7976931348623157e308_x,
        4.9406564584124654e-324_x, 2.2250738585072014e-308_x };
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
        // The separator alternates from round to round, the comma on even ones, so each value is
        // checked under one of them only.
        for (Extended v : values)
            EXPECT_TRUE(readsBack(v, (i % 2) ? u'.' : u','));
    }
}

TEST(NumberTextReadBack, EverySmallDecimalReadsBack)
{
    // Every multiple of 0.0005 up to 20, where rounding to three decimals meets its ties.
    for (int i = -40000; i <= 40000 && !HasFailure(); ++i) {
        // An odd i lies halfway between two thousandths: 125 / 2000 is 0.0625. Dividing integers
        // that a double holds exactly rounds just once, so v is the double nearest to the decimal
        // and no error builds up as it would by adding 0.0005 repeatedly.
        const Extended v = static_cast<double>(i) / 2000.0;
        EXPECT_TRUE(readsBack(v, u'.'));
    }
}

} // namespace
