// parse-number: every edge case, both separators, the exact failure
// message, exact 80-bit results, the caller's x87 state, and a seeded sweep against the
// reference transcription of the algorithm.

#include "fpu_control.h"
#include "number_text.h"
#include "power_of_ten_tables.h"
#include "reference_model.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

using namespace test_support;

namespace {

// Holds parseNumber to exact 80-bit results and exact refusals. A table of short texts is run
// against hand-derived expectations and the reference model; a second table repeats the idea with
// texts of ten million characters. Further tests look at the failure's message and class, at
// scaleByPowerOfTen, which moves the decimal point, and at the x87 control and status words, which
// parsing must neither depend on nor leave changed. Random texts and printed doubles are finally
// compared with the reference, which decides whether a text must read or fail.
const RegionalSettings fullStop = withSeparator(u'.');
const RegionalSettings comma = withSeparator(u',');

/// An operand of a computed expectation (the 80-bit arithmetic is never folded at compile
/// time; the name keeps the expectations' steps visible).
Extended opaque(Extended v) { return v; }

// The separator belongs to the row because the same text can read under one setting and fail under
// another.
struct ParseCase {
    std::u16string text;
    char16_t separator;
    std::optional<Extended> expected; ///< nullopt: must fail
};

void PrintTo(const ParseCase &c, std::ostream *os)
{
    // Some rows hold thousands of characters, so a text longer than 40 is cut to its first 20 and
    // its length is added. The limit applies to the shown form, while the number printed counts
    // UTF-16 units.
    const std::string text = show(c.text);
    *os << "'" << (text.size() > 40 ? text.substr(0, 20) + "...(" + std::to_string(c.text.size())
                           + " units)"
                                    : text)
        << "' sep '" << show(std::u16string(1, c.separator)) << "'";
}

class ParseTable : public ::testing::TestWithParam<ParseCase> { };

TEST_P(ParseTable, ReadsOrFailsAsSpecified)
{
    const ParseCase &c = GetParam();
    const RegionalSettings settings = withSeparator(c.separator);
    // Rows without a value end here; their agreement with the reference is checked by the next
    // test.
    if (!c.expected) {
        EXPECT_TRUE(failsToParse(c.text, settings));
        return;
    }
    Extended v = 0;
    // An assertion, not an expectation: if the text is refused, v holds no result worth comparing.
    ASSERT_TRUE(parses(c.text, settings, &v));
    EXPECT_SAME_EXTENDED(v, *c.expected);
    // The reference transcription agrees on every table row.
    const auto model = reference::parse(c.text, c.separator);
    // The optional must hold a value before the next line dereferences it.
    ASSERT_TRUE(model.has_value());
    EXPECT_SAME_EXTENDED(v, *model);
}

// Compares just the outcome, read or refused, which also covers the failing rows that the test
// above leaves early.
TEST_P(ParseTable, ReferenceModelAgreesOnFailure)
{
    const ParseCase &c = GetParam();
    EXPECT_EQ(reference::parse(c.text, c.separator).has_value(), c.expected.has_value());
}

// Lets the table rows say "fails" where a number would otherwise stand.
const std::optional<Extended> fails = std::nullopt;

// prefix, then `count` times `unit`, then suffix (appended: operator+ on these trips a false
// -Wrestrict in g++ 12).
std::u16string padded(std::u16string prefix, char16_t unit, std::size_t count,
    std::u16string_view suffix = u"")
{
    // The prefix is taken by value and grows in place, so a caller that moves a long text in
    // avoids a copy.
    prefix.append(count, unit);
    prefix.append(suffix);
    return prefix;
}

std::vector<ParseCase> edgeCases()
{
    const Extended tenth = opaque(1.0_x) / opaque(10.0_x);
    const Extended threeFifty = opaque(350.0_x) / opaque(100.0_x);
    const Extended tenTo500 = opaque(1e20_x) * opaque(1e480_x);
    const Extended tenTo4932 = opaque(opaque(1e4_x) * 1e320_x) * 1e4608_x;
    return {
        // spaces: U+0020 only, before and after
        { u"12", u'.', 12.0_x },
        { u" 12 ", u'.', 12.0_x },
        { u"    12", u'.', 12.0_x },
        { u"12    ", u'.', 12.0_x },
        { u"\t12", u'.', fails },
        { u"12\t", u'.', fails },
        { u"\u00A012", u'.', fails },
        { u"12\u00A0", u'.', fails },
        { u"\u300012", u'.', fails },
        { u"\n12", u'.', fails },
        { u"12\r\n", u'.', fails },
        { u"1 000", u'.', fails },
        { u"1\u00A0000", u'.', fails },
        // signs
        { u"+5", u'.', 5.0_x },
        { u"-5", u'.', -5.0_x },
        { u" -5 ", u'.', -5.0_x },
        { u"--5", u'.', fails },
        { u"+-5", u'.', fails },
        { u"-+5", u'.', fails },
        { u"++5", u'.', fails },
        { u"- 5", u'.', fails },
        { u"+ 5", u'.', fails },
        { u"-", u'.', fails },
        { u"+", u'.', fails },
        { u" - ", u'.', fails },
        { u"5-", u'.', fails },
        { u"5+", u'.', fails },
        { u"\u22125", u'.', fails }, // U+2212 MINUS SIGN is not a sign
        // the lone separator, .5 and 5.
        { u".", u'.', 0.0_x },
        { u" . ", u'.', 0.0_x },
        { u"+.", u'.', 0.0_x },
        { u"-.", u'.', -0.0_x },
        { u"-0", u'.', -0.0_x },
        { u"-0.0", u'.', -0.0_x },
        { u".5", u'.', 0.5_x },
        { u"-.5", u'.', -0.5_x },
        { u"5.", u'.', 5.0_x },
        { u"-5.", u'.', -5.0_x },
        { u"..", u'.', fails },
        { u"..5", u'.', fails },
        { u"5..", u'.', fails },
        { u"1.5.5", u'.', fails },
        // empty and spaces only
        { u"", u'.', fails },
        { u" ", u'.', fails },
        { u"     ", u'.', fails },
        { u"", u',', fails },
        // exponents
        { u"1e", u'.', 1.0_x },
        { u"1E", u'.', 1.0_x },
        { u"1e+", u'.', 1.0_x },
        { u"1e-", u'.', 1.0_x },
        { u"1E-0", u'.', 1.0_x },
        { u"1e+2", u'.', 100.0_x },
        { u"1E2", u'.', 100.0_x },
        { u"1.5e1", u'.', 15.0_x },
        { u"1e5 ", u'.', 100000.0_x },
        { u"5.e1", u'.', 50.0_x },
        { u".5e1", u'.', 5.0_x },
        { u".e5", u'.', 0.0_x },
        { u"-.e5", u'.', -0.0_x },
        { u"0e4999", u'.', 0.0_x },
        { u"e5", u'.', fails },
        { u"E5", u'.', fails },
        { u"-e5", u'.', fails },
        { u" e", u'.', fails },
        { u"1 e5", u'.', fails },
        { u"1e 5", u'.', fails },
        { u"1e5.5", u'.', fails },
        { u"1e5e5", u'.', fails },
        { u"1ee5", u'.', fails },
        { u"1e--5", u'.', fails },
        { u"1e+-5", u'.', fails },
        { u"1d5", u'.', fails },
        { u"1e4932", u'.', tenTo4932 },
        { u"0.1e4933", u'.', tenTo4932 },
        { u"0.0001e4936", u'.', tenTo4932 },
        { u"1e4933", u'.', fails },
        { u"10e4932", u'.', fails },
        { u"1.19e4932", u'.', fails },
        { u"1e4999", u'.', fails },
        { u"1e04999", u'.', fails },
        { u"1e5000", u'.', fails },
        { u"1e-5000", u'.', fails },
        { u"1e49999", u'.', fails },
        { u"1e-4999", u'.', 0.0_x },
        { u"-1e-4999", u'.', -0.0_x },
        { u"1e0500", u'.', tenTo500 },
        { u"1e500", u'.', tenTo500 },
        { u"1e0000000000500", u'.', tenTo500 },
        { u"1e499", u'.', opaque(1e19_x) * opaque(1e480_x) },
        { u"1e-500", u'.', opaque(opaque(1.0_x) / 1e20_x) / 1e480_x },
        { u"1e308", u'.', opaque(1e20_x) * opaque(1e288_x) },
        { u"1e309", u'.', opaque(1e21_x) * opaque(1e288_x) }, // beyond the double range
        { u"1e-4940", u'.', opaque(opaque(opaque(1.0_x) / 1e12_x) / 1e320_x) / 1e4608_x },
        // exact bits
        { u"0.1", u'.', tenth },
        { u"3.50", u'.', threeFifty },
        { u"3.5", u'.', 3.5_x },
        { u"5851.562", u'.', opaque(5851562.0_x) / 1000.0_x },
        { u"5000.0", u'.', 5000.0_x },
        { u"4.5", u'.', 4.5_x },
        { u"1.23456789E011", u'.', 123456789000.0_x },
        { u"1E010", u'.', 10000000000.0_x },
        { u"-2.5E-7", u'.', -(opaque(25.0_x) / 1e8_x) },
        { u"18446744073709551615", u'.', 18446744073709551615.0_x },
        { u"18446744073709551616", u'.', 18446744073709551616.0_x },
        // both separators
        { u"1.5", u'.', 1.5_x },
        { u"1,5", u'.', fails },
        { u"1,5", u',', 1.5_x },
        { u"1.5", u',', fails },
        { u",5", u',', 0.5_x },
        { u",", u',', 0.0_x },
        { u"-,", u',', -0.0_x },
        { u"1,5e1", u',', 15.0_x },
        { u"1,000.5", u'.', fails },
        { u"1.000,5", u',', fails },
        { u"1,000", u'.', fails },
        { u"1.000.000", u',', fails },
        { u"1'000", u'.', fails },
        { u"1_000", u'.', fails },
        { u"1\u066B5", u'\u066B', 1.5_x }, // an Arabic decimal separator as the setting
        { u"1.5", u'\u066B', fails },
        // words and hexadecimal forms
        { u"INF", u'.', fails },
        { u"inf", u'.', fails },
        { u"-INF", u'.', fails },
        { u"Infinity", u'.', fails },
        { u"NAN", u'.', fails },
        { u"nan", u'.', fails },
        { u"NaN(1)", u'.', fails },
        { u"0x10", u'.', fails },
        { u"0X1p3", u'.', fails },
        { u"0x1.8p1", u'.', fails },
        { u"1p3", u'.', fails },
        { u"0x", u'.', fails },
        { u"$5", u'.', fails },
        { u"5%", u'.', fails },
        // digits of other scripts
        { u"\u0661", u'.', fails },        // Arabic-Indic one
        { u"1\u0662", u'.', fails },
        { u"\uFF11\uFF12", u'.', fails },  // fullwidth 12
        { u"\u0967", u'.', fails },        // Devanagari one
        { u"2\u00B2", u'.', fails },       // superscript two
        { u"1e\u0665", u'.', fails },
        // long digit strings: per-digit rounding, overflow of the accumulation
        { padded(u"1", u'0', 4932), u'.', *reference::parse(padded(u"1", u'0', 4932), u'.') },
        { padded(u"1", u'0', 4933), u'.', fails },
        { padded(u"0.", u'0', 6000, u"1"), u'.', 0.0_x },
        { padded(u"0.", u'1', 6000), u'.', fails }, // the accumulation exceeds the range
        { u"123456789012345678901234567890", u'.',
            *reference::parse(u"123456789012345678901234567890", u'.') },
        { u"0.30000000000000000000000001", u'.',
            *reference::parse(u"0.30000000000000000000000001", u'.') },
    };
}

// Both tests of ParseTable run once for each row.
INSTANTIATE_TEST_SUITE_P(EdgeCases, ParseTable, ::testing::ValuesIn(edgeCases()));

// A field may hold millions of characters: this is the one table of such texts. Digits past the
// accumulator's overflow still make the text fail with the whole text in the message; leading
// zeros, a fraction that scales to nothing and spaces around a number still read as a short text
// does. Each text is built only for its row, so one at a time is held.
TEST(ParseNumber, MillionsOfCharactersReadOrFailAsShortTextsDo)
{
    constexpr std::size_t millions = 10'000'000;
    const struct {
        const char *name;
        std::u16string_view prefix;
        char16_t unit; ///< repeated `millions` times after the prefix...
        std::u16string_view middle;
        bool twice; ///< ...and, when true, again after the middle
        std::u16string_view suffix;
        std::optional<Extended> expected; ///< nullopt: must fail
    } rows[] = {
        { "digits", u"", u'7', u"", false, u"", fails },
        { "digits, then a letter", u"", u'7', u"x", false, u"", fails },
        { "digits, then an exponent that cannot bring them back", u"1", u'0', u"e-500", false,
            u"", fails },
        { "digits and a fraction", u"9.", u'9', u"", false, u"", fails },
        // Fraction zeros still multiply the accumulator: past about 4932 of them it overflows.
        { "a five and fraction zeros", u"5.", u'0', u"", false, u"", fails },
        { "zeros", u"", u'0', u"", false, u"", 0.0_x },
        { "leading zeros", u"", u'0', u"125", false, u"", 125.0_x },
        { "a fraction that scales to nothing", u"0.", u'0', u"7", false, u"", 0.0_x },
        { "a fraction that even the largest exponent cannot bring back", u"0.", u'0', u"5e4999",
            false, u"", 0.0_x },
        { "spaces", u"", u' ', u"", false, u"", fails },
        { "spaces around a number", u"", u' ', u"2.5", true, u"", 2.5_x },
        { "spaces between two digits", u"", u' ', u"1", true, u"2", fails },
        // Leading zeros of the exponent do not count towards 500; other digits do.
        { "an exponent of zeros", u"1e-", u'0', u"", false, u"", 1.0_x },
        { "exponent digits", u"1e-", u'4', u"", false, u"", fails },
        { "exponent digits after a zero", u"0e", u'1', u"", false, u"", fails },
        { "NUL characters", u"", u'\0', u"", false, u"", fails },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        std::u16string text = padded(std::u16string(row.prefix), row.unit, millions, row.middle);
        if (row.twice)
            text = padded(std::move(text), row.unit, millions, row.suffix);
        if (!row.expected) {
            EXPECT_TRUE(failsToParse(text, fullStop));
            continue;
        }
        Extended v = 0;
        ASSERT_TRUE(parses(text, fullStop, &v));
        EXPECT_SAME_EXTENDED(v, *row.expected);
    }
}

TEST(ParseNumber, EmptyTextMessageHasNothingBetweenTheApostrophes)
{
    try {
        parseNumber(u"", fullStop);
        // Reached only if nothing was thrown; FAIL records the failure and leaves the test.
        FAIL() << "empty text read as a number";
    } catch (const EConvertError &failure) {
        EXPECT_EQ(show(failure.message()), "'' is not a valid floating point value");
    }
}

TEST(ParseNumber, MessageKeepsLeadingAndTrailingSpaces)
{
    try {
        // The parser skips outer spaces, but the message must quote the text as it was entered.
        // The failure here comes from the space between the two digits.
        parseNumber(u"  1 2  ", fullStop);
        FAIL() << "inner space accepted";
    } catch (const EConvertError &failure) {
        EXPECT_EQ(show(failure.message()), "'  1 2  ' is not a valid floating point value");
    }
    // Spaces alone contain no number, so they fail as the empty text does, yet they still appear
    // between the apostrophes.
    try {
        parseNumber(u"   ", fullStop);
        FAIL() << "spaces accepted";
    } catch (const EConvertError &failure) {
        EXPECT_EQ(show(failure.message()), "'   ' is not a valid floating point value");
    }
}

TEST(ParseNumber, FailureIsAnExceptionButNotAMathError)
{
    try {
        parseNumber(u"abc", fullStop);
        FAIL();
    } catch (const Exception &failure) {
        EXPECT_EQ(dynamic_cast<const EConvertError *>(&failure) != nullptr, true);
        // A handler written for arithmetic errors must not catch a text that merely cannot be
        // read.
        EXPECT_EQ(dynamic_cast<const EMathError *>(&failure), nullptr);
        EXPECT_STREQ(failure.className(), "EConvertError");
    }
}

TEST(ParseNumber, NegativeZeroKeepsItsSign)
{
    EXPECT_TRUE(signbit(parseNumber(u"-.", fullStop)));
    EXPECT_TRUE(signbit(parseNumber(u"-,", comma)));
    EXPECT_FALSE(signbit(parseNumber(u".", fullStop)));
    EXPECT_TRUE(signbit(parseNumber(u"-1e-4999", fullStop)));
}

TEST(ParseNumber, ScaleByPowerOfTenFollowsTheThreeTables)
{
    const Extended inputs[] = { 1.0_x, 3.0_x, 123456789.0_x, 18446744073709551615.0_x, 7e-3000_x,
        0.0_x };
    const int ks[] = { 0, 1, 27, 28, 31, 32, 33, 63, 64, 100, 307, 308, 309, 511, 512, 513,
        1000, 4095, 4096, 4932, 4933, 5119, -1, -27, -28, -32, -100, -308, -512, -4931, -4950,
        -4951, -5119, -5120, -6000 };
    for (Extended x : inputs)
        for (int k : ks) {
            SCOPED_TRACE(describe(x) + " k=" + std::to_string(k));
            EXPECT_SAME_EXTENDED(scaleByPowerOfTen(x, k), reference::scale(x, k));
        }
    EXPECT_TRUE(isinf(scaleByPowerOfTen(1.0_x, 4933)));
    EXPECT_EQ(scaleByPowerOfTen(1.0_x, -5120), 0.0_x);
    EXPECT_EQ(scaleByPowerOfTen(1e4000_x, -5120), 0.0_x);
}

TEST(ParseNumber, TablesUpTo10To27AreExact)
{
    for (int k = 0; k <= 27; ++k) {
        Extended exact = 1;
        for (int i = 0; i < k; ++i)
            exact *= 10; // exact below 2^64 · 2^k
        EXPECT_SAME_EXTENDED(scaleByPowerOfTen(1.0_x, k), exact) << "k=" << k;
    }
}

TEST(ParseNumber, EachTableEntryIsTheNearest80BitValueToItsPowerOfTen)
{
    // Exact big-integer conversions of "1eN", rounded once to nearest, ties to even.
    auto expectNearest = [](Extended entry, int n) {
        EXPECT_SAME_EXTENDED(entry, exact::fromLiteral("1e" + std::to_string(n))) << "10^" << n;
    };
    for (int j = 0; j < 32; ++j)
        expectNearest(powersUpTo31[j], j);
    for (int j = 1; j < 16; ++j)
        expectNearest(powersOf32[j], 32 * j);
    for (int j = 1; j < 10; ++j)
        expectNearest(powersOf512[j], 512 * j);
}

// --- the caller's floating-point state -------------------------------------------------------
// Where there is an x87 unit, parsing leaves its control word and flags as the caller had them.

#if defined(__i386__) || defined(__x86_64__)

std::uint16_t statusWord()
{
    std::uint16_t word = 0;
    // The "fn" form stores the word without first waiting for a pending exception, so reading the
    // flags cannot itself trap.
    asm volatile("fnstsw %0" : "=m"(word));
    return word;
}

void setControlWord(std::uint16_t word)
{
    // Flags are cleared before the new word is loaded. If the word unmasks an exception whose flag
    // is still set, the next waiting x87 instruction would trap for an old event.
    asm volatile("fnclex\n\tfldcw %0" : : "m"(word));
}

TEST(ParseNumber, ReadsIn80BitsWhateverTheCallersPrecisionAndRestoresIt)
{
    setControlWord(0x027F); // 53-bit significand, round to nearest, all masked
    const Extended tenth = parseNumber(u"0.1", fullStop);
    const Extended many = parseNumber(u"123456789012345678901", fullStop);
    const std::uint16_t after = currentControlWord();
    setControlWord(0x037F);
    EXPECT_EQ(after, 0x027F);
    EXPECT_SAME_EXTENDED(tenth, opaque(1.0_x) / opaque(10.0_x));
    EXPECT_SAME_EXTENDED(many, *reference::parse(u"123456789012345678901", u'.'));
}

TEST(ParseNumber, RoundsToNearestWhateverTheCallersRoundingMode)
{
    setControlWord(0x0F7F); // round towards zero
    const Extended tenth = parseNumber(u"0.1", fullStop);
    const std::uint16_t after = currentControlWord();
    setControlWord(0x037F);
    EXPECT_EQ(after, 0x0F7F);
    EXPECT_SAME_EXTENDED(tenth, opaque(1.0_x) / opaque(10.0_x));
}

TEST(ParseNumber, LeavesNoFlagPendingAfterAFailure)
{
    // Also clears the flags, so whatever is found afterwards was raised by the parsing.
    setControlWord(0x037F);
    EXPECT_TRUE(failsToParse(u"1e4933", fullStop));
    // The six low bits are the exception flags. They are read before any further calculation could
    // raise one, and "1e4933" is used because it certainly overflows on the way.
    const std::uint16_t flags = statusWord() & 0x3F;
    EXPECT_EQ(currentControlWord(), 0x037F);
    EXPECT_EQ(flags, 0);
}

// Under a control word such as 0x1332 (overflow, division by zero and invalid operation
// unmasked) parsing must still mask everything: overflow is a conversion failure and not a trap,
// and no flag raised while parsing may trap afterwards. Run in a child process, since a trap
// would kill the test program.
TEST(ParseNumberDeathTest, MasksTrapsOfTheCallersEnvironmentAndRestoresTheWord)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setControlWord(0x1332);
            const std::uint16_t loaded = currentControlWord(); // reserved bit 6 reads as 1
            int code = 0;
            try {
                parseNumber(u"1e4933", fullStop);
                code |= 1;
            } catch (const EConvertError &) {
            }
            try {
                parseNumber(u"1" + std::u16string(5000, u'0'), fullStop);
                code |= 2;
            } catch (const EConvertError &) {
            }
            if (parseNumber(u"1e-4999", fullStop) != 0.0_x)
                code |= 4;
            if (currentControlWord() != loaded)
                code |= 8;
            // Any flag left pending under the unmasked word would trap here.
            volatile long double one = 1; // an x87 operation
            long double sum = one + 1;
            asm volatile("fwait");
            if (sum != 2)
                code |= 16;
            setControlWord(0x037F);
            std::_Exit(code);
        },
        ::testing::ExitedWithCode(0), "");
}

