// Bad input (issue "number and date text", section Bad input): very long and strange texts must
// neither crash nor hang; each fails with the conversion failure or reads as the rules say.
// No timing is asserted; the test program's own time limit is the guard against a hang.

#include "number_text.h"
#include "reference_model.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace test_support;

namespace {

const RegionalSettings fullStop = withSeparator(u'.');
constexpr std::size_t tenMegabytes = 10u * 1024 * 1024;

TEST(BadInput, TenMegabytesOfDigitsOverflowTheAccumulation)
{
    const std::u16string text(tenMegabytes, u'7');
    EXPECT_TRUE(failsToParse(text, fullStop));
}

TEST(BadInput, TenMegabytesOfFractionDigitsOverflowTheAccumulation)
{
    const std::u16string text = u"0." + std::u16string(tenMegabytes, u'3');
    EXPECT_TRUE(failsToParse(text, fullStop));
}

TEST(BadInput, TenMegabytesOfZerosReadAsTheirValue)
{
    EXPECT_EQ(parseNumber(std::u16string(tenMegabytes, u'0'), fullStop), 0.0L);
    EXPECT_EQ(parseNumber(std::u16string(tenMegabytes, u'0') + u"42", fullStop), 42.0L);
    // A fraction of millions of digits scales down to nothing.
    EXPECT_EQ(parseNumber(u"0." + std::u16string(tenMegabytes, u'0') + u"5", fullStop), 0.0L);
    EXPECT_EQ(parseNumber(u"0." + std::u16string(tenMegabytes, u'0') + u"5e4999", fullStop),
        0.0L);
    // Fraction zeros still multiply the accumulator: past about 4932 of them it overflows.
    // (each step rounded: not exactly 5, but as the algorithm says)
    const std::u16string manyZeros = u"5." + std::u16string(4000, u'0');
    EXPECT_SAME_EXTENDED(parseNumber(manyZeros, fullStop), *reference::parse(manyZeros, u'.'));
    EXPECT_TRUE(failsToParse(u"5." + std::u16string(tenMegabytes, u'0'), fullStop));
}

TEST(BadInput, TenMegabytesOfSpacesAroundANumber)
{
    const std::u16string spaces(tenMegabytes, u' ');
    EXPECT_EQ(parseNumber(spaces + u"-12.5" + spaces, fullStop), -12.5L);
    EXPECT_TRUE(failsToParse(spaces, fullStop));
    EXPECT_TRUE(failsToParse(spaces + u"1" + spaces + u"2", fullStop));
}

TEST(BadInput, TheMessageHoldsTheWholeLongText)
{
    const std::u16string text(tenMegabytes, u'x');
    try {
        parseNumber(text, fullStop);
        FAIL();
    } catch (const EConvertError &failure) {
        EXPECT_EQ(failure.message().size(), text.size() + 38);
        EXPECT_TRUE(failure.message() == conversionMessage(text));
    }
}

TEST(BadInput, ThousandsOfExponentDigits)
{
    // Leading zeros do not count towards 500: the exponent is 5.
    EXPECT_EQ(parseNumber(u"1e" + std::u16string(100000, u'0') + u"5", fullStop), 100000.0L);
    EXPECT_EQ(parseNumber(u"1e-" + std::u16string(tenMegabytes, u'0'), fullStop), 1.0L);
    // A digit left after the exponent reached 500 makes the text fail.
    EXPECT_TRUE(failsToParse(u"1e" + std::u16string(5000, u'9'), fullStop));
    EXPECT_TRUE(failsToParse(u"1e-" + std::u16string(tenMegabytes, u'4'), fullStop));
    EXPECT_TRUE(failsToParse(u"0e" + std::u16string(tenMegabytes, u'1'), fullStop));
    EXPECT_TRUE(failsToParse(u"1e" + std::u16string(5000, u'+'), fullStop));
}

TEST(BadInput, LoneSurrogatesFailAndAppearInTheMessage)
{
    const std::u16string texts[] = { std::u16string(1, char16_t(0xD800)),
        std::u16string(1, char16_t(0xDFFF)), u"1" + std::u16string(1, char16_t(0xDC00)),
        std::u16string(1, char16_t(0xD83D)) + u"5", u"12" + std::u16string(1, char16_t(0xDBFF)),
        u"\U0001D7CF", // MATHEMATICAL BOLD DIGIT ONE: a proper pair, still no digit
        std::u16string(1, char16_t(0xFFFF)), std::u16string(1, char16_t(0xFEFF)) + u"1" };
    for (const auto &text : texts)
        EXPECT_TRUE(failsToParse(text, fullStop));
    // A surrogate as the decimal separator setting is just another unit.
    const RegionalSettings odd = withSeparator(char16_t(0xD800));
    EXPECT_EQ(parseNumber(u"1" + std::u16string(1, char16_t(0xD800)) + u"5", odd), 1.5L);
}

TEST(BadInput, NulCharactersFail)
{
    const std::u16string texts[] = { std::u16string(1, u'\0'), std::u16string(u"1\0", 2),
        std::u16string(u"\0" u"1", 2), std::u16string(u"1\0" u"2", 3),
        std::u16string(u"1.5\0", 4), std::u16string(u"1e\0" u"5", 4),
        std::u16string(tenMegabytes, u'\0') };
    for (const auto &text : texts)
        EXPECT_TRUE(failsToParse(text, fullStop));
    // NUL as the decimal separator setting is just another unit.
    EXPECT_EQ(parseNumber(std::u16string(u"1\0" u"5", 3), withSeparator(u'\0')), 1.5L);
}

TEST(BadInput, DigitsAtTheEdgeOfTheRange)
{
    // 4932 zeros after a one is within the range; 4933 is not.
    EXPECT_TRUE(std::isfinite(parseNumber(u"1" + std::u16string(4932, u'0'), fullStop)));
    EXPECT_TRUE(failsToParse(u"1" + std::u16string(4933, u'0'), fullStop));
    // Many digits then a large negative exponent: the accumulation alone already overflows.
    EXPECT_TRUE(failsToParse(u"1" + std::u16string(5000, u'0') + u"e-4999", fullStop));
    // Many fraction digits with a large positive exponent stay in range.
    const std::u16string text = u"0." + std::u16string(4000, u'0') + u"1e4500";
    const auto model = reference::parse(text, u'.');
    ASSERT_TRUE(model.has_value());
    EXPECT_SAME_EXTENDED(parseNumber(text, fullStop), *model);
}

} // namespace
