// The core's 80-bit type on its own: pinned results of each operation where rounding is
// hardest (ties, cancellation, subnormals, the ends of the range), the conversions, and the
// helpers of the digit generation. The same bits on every processor; on x86 the differential
// test compares the same operations with the x87 unit on millions of operands.

#include "extended.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace test_support;

namespace {

// Checks the software 80-bit type against fixed expected results in two ways. Rounding of
// arithmetic and of the store to double runs through tables of named rows, each row becoming one
// parameterized test that computes a result and compares it with the row's expected value.
// Comparisons, exact conversions, rint, ilogb and toUint64 are checked by plain tests. The
// constants for the ends of the range are shared by both kinds, and the rows build their operands
// with the type's own operators as well as with literals.
const Extended largest = Extended::fromBits(0x7FFE, 0xFFFFFFFFFFFFFFFF);
const Extended smallestNormal = 0x1p-16382_x;
// Exponent field 0 with significand 1: the lowest bit lies 63 places below the leading bit of
// 2^-16382, hence 2^-16445. Every subnormal is a whole multiple of this value.
const Extended smallestSubnormal = 0x1p-16445_x;
const Extended infinity = Extended::fromBits(0x7FFF, 0x8000000000000000);

// The operands and the expected value convert implicitly from int, so plain 1 or 10 works in a
// row. A negative zero must be written -Extended(0), because the integer -0 is simply 0 and would
// become +0.
struct OperationCase {
    const char *name;
    char operation; ///< + - * /
    Extended a;
    Extended b;
    Extended expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OperationCase. Failures then show the row's name instead of the raw bytes of the struct.
void PrintTo(const OperationCase &c, std::ostream *os) { *os << c.name; }

class Operation : public ::testing::TestWithParam<OperationCase> { };

TEST_P(Operation, IsRoundedOnceToNearestEven)
{
    const OperationCase &c = GetParam();
    Extended result;
    switch (c.operation) {
    case '+': result = c.a + c.b; break;
    case '-': result = c.a - c.b; break;
    case '*': result = c.a * c.b; break;
    // Division is the default, so any character other than + - * lands here; a new operation needs
    // its own case.
    default: result = c.a / c.b; break;
    }
    // The rows about signed zeros need more than operator==, which holds between 0 and -0.
    EXPECT_SAME_EXTENDED(result, c.expected);
}

// Rows are built from the spacing of values. Above 1 it is 2^-63, so 1 + 3 * 2^-64 lies 1.5 units
// up and goes to the even 2 units. Below 1 it is 2^-64: the -1 row adds about 0.99 of that unit
// and must move one step towards 0, while rounding at the wider spacing before the normalizing
// shift would see 0.49 units and return -1. In the subnormal quotient, 1 / (3 * 2^16381) is 2^64 /
// 3 units of 2^-16445, which rounds to 0x5555555555555555.
INSTANTIATE_TEST_SUITE_P(PinnedResults, Operation,
    ::testing::Values(
        // ties between two neighbours go to the even one
        OperationCase { "1 + 2^-64 ties to even 1", '+', 1, 0x1p-64_x, 1 },
        OperationCase { "1 + 3 * 2^-64 ties up to even", '+', 1, 0x3p-64_x, 0x1.0000000000000004p0_x },
        OperationCase { "1 - 2^-65 ties to even 1", '-', 1, 0x1p-65_x, 1 },
        OperationCase { "1 + just over half a unit", '+', 1, 0x1.0000000000000002p-64_x,
            0x1.0000000000000002p0_x },
        OperationCase { "-1 + just under a unit below 1: one rounding after the shift", '+', -1,
            0x1.f8e69ef84b68fdf8p-65_x, -0x1.fffffffffffffffep-1_x },
        // cancellation
        OperationCase { "(1 + 2^-63) - 1 is exact", '-', 0x1.0000000000000002p0_x, 1, 0x1p-63_x },
        OperationCase { "x - x is +0", '-', 0.1_x, 0.1_x, 0 },
        OperationCase { "-x + x is +0", '+', -0.1_x, 0.1_x, 0 },
        OperationCase { "-0 + -0 is -0", '+', -Extended(0), -Extended(0), -Extended(0) },
        OperationCase { "2 - (2 - 2^-63): one binade down, exact", '-', 2,
            0x1.fffffffffffffffep0_x, 0x1p-63_x },
        // the ends of the range
        OperationCase { "largest + half its unit ties up to infinity", '+', largest, 0x1p16319_x,
            infinity },
        OperationCase { "largest + just under half its unit stays", '+', largest,
            0x1.fffffffffffffffep16318_x, largest },
        OperationCase { "largest * 2 overflows", '*', largest, 2, infinity },
        OperationCase { "largest / 0.5 overflows", '/', largest, 0.5_x, infinity },
        OperationCase { "-largest - largest overflows to -inf", '-', -largest, largest, -infinity },
        // subnormals
        OperationCase { "smallest subnormal / 2 ties to 0", '/', smallestSubnormal, 2, 0 },
        OperationCase { "3 smallest subnormals / 2 ties to 2", '/', smallestSubnormal * 3, 2,
            smallestSubnormal * 2 },
        OperationCase { "largest subnormal + smallest is the smallest normal", '+',
            Extended::fromBits(0, 0x7FFFFFFFFFFFFFFF), smallestSubnormal, smallestNormal },
        OperationCase { "smallest normal - smallest subnormal is the largest subnormal", '-',
            smallestNormal, smallestSubnormal, Extended::fromBits(0, 0x7FFFFFFFFFFFFFFF) },
        OperationCase { "a product rounded at the subnormal's precision", '*',
            0x1.0000000000000002p-16400_x, 0x1p-10_x, 0x1p-16410_x },
        OperationCase { "a subnormal quotient rounded once", '/', 1, 0x3p16381_x,
            Extended::fromBits(0, 0x5555555555555555) },
        OperationCase { "subnormal * large is normal again", '*', smallestSubnormal, 0x1p16383_x,
            0x1p-62_x },
        OperationCase { "smallest normal * (1 - 2^-64) rounds up to it", '*', smallestNormal,
            0x1.fffffffffffffffep-1_x, smallestNormal },
        // ordinary roundings
        OperationCase { "1 / 10", '/', 1, 10, 0.1_x },
        OperationCase { "1 / 3", '/', 1, 3, 0x1.5555555555555556p-2_x },
        OperationCase { "2 / 3", '/', 2, 3, 0x1.5555555555555556p-1_x },
        OperationCase { "0.1 * 3", '*', 0.1_x, 3, 0x1.3333333333333334p-2_x },
        OperationCase { "10^27 * 10 is rounded", '*', 1e27_x, 10, 1e28_x },
        OperationCase { "(2^64 - 1) * (2^64 - 1)", '*', 0xffffffffffffffffp0_x,
            0xffffffffffffffffp0_x, 0xfffffffffffffffep64_x },
        // zeros and infinities
        OperationCase { "-1 * 0 is -0", '*', -1, 0, -Extended(0) },
        OperationCase { "1 / 0 is infinite", '/', 1, 0, infinity },
        OperationCase { "-1 / inf is -0", '/', -1, infinity, -Extended(0) },
        OperationCase { "inf - 1e4000", '-', infinity, 1e4000_x, infinity }));

// Only being a NaN is checked, not its sign or payload. A nonzero number divided by zero is a
// different case: the table above expects infinity for 1 / 0.
TEST(Extended, InvalidOperationsGiveNaN)
{
    EXPECT_TRUE(isnan(Extended(0) / Extended(0)));
    EXPECT_TRUE(isnan(infinity - infinity));
    EXPECT_TRUE(isnan(infinity * Extended(0)));
    EXPECT_TRUE(isnan(infinity / infinity));
}

TEST(Extended, ComparesAsNumbers)
{
    EXPECT_TRUE(Extended(0) == -Extended(0));
    EXPECT_TRUE(smallestSubnormal < smallestNormal);
    // Negative values order against their magnitudes, so comparing the raw bits as unsigned
    // numbers would fail here.
    EXPECT_TRUE(-smallestNormal < -smallestSubnormal);
    EXPECT_TRUE(Extended(-1) < -0.5_x);
    EXPECT_TRUE(-Extended(0) < smallestSubnormal);
    EXPECT_TRUE(largest < infinity);
    // 10^18 - 1 needs 60 bits and is exact in a 64-bit significand. Doubles near 10^18 are 128
    // apart, so a detour through double would make the last two values equal.
    EXPECT_TRUE(1e17_x < 1e18_x - 1 && 1e18_x - 1 < 1e18_x);
    const Extended nan = Extended(0) / Extended(0);
    EXPECT_FALSE(nan == nan);
    // A NaN is unordered, so all four relations must be false. Writing >= as the negation of <
    // would return true and fail here.
    EXPECT_FALSE(nan < 1 || nan > 1 || nan <= 1 || nan >= 1);
    EXPECT_TRUE(nan != nan);
}

// A 64-bit significand holds every 64-bit integer, so no conversion here may round.
TEST(Extended, ConvertsIntegersExactly)
{
    EXPECT_SAME_EXTENDED(Extended(0), Extended::fromBits(0, 0));
    EXPECT_SAME_EXTENDED(Extended(1), Extended::fromBits(0x3FFF, 0x8000000000000000));
    EXPECT_SAME_EXTENDED(Extended(-3), Extended::fromBits(0xC000, 0xC000000000000000));
    // The magnitude 2^63 does not fit in int64_t, so negating the signed value would overflow. The
    // exponent field is 16383 + 63 = 0x403E, and the sign bit makes it 0xC03E.
    EXPECT_SAME_EXTENDED(Extended(INT64_MIN), Extended::fromBits(0xC03E, 0x8000000000000000));
    // 2^63 - 1 has 63 bits, so normalizing shifts it left by one: the last bit becomes 0 and the
    // exponent is 62, giving the field 0x403D.
    EXPECT_SAME_EXTENDED(Extended(INT64_MAX), Extended::fromBits(0x403D, 0xFFFFFFFFFFFFFFFE));
    EXPECT_SAME_EXTENDED(Extended(UINT64_MAX), Extended::fromBits(0x403E, 0xFFFFFFFFFFFFFFFF));
    EXPECT_SAME_EXTENDED(Extended(std::uint64_t { 1000000000000000000 }), 1e18_x);
}

TEST(Extended, ConvertsDoublesExactly)
{
    // The expected value is the double nearest 0.1, with its 53 bits, written out in hex. The
    // literal 0.1_x is rounded to 64 bits and is a different number.
    EXPECT_SAME_EXTENDED(Extended(0.1), 0x1.999999999999ap-4_x);
    EXPECT_SAME_EXTENDED(Extended(-0.0), -Extended(0));
    EXPECT_SAME_EXTENDED(Extended(DBL_MAX), 0x1.fffffffffffffp1023_x);
    EXPECT_SAME_EXTENDED(Extended(DBL_MIN), 0x1p-1022_x);
    // Subnormal as a double but normal here, since the extended exponent reaches down to -16382.
    // The conversion has to shift the significand until its leading bit is set and lower the
    // exponent to match.
    EXPECT_SAME_EXTENDED(Extended(4.9406564584124654e-324), 0x1p-1074_x); // subnormal double
    EXPECT_SAME_EXTENDED(Extended(0x1.23p-1060), 0x1.23p-1060_x);
    EXPECT_SAME_EXTENDED(Extended(HUGE_VAL), infinity);
}

struct StoreCase {
    const char *name;
    Extended value;
    double expected;
};

void PrintTo(const StoreCase &c, std::ostream *os) { *os << c.name; }

class StoreToDouble : public ::testing::TestWithParam<StoreCase> { };

TEST_P(StoreToDouble, RoundsOnceToNearestEven)
{
    const StoreCase &c = GetParam();
    const double stored = toDouble(c.value);
    // Comparing bytes tells -0.0 from 0.0, which == on doubles would treat as equal.
    EXPECT_EQ(std::memcmp(&stored, &c.expected, sizeof stored), 0)
        << stored << " instead of " << c.expected;
}

// The store must round once, at the precision the double has at that magnitude. Near 1 the unit is
// 2^-52, so 1 + 3 * 2^-53 is 1.5 units up and goes to 2, or 1 + 2^-51. Below 2^-1022 the unit
// stays 2^-1074: 0x1.23456789abcdefp-1060 keeps 14 fraction bits and becomes 0x1.2344p-1060.
// Rounding to 53 bits first and then again for the subnormal could turn a near-tie into a false
// tie.
INSTANTIATE_TEST_SUITE_P(PinnedResults, StoreToDouble,
    ::testing::Values(StoreCase { "0.1", 0.1_x, 0.1 }, StoreCase { "-0", -Extended(0), -0.0 },
        StoreCase { "1 + 2^-53 ties to even 1", 0x1.00000000000008p0_x, 1.0 },
        StoreCase { "1 + 3 * 2^-53 ties up", 0x1.00000000000018p0_x, 1.0 + 0x1p-51 },
        StoreCase { "1 + 2^-53 + 2^-63 rounds up", 0x1.0000000000000802p0_x, 1.0 + 0x1p-52 },
        StoreCase { "largest double + half its unit ties up to infinity", 0x1.fffffffffffff8p1023_x,
            HUGE_VAL },
        StoreCase { "largest double + just under half its unit", 0x1.fffffffffffff7fep1023_x,
            DBL_MAX },
        StoreCase { "1e4000 is infinite", -1e4000_x, -HUGE_VAL },
        StoreCase { "the smallest subnormal double", 0x1p-1074_x, 0x1p-1074 },
        StoreCase { "half of it ties to 0", 0x1p-1075_x, 0.0 },
        StoreCase { "just over half of it rounds up", 0x1.0000000000000002p-1075_x, 0x1p-1074 },
        StoreCase { "three halves of it tie to 2", 0x3p-1075_x, 0x1p-1073 },
        StoreCase { "a subnormal double rounded at its precision", 0x1.23456789abcdefp-1060_x,
            0x1.2344p-1060 },
        StoreCase { "just below the smallest normal double rounds up to it",
            0x1.fffffffffffffffep-1023_x, DBL_MIN },
        StoreCase { "an extended subnormal is 0", -smallestSubnormal, -0.0 }));

// At 2^62 the spacing is 0.5, so 2^62 + 0.5 is a true tie and goes to the even 2^62. From 2^63 up
// every value is already an integer and must come back unchanged. The last case is just below 0.5:
// adding 0.5 and truncating would round the sum to 1, but the answer is 0. A result of zero keeps
// the sign, as -0.25 shows.
TEST(Extended, RoundsToIntegersTiesToEven)
{
    const struct {
        Extended value;
        Extended expected;
    } cases[] = { { 0.5_x, 0 }, { 1.5_x, 2 }, { 2.5_x, 2 }, { -2.5_x, -2 }, { 0.75_x, 1 },
        { -0.25_x, -Extended(0) }, { 0x1p62_x + 0.5_x, 0x1p62_x }, { 0x1p62_x + 1.5_x, 0x1p62_x + 2 },
        { 0xffffffffffffffffp0_x, 0xffffffffffffffffp0_x }, { 999999999999999999.5_x, 1e18_x },
        { 1e30_x, 1e30_x }, { smallestSubnormal, 0 }, { 0.49999999999999999997_x, 0 } };
    for (const auto &c : cases)
        EXPECT_SAME_EXTENDED(rint(c.value), c.expected) << describe(c.value);
}

TEST(Extended, BinaryExponentsAndIntegerParts)
{
    EXPECT_EQ(ilogb(Extended(1)), 0);
    EXPECT_EQ(ilogb(Extended(-10)), 3);
    EXPECT_EQ(ilogb(0.1_x), -4);
    EXPECT_EQ(ilogb(largest), 16383);
    EXPECT_EQ(ilogb(smallestNormal), -16382);
    // All subnormals share exponent field 0, so ilogb must find the highest set bit: bit 62 here,
    // worth 2^(62 - 16445) = 2^-16383.
    EXPECT_EQ(ilogb(Extended::fromBits(0, 0x4000000000000000)), -16383);
    EXPECT_EQ(ilogb(smallestSubnormal), -16445);
    EXPECT_EQ(toUint64(1e18_x - 1), 999999999999999999u);
    EXPECT_EQ(toUint64(0xffffffffffffffffp0_x), UINT64_MAX);
    // toUint64 drops the fraction, whereas rint would give 3.
    EXPECT_EQ(toUint64(2.75_x), 2u);
    EXPECT_EQ(toUint64(0.75_x), 0u);
}

// The tests' literals are exact conversions on big integers (exact_decimal.h); where the C
// library reads the x87 format, it must agree with them on hard cases.
#if defined(__i386__) || defined(__x86_64__)
TEST(ExactLiterals, AgreeWithTheCLibrary)
{
    // Besides ordinary decimals, the list has values around the overflow and subnormal limits and
    // ties. For example, 18446744073709551615.5 lies midway between 2^64 - 1 and 2^64 and goes to
    // the even 2^64, and 0x1p-16446 is half the smallest subnormal and goes to 0.
    const char *texts[] = { "0.1", "1e-4940", "1e-4950", "3.64519953188247460253e-4951",
        "1.8225997659412373012e-4951", "1.18973149535723176502e4932",
        "1.18973149535723176508e4932", "1e4933", "7e-3000", "18446744073709551615.5",
        "18446744073709551616.5", "9.99999999999999999913", "0.99999999999999999996", "5851.5624",
        "2.71828182845904523536", "1e27", "1e28", "1e4608", "0x1.8p-16445", "0x1p-16446",
        "0x1.000000000000000080000p0", "0x1.000000000000000080001p0" };
    for (const char *text : texts) {
        const long double reference = std::strtold(text, nullptr);
        ExtendedFormat bits;
        // The x87 format keeps the significand in bytes 0 to 7 and the sign and exponent in bytes
        // 8 and 9. The rest of a long double is padding with no defined content, so it is never
        // copied.
        std::memcpy(&bits.significand, &reference, 8);
        std::memcpy(&bits.signAndExponent, reinterpret_cast<const char *>(&reference) + 8, 2);
        EXPECT_SAME_EXTENDED(exact::fromLiteral(text), Extended::fromFormat(bits)) << text;
    }
}
#endif

} // namespace