#endif

// --- seeded sweeps against the reference transcription ---------------------------------------

std::u16string randomText(std::mt19937_64 &random)
{
    // Both separators and the space appear twice, which makes them more frequent, and "x" stands
    // for any character that no number contains. Most of these texts are refused, so this
    // generator mainly exercises the failures.
    static const char16_t alphabet[] = u"0123456789..,,eE+-  x";
    std::uniform_int_distribution<int> length(0, 14);
    // The array's size includes the terminating NUL and the distribution includes its upper bound,
    // hence the subtraction of 2.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(alphabet)) - 2);
    std::u16string text;
    for (int n = length(random); n > 0; --n)
        text += alphabet[pick(random)];
    return text;
}

// Builds texts shaped like numbers, so that many of them read. Each part may be missing or empty,
// which also produces the edge forms: an empty text, a lone sign or separator, or an exponent with
// nothing before it.
std::u16string randomNumberText(std::mt19937_64 &random, char16_t separator)
{
    std::uniform_int_distribution<int> coin(0, 1);
    // Up to 24 digits on either side goes past the roughly 19 that a 64-bit significand holds, so
    // the rounding of each added digit is tested.
    std::uniform_int_distribution<int> digitCount(0, 24);
    std::uniform_int_distribution<int> digit(0, 9);
    // Four digits reach 9999, which takes in exponents that scale to zero, overflow or are refused
    // for their size.
    std::uniform_int_distribution<int> exponentDigits(0, 4);
    std::u16string text;
    if (coin(random))
        text += coin(random) ? u'-' : u'+';
    for (int n = digitCount(random); n > 0; --n)
        text += static_cast<char16_t>(u'0' + digit(random));
    if (coin(random)) {
        text += separator;
        for (int n = digitCount(random); n > 0; --n)
            text += static_cast<char16_t>(u'0' + digit(random));
    }
    if (coin(random)) {
        text += coin(random) ? u'e' : u'E';
        // Three equally likely cases: 0 writes no sign, 1 a plus and 2 a minus.
        const int sign = std::uniform_int_distribution<int>(0, 2)(random);
        if (sign == 1)
            text += u'+';
        if (sign == 2)
            text += u'-';
        for (int n = exponentDigits(random); n > 0; --n)
            text += static_cast<char16_t>(u'0' + digit(random));
    }
    return text;
}

