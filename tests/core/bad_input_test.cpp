// Strange texts must neither crash nor hang: each fails with the conversion failure or reads as
// the rules say. Texts of millions of characters are parse_number_test's one table of them.
// No timing is asserted; the test program's own time limit is the guard against a hang.

#include "number_text.h"
#include "reference_model.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace test_support;

namespace {

const RegionalSettings fullStop = withSeparator(u'.');

TEST(BadInput, FractionZerosStillMultiplyTheAccumulator)
{
    // Each step rounded: not exactly 5, but as the algorithm says.
    const std::u16string manyZeros = u"5." + std::u16string(4000, u'0');
    EXPECT_SAME_EXTENDED(parseNumber(manyZeros, fullStop), *reference::parse(manyZeros, u'.'));
}

TEST(BadInput, ThousandsOfExponentDigits)
{
    // Leading zeros do not count towards 500: the exponent is 5.
    EXPECT_EQ(parseNumber(u"1e" + std::u16string(100000, u'0') + u"5", fullStop), 100000.0_x);
    // A digit left after the exponent reached 500 makes the text fail.
    EXPECT_TRUE(failsToParse(u"1e" + std::u16string(5000, u'9'), fullStop));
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
    EXPECT_EQ(parseNumber(u"1" + std::u16string(1, char16_t(0xD800)) + u"5", odd), 1.5_x);
}

TEST(BadInput, NulCharactersFail)
{
    const std::u16string texts[] = { std::u16string(1, u'\0'), std::u16string(u"1\0", 2),
        std::u16string(u"\0" u"1", 2), std::u16string(u"1\0" u"2", 3),
        std::u16string(u"1.5\0", 4), std::u16string(u"1e\0" u"5", 4) };
    for (const auto &text : texts)
        EXPECT_TRUE(failsToParse(text, fullStop));
    // NUL as the decimal separator setting is just another unit.
    EXPECT_EQ(parseNumber(std::u16string(u"1\0" u"5", 3), withSeparator(u'\0')), 1.5_x);
}

TEST(BadInput, DigitsAtTheEdgeOfTheRange)
{
    // 4932 zeros after a one is within the range; 4933 is not.
    EXPECT_TRUE(isfinite(parseNumber(u"1" + std::u16string(4932, u'0'), fullStop)));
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
