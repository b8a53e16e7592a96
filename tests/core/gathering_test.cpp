// The calculator values and the input gathering BringInData.

#include "calculator_values.h"
#include "fpu_control.h"
#include "gathering.h"
#include "memory_fields.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace test_support;

namespace {

// The tests drive BringInData over in-memory fields and check what it leaves behind: the messages
// shown, the error flag and the five numbers. The first argument names the target item, whose text
// is not read; the other four texts are converted and stored, and a failed one is reported while
// its old number stays. Distinct starting numbers tell an untouched item from a stored one. The
// rate is divided by 100 at every gathering, so its expected value always allows for that. One
// test reads the process-wide record and has to run before anything changes it.
const std::u16string message1 = u"Input error in (1) \"Final total\"";
const std::u16string message2 = u"Input error in (2) \"Initial principal\"";
const std::u16string message3 = u"Input error in (3) \"Interest in %\"";
const std::u16string message4 = u"Input error in (4) \"Compounded times/yr\"";
const std::u16string message5 = u"Input error in (5) \"Tenure\"";

// Keeps the order in which the messages were shown, so comparing two of these lists checks the
// sequence as well as the wording.
std::vector<std::string> shown(const MemoryFields &fields)
{
    std::vector<std::string> out;
    for (const auto &m : fields.messages)
        out.push_back(show(m));
    return out;
}

std::vector<std::string> shown(std::initializer_list<std::u16string> messages)
{
    std::vector<std::string> out;
    for (const auto &m : messages)
        out.push_back(show(m));
    return out;
}

// The texts fill the fields from index 0, so the first argument belongs to item 1 and the fifth to
// item 5. The list must not be longer than the array, as the index is not checked.
MemoryFields fieldsWith(std::initializer_list<std::u16string> inputs)
{
    MemoryFields fields;
    int k = 0;
    for (const auto &text : inputs)
        fields.texts[k++] = text;
    return fields;
}

// Each item gets its own nonzero number, so a value that was stored in the wrong item, reset to 0
// or left alone can be told apart.
CalculatorValues sentinelValues()
{
    CalculatorValues v;
    v.TotalA = 11;
    v.InitialP = 22;
    v.InterestRate = 33;
    v.Ncompounded = 44;
    v.Tenure = 55;
    v.ErrorFlag = 0;
    return v;
}

/// The rate as the gathering leaves it: percent / 100 in extended, stored as a double.
double rateFraction(double percent)
{
    // The quotient is rounded to 80 bits first and to a double second, so a plain double division
    // could differ from it in the last bit.
    return toDouble(Extended(percent) / 100);
}

// Declared first so that it runs before anything touches the process-wide record.
TEST(CalculatorValues, ProcessValuesStartAtZero)
{
    const CalculatorValues &v = calculatorValues();
    // Two calls must return the same object, not equal copies, hence the comparison of addresses.
    EXPECT_EQ(&v, &calculatorValues());
    EXPECT_EQ(v.TotalA, 0);
    EXPECT_EQ(v.InitialP, 0);
    EXPECT_EQ(v.InterestRate, 0);
    EXPECT_EQ(v.Ncompounded, 0);
    EXPECT_EQ(v.Tenure, 0);
    EXPECT_EQ(v.ErrorFlag, 0);
}

TEST(Gathering, AllEmptyFieldsGiveFourMessagesInItemOrderAndChangeNothingElse)
{
    MemoryFields fields;
    CalculatorValues values = sentinelValues();
    values.ErrorFlag = 0;
    BringInData(1, values, fields, RegionalSettings {});
    EXPECT_EQ(shown(fields), shown({ message2, message3, message4, message5 }));
    EXPECT_EQ(values.ErrorFlag, 1);
    EXPECT_EQ(values.TotalA, 11);
    EXPECT_EQ(values.InitialP, 22);
    EXPECT_EQ(values.InterestRate, rateFraction(33)); // divided by 100 whatever happened
    EXPECT_EQ(values.Ncompounded, 44);
    EXPECT_EQ(values.Tenure, 55);
    // Gathering must not write into the fields, not even for items that failed.
    for (const auto &text : fields.texts)
        EXPECT_EQ(show(text), "");
}

// One target item and the messages expected when all five fields are empty.
struct ItemCase {
    int itemNo;
    std::vector<std::u16string> expectedMessages;
};

class AllEmpty : public ::testing::TestWithParam<ItemCase> { };

TEST_P(AllEmpty, ReportsEveryItemButTheTarget)
{
    MemoryFields fields;
    CalculatorValues values = sentinelValues();
    BringInData(GetParam().itemNo, values, fields, RegionalSettings {});
    std::vector<std::string> expected;
    for (const auto &m : GetParam().expectedMessages)
        expected.push_back(show(m));
    EXPECT_EQ(shown(fields), expected);
    EXPECT_EQ(values.ErrorFlag, 1);
}

// Each row leaves out the target's own message: target 3 expects messages 1, 2, 4 and 5, in that
// order.
INSTANTIATE_TEST_SUITE_P(Targets, AllEmpty,
    ::testing::Values(ItemCase { 1, { message2, message3, message4, message5 } },
        ItemCase { 2, { message1, message3, message4, message5 } },
        ItemCase { 3, { message1, message2, message4, message5 } },
        ItemCase { 5, { message1, message2, message3, message4 } }));

TEST(Gathering, TheTargetFieldIsNotRead)
{
    // "rubbish" would give message1 if item 1 were read, so an empty message list shows that it
    // was skipped.
    MemoryFields fields = fieldsWith({ u"rubbish", u"5000.0", u"3.50", u"12", u"4.5" });
    CalculatorValues values = sentinelValues();
    BringInData(1, values, fields, RegionalSettings {});
    // The streamed text is evaluated only when the check fails, and then the list has an element,
    // so front() is never called on an empty vector.
    EXPECT_TRUE(fields.messages.empty()) << shown(fields).front();
    EXPECT_EQ(values.ErrorFlag, 0);
    EXPECT_EQ(values.TotalA, 11);
    EXPECT_EQ(values.InitialP, 5000);
    EXPECT_EQ(values.Ncompounded, 12);
    EXPECT_EQ(values.Tenure, 4.5);
}

TEST(Gathering, RateInPercentBecomesAFraction)
{
    MemoryFields fields = fieldsWith({ u"", u"5000.0", u"3.50", u"12", u"4.5" });
    CalculatorValues values;
    BringInData(1, values, fields, RegionalSettings {});
    EXPECT_EQ(values.ErrorFlag, 0);
    // 350 / 100 is 3.5, which binary holds exactly, so storing it as a double loses nothing.
    // Rounding comes in only with the division by 100.
    const Extended percent = toDouble(350.0_x / 100.0_x); // "3.50" stored
    EXPECT_EQ(values.InterestRate, toDouble(percent / 100));
    EXPECT_EQ(values.InterestRate, 0.035);
}

TEST(Gathering, ErrorFlagIsClearedBySuccessfulGathering)
{
    MemoryFields fields = fieldsWith({ u"", u"1", u"2", u"3", u"4" });
    CalculatorValues values;
    // The flag starts out set, so the 0 afterwards can only come from the gathering.
    values.ErrorFlag = 1;
    BringInData(1, values, fields, RegionalSettings {});
    EXPECT_EQ(values.ErrorFlag, 0);
}

TEST(Gathering, ValueBeyondTheDoubleRangeIsReportedAndKept)
{
    // 1e400 fits the 80-bit format, which reaches about 1.19e4932, but not a double, which ends
    // near 1.8e308.
    MemoryFields fields = fieldsWith({ u"", u"1e400", u"3.50", u"12", u"4.5" });
    CalculatorValues values = sentinelValues();
    BringInData(1, values, fields, RegionalSettings {});
    EXPECT_EQ(shown(fields), shown({ message2 }));
    EXPECT_EQ(values.ErrorFlag, 1);
    EXPECT_EQ(values.InitialP, 22);
    EXPECT_EQ(values.InterestRate, 0.035); // the others were converted
    EXPECT_EQ(values.Ncompounded, 12);
    EXPECT_EQ(values.Tenure, 4.5);
}

struct StoreCase {
    std::u16string text;
    bool fails;
    // Rows that fail carry a 0 here, which the test does not look at.
    double stored; ///< when it does not fail
};

// GoogleTest finds this by argument-dependent lookup and names a failing row by its text; without
// it the struct would be printed as raw bytes.
void PrintTo(const StoreCase &c, std::ostream *os) { *os << "'" << show(c.text) << "'"; }

class StoreIntoDouble : public ::testing::TestWithParam<StoreCase> { };

TEST_P(StoreIntoDouble, OverflowsOnlyBeyondTheLargestDouble)
{
    const StoreCase &c = GetParam();
    // The text under test goes into item 2. Item 1 is the target and the rest are valid zeros, so
    // a message can only be about item 2.
    MemoryFields fields = fieldsWith({ u"", c.text, u"0", u"0", u"0" });
    CalculatorValues values = sentinelValues();
    BringInData(1, values, fields, RegionalSettings {});
    if (c.fails) {
        EXPECT_EQ(shown(fields), shown({ message2 }));
        EXPECT_EQ(values.ErrorFlag, 1);
        EXPECT_EQ(values.InitialP, 22);
    } else {
        EXPECT_TRUE(fields.messages.empty());
        EXPECT_EQ(values.ErrorFlag, 0);
        EXPECT_EQ(values.InitialP, c.stored);
        // -0.0 and 0.0 compare equal, so the sign of a zero needs its own check.
        EXPECT_EQ(std::signbit(values.InitialP), std::signbit(c.stored));
    }
}

// The limit is the midpoint between the largest double and 2^1024, about 1.79769313486231581e308.
// 1.7976931348623158e308 lies below it and rounds down to the largest double;
// 1.7976931348623159e308 lies above it and fails. Underflow is not a failure: 1e-400 is stored as
// 0 and -1e-400 as -0. "1,5" fails because the default settings use the full stop.
INSTANTIATE_TEST_SUITE_P(Limits, StoreIntoDouble,
    ::testing::Values(StoreCase { u"1e400", true, 0 }, StoreCase { u"-1e400", true, 0 },
        StoreCase { u"1e4932", true, 0 }, StoreCase { u"1e309", true, 0 },
        StoreCase { u"1.7976931348623159e308", true, 0 },
        StoreCase { u"1.7976931348623158e308", false, 1.7976931348623157e308 },
        StoreCase { u"-1.7976931348623158e308", false, -1.7976931348623157e308 },
        StoreCase { u"1e308", false, 1e308 }, StoreCase { u"1e-400", false, 0.0 },
        StoreCase { u"-1e-400", false, -0.0 }, StoreCase { u"1e-310", false, 1e-310 },
        StoreCase { u"-0", false, -0.0 }, StoreCase { u"  +7.25  ", false, 7.25 },
        StoreCase { u"x", true, 0 }, StoreCase { u"1,5", true, 0 }));

TEST(Gathering, ConvertedItemsAreUpdatedAfterAFailedGathering)
{
    // The bad text sits between good ones, which shows that a failure neither stops the later
    // items nor undoes the earlier ones.
    MemoryFields fields = fieldsWith({ u"9", u"100", u"5", u"twelve", u"2" });
    CalculatorValues values = sentinelValues();
    BringInData(1, values, fields, RegionalSettings {});
    EXPECT_EQ(shown(fields), shown({ message4 }));
    EXPECT_EQ(values.ErrorFlag, 1);
    EXPECT_EQ(values.TotalA, 11); // target, not read
    EXPECT_EQ(values.InitialP, 100);
    EXPECT_EQ(values.InterestRate, rateFraction(5));
    EXPECT_EQ(values.Ncompounded, 44);
    EXPECT_EQ(values.Tenure, 2);
}

TEST(Gathering, EveryGatheringDividesTheRateEvenWhenItDoesNotReadIt)
{
    // With the rate as target its text is skipped, yet the stored 33 still becomes 0.33. A caller
    // that gathers again without setting the rate would have it divided again.
    MemoryFields fields = fieldsWith({ u"1", u"2", u"rubbish", u"4", u"5" });
    CalculatorValues values = sentinelValues();
    BringInData(3, values, fields, RegionalSettings {});
    EXPECT_TRUE(fields.messages.empty());
    EXPECT_EQ(values.InterestRate, rateFraction(33));
    EXPECT_EQ(values.TotalA, 1);
    EXPECT_EQ(values.InitialP, 2);
    EXPECT_EQ(values.Ncompounded, 4);
    EXPECT_EQ(values.Tenure, 5);
}

TEST(Gathering, ReadsWithTheSettingsSeparator)
{
    // Under the comma "4.5" is the only text that fails; "12" has no separator and reads under
    // either setting.
    MemoryFields fields = fieldsWith({ u"", u"5000,0", u"3,50", u"12", u"4.5" });
    CalculatorValues values = sentinelValues();
    BringInData(1, values, fields, withSeparator(u','));
    EXPECT_EQ(shown(fields), shown({ message5 }));
    EXPECT_EQ(values.InitialP, 5000);
    EXPECT_EQ(values.InterestRate, 0.035);
    EXPECT_EQ(values.Tenure, 55);

    // The example's full stops fail under the comma.
    MemoryFields example = fieldsWith({ u"5851.562", u"5000.0", u"3.50", u"12", u"4.5" });
    // Item 1 also holds a full stop but is the target, so message1 is not expected.
    BringInData(1, values, example, withSeparator(u','));
    EXPECT_EQ(shown(example), shown({ message2, message3, message5 }));
}

TEST(Gathering, AcceptsZeroNegativeAndFractionalValues)
{
    // The gathering converts numbers without judging them: a negative total, a zero principal and
    // a quarter compounding per year all pass without a message.
    MemoryFields fields = fieldsWith({ u"-1", u"0", u"-3.5", u"0.25", u"-4.5" });
    CalculatorValues values = sentinelValues();
    BringInData(3, values, fields, RegionalSettings {});
    EXPECT_TRUE(fields.messages.empty());
    EXPECT_EQ(values.TotalA, -1);
    EXPECT_EQ(values.InitialP, 0);
    EXPECT_EQ(values.Ncompounded, 0.25);
    EXPECT_EQ(values.Tenure, -4.5);
}

// A message dialog runs an event loop, and whatever runs in it may leave the x87 unit rounding
// another way. The items stored after the dialog, and the rate's division, still round to nearest.
// (Without an x87 unit there is no such state to leave.)
#if defined(__i386__) || defined(__x86_64__)
constexpr std::uint16_t controlWordAfterTheDialog = 0x0F7F; // round towards zero
#else
// Here the dialog changes nothing, so the word expected after the call is the ordinary one.
constexpr std::uint16_t controlWordAfterTheDialog = extendedControlWord;
#endif

// Passes every call on to the wrapped MemoryFields, so messages and texts can be checked as usual,
// and changes the rounding only once a message has been recorded.
class FieldsWhoseDialogRoundsTowardsZero final : public CalculatorFields {
public:
    std::u16string text(int editNumber) const override { return fields.text(editNumber); }
    void setText(int editNumber, const std::u16string &text) override
    {
        fields.setText(editNumber, text);
    }
    void showMessage(const std::u16string &text) override
    {
        fields.showMessage(text);
#if defined(__i386__) || defined(__x86_64__)
        // The control word stays loaded after this function returns, so it is in force when
        // BringInData goes on to the next item. The memory clobber stops the compiler from moving
        // memory accesses across the change.
        asm volatile("fldcw %0" : : "m"(controlWordAfterTheDialog) : "memory");
#endif
    }

    MemoryFields fields;
};

TEST(Gathering, ValuesAfterAMessageRoundToNearestWhateverTheDialogLeft)
{
    FieldsWhoseDialogRoundsTowardsZero fields;
    // "bad" in item 2 brings up the dialog before items 3 to 5 are stored. Their values have no
    // exact binary form: the double nearest to 0.1 lies just above it, so rounding towards zero
    // would store the double below.
    fields.fields = fieldsWith({ u"", u"bad", u"0.1", u"0.7", u"0.1" });
    CalculatorValues values = sentinelValues();
    BringInData(1, values, fields, RegionalSettings {});
    // The word has to be read before the normal environment is loaded again, which overwrites it.
    // Loading it comes before the checks because rateFraction itself needs rounding to nearest.
    const std::uint16_t left = currentControlWord();
    loadArithmeticEnvironment();
    EXPECT_EQ(left, controlWordAfterTheDialog); // the caller's environment is the caller's
    EXPECT_EQ(shown(fields.fields), shown({ message2 }));
    EXPECT_EQ(values.InterestRate, rateFraction(0.1));
    EXPECT_EQ(values.Ncompounded, 0.7);
    EXPECT_EQ(values.Tenure, 0.1);
}

} // namespace