void expectAgreesWithReference(const std::u16string &text, char16_t separator)
{
    const RegionalSettings settings = withSeparator(separator);
    // The reference decides which outcome is right; a text it refuses must be refused here as
    // well.
    const auto model = reference::parse(text, separator);
    if (!model) {
        EXPECT_TRUE(failsToParse(text, settings));
        return;
    }
    Extended v = 0;
    // A failed assertion leaves only this helper and not the calling test, so the sweeps look at
    // HasFailure themselves.
    ASSERT_TRUE(parses(text, settings, &v));
    EXPECT_SAME_EXTENDED(v, *model) << " text '" << show(text) << "'";
}

TEST(ParseNumberSweep, RandomTextsAgreeWithTheReference)
{
    std::mt19937_64 random(20240614);
    for (int i = 0; i < 100000; ++i) {
        const char16_t separator = (i % 2) ? u'.' : u',';
        // The alphabet holds both separators, so under either setting one of them is a wrong
        // character.
        expectAgreesWithReference(randomText(random), separator);
        expectAgreesWithReference(randomNumberText(random, separator), separator);
        // Checked after both generators, so the sweep ends with the first round that fails.
        if (HasFailure())
            break;
    }
}

TEST(ParseNumberSweep, PrintedDoublesAgreeWithTheReferenceAndAreClose)
{
    std::mt19937_64 random(7);
    for (int i = 0; i < 50000; ++i) {
        double d;
        const std::uint64_t bits = random();
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d))
            continue;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.17g", d);
        const std::u16string text = u16(buffer);
        expectAgreesWithReference(text, u'.');
        const Extended v = parseNumber(text, fullStop);
        EXPECT_EQ(toDouble(v), d) << buffer; // 17 digits pin the double
        if (HasFailure())
            break;
    }
}

} // namespace
