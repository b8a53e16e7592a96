// The four solves and "Load test defaults" on MemoryFields: the worked chain, every
// failure row of every solve in the order it meets them, with class and message, and what a failed
// solve leaves behind.

#include "calculator_values.h"
#include "fpu_control.h"
#include "memory_fields.h"
#include "solve_operations.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>

using namespace test_support;

namespace {

using Solve = void (*)(CalculatorValues &, CalculatorFields &, const RegionalSettings &);

// Under these settings the decimal separator is a point, as the expected texts show.
const RegionalSettings defaults;

/// What a solve did: "completed", or the class and message of its failure.
std::string run(Solve solve, CalculatorValues &values, MemoryFields &fields,
    const RegionalSettings &settings = defaults)
{
    // "completed" means that nothing was thrown, no more than that: a solve whose inputs cannot be
    // read also returns it, so tests of that case look at ErrorFlag and the messages too. The
    // handler for Exception comes last, because a base class handler placed first would take the
    // specific failures. Its "unexpected" text equals none of the three failure strings below, so
    // a wrong class shows up in the comparison.
    try {
        solve(values, fields, settings);
        return "completed";
    } catch (const EInvalidOp &f) {
        return "EInvalidOp: " + show(f.message());
    } catch (const EZeroDivide &f) {
        return "EZeroDivide: " + show(f.message());
    } catch (const EOverflow &f) {
        return "EOverflow: " + show(f.message());
    } catch (const Exception &f) {
        return std::string("unexpected ") + f.className() + ": " + show(f.message());
    }
}

// These three strings are the class prefix that run adds, followed by the whole message, so a row
// that compares with one of them checks both at once.
const std::string invalidOp = "EInvalidOp: Invalid floating point operation";
const std::string zeroDivide = "EZeroDivide: Floating point division by zero";
const std::string overflow = "EOverflow: Floating point overflow";

// Index i holds the text of field i + 1, so texts[5] is Edit6. Plain strings let a failed
// comparison print readable text.
std::array<std::string, 11> textsOf(const MemoryFields &fields)
{
    std::array<std::string, 11> out;
    for (int i = 0; i < 11; ++i)
        out[i] = show(fields.texts[i]);
    return out;
}

// Exact results below were computed once outside the program, not by it, in two ways that agree
// on every value: each step of a solve redone with Python's fractions and decimal modules, ln and
// exp to 120 digits, every step rounded to nearest at 64 significand bits (80-bit extended) and
// every store to 53 bits (a double); and the same steps in a throw-away C program on long double
// with the C library's logl and expl. The texts are those values rounded half away from zero at
// three decimals.

// --- Load test defaults and the worked chain -----------------------------------------------------

TEST(LoadTestDefaults, WritesTheExampleAndEmptiesTheResults)
{
    // Every field starts with a marker, so a field that the call leaves alone would still read
    // "old" and fail the comparison, in the results as well as in the inputs.
    MemoryFields fields;
    for (auto &text : fields.texts)
        text = u"old";
    loadTestDefaults(fields);
    const std::array<std::string, 11> expected { "5851.562", "5000.0", "3.50", "12", "4.5", "",
        "", "", "", "", "" };
    EXPECT_EQ(textsOf(fields), expected);
    EXPECT_TRUE(fields.messages.empty());
}

TEST(WorkedExample, ChainOfTheFourSolves)
{
    // The same fields and values go through all four solves, so each one reads the three-decimal
    // texts that the solves before it wrote. That is why the stored results drift slightly from
    // the round example numbers while the texts still show them.
    MemoryFields fields;
    CalculatorValues values;
    loadTestDefaults(fields);

    // A fatal check, since the rest of the chain reads what this solve writes.
    ASSERT_EQ(run(calculateTotal, values, fields), "completed");
    EXPECT_EQ(show(fields.texts[5]), "5851.562");  // Edit6
    EXPECT_EQ(show(fields.texts[0]), "5851.562");  // Edit1
    // The total less the principal, 5851.562 - 5000.
    EXPECT_EQ(show(fields.texts[9]), "851.562");   // Edit10
    // Simple interest for comparison: 5000 * 0.035 * 4.5 = 787.5.
    EXPECT_EQ(show(fields.texts[10]), "787.500");  // Edit11
    EXPECT_EQ(show(fields.texts[6]), "");          // Edit7 untouched
    // The stored value keeps its full double precision; rounding to three decimals happens in the
    // text alone.
    EXPECT_EQ(values.TotalA, 0x1.6db8fed33355ap+12); // 5851.5622131352665...
    EXPECT_EQ(values.InitialP, 5000);
    EXPECT_EQ(values.InterestRate, 0.035);
    EXPECT_EQ(values.Ncompounded, 12);
    EXPECT_EQ(values.Tenure, 4.5);
    EXPECT_TRUE(fields.messages.empty());

    ASSERT_EQ(run(calculateYears, values, fields), "completed");
    EXPECT_EQ(show(fields.texts[6]), "4.500"); // Edit7
    EXPECT_EQ(show(fields.texts[4]), "4.500"); // Edit5
    EXPECT_EQ(values.TotalA, 5851.562);        // read back from the copied text
    // Slightly under 4.5, because the total now read is 5851.562 and no longer 5851.56221.
    EXPECT_EQ(values.Tenure, 0x1.1ffffba0f43fep+2); // 4.4999989578072909...

    ASSERT_EQ(run(calculatePrincipal, values, fields), "completed");
    EXPECT_EQ(show(fields.texts[7]), "5000.000"); // Edit8
    EXPECT_EQ(show(fields.texts[1]), "5000.000"); // Edit2
    // The tenure was read again from the text "4.500", which replaced the 4.49999896 stored by the
    // years solve.
    EXPECT_EQ(values.Tenure, 4.5);
    EXPECT_EQ(values.InitialP, 0x1.387fff4109007p+12); // 4999.9998178817395...

    ASSERT_EQ(run(calculateInterestPercent, values, fields), "completed");
    EXPECT_EQ(show(fields.texts[8]), "3.500"); // Edit9
    EXPECT_EQ(show(fields.texts[2]), "3.500"); // Edit3
    // The value is a fraction while the text is a percentage: 0.03499999 is shown as 3.500.
    EXPECT_EQ(values.InterestRate, 0x1.1eb84d8fd3143p-5); // 0.0349999918822470...
    EXPECT_TRUE(fields.messages.empty());

    // The number of times per year still reads "12" as typed, since no solve writes to that field;
    // the other inputs now have three decimals.
    const std::array<std::string, 11> expected { "5851.562", "5000.000", "3.500", "12", "4.500",
        "5851.562", "4.500", "5000.000", "3.500", "851.562", "787.500" };
    EXPECT_EQ(textsOf(fields), expected);
}

TEST(WorkedExample, CommaSettingsWriteCommas)
{
    MemoryFields fields;
    // The inputs use commas as well, because the settings govern reading and writing alike.
    fields.texts = { u"", u"5000", u"3,5", u"12", u"4,5", u"", u"", u"", u"", u"", u"" };
    CalculatorValues values;
    ASSERT_EQ(run(calculateTotal, values, fields, withSeparator(u',')), "completed");
    EXPECT_EQ(show(fields.texts[5]), "5851,562");
    EXPECT_EQ(show(fields.texts[0]), "5851,562");
    EXPECT_EQ(show(fields.texts[9]), "851,562");
    EXPECT_EQ(show(fields.texts[10]), "787,500");
}

TEST(WorkedExample, ExampleFailsUnderACommaWithMessagesAndNoChange)
{
    MemoryFields fields;
    loadTestDefaults(fields);
    CalculatorValues values;
    // The solve throws nothing when inputs cannot be read, so run still reports "completed"; the
    // message count and the flag tell this from a success.
    ASSERT_EQ(run(calculateTotal, values, fields, withSeparator(u',')), "completed");
    // Under a comma the point in "5000.0", "3.50" and "4.5" cannot be read. Edit1 holds a point
    // too but adds no fourth message, because the total solve does not read its own target.
    EXPECT_EQ(fields.messages.size(), 3u); // (2), (3), (5); (4) "12" reads
    EXPECT_EQ(values.ErrorFlag, 1);
    EXPECT_EQ(show(fields.texts[5]), "");
    EXPECT_EQ(values.TotalA, 0);
}

TEST(WorkedExample, TotalWithEqualTotalAndPrincipalGivesZeroYears)
{
    MemoryFields fields;
    // Equal amounts make the difference of the logarithms exactly zero, and zero over a nonzero
    // divisor is a valid result. With a rate of zero the divisor vanishes too, and the years table
    // below expects an invalid operation.
    fields.texts = { u"5000", u"5000", u"3.5", u"12", u"", u"", u"", u"", u"", u"", u"" };
    CalculatorValues values;
    ASSERT_EQ(run(calculateYears, values, fields), "completed");
    EXPECT_EQ(show(fields.texts[6]), "0.000");
    EXPECT_EQ(show(fields.texts[4]), "0.000");
    EXPECT_EQ(values.Tenure, 0);
}

// --- one solve from typed inputs: its texts and its stored result --------------------------------

enum Target { total, years, principal, interest };

// One successful solve. A field missing from the texts map is not checked, so a row lists the
// fields it cares about.
struct PinnedCase {
    std::string name;
    Target target;
    std::array<std::u16string, 5> inputs; ///< Edit1 to Edit5; the target's field is not read
    double stored;                        ///< the target's calculator value, exactly
    std::map<int, std::string> texts;     ///< field number to its text afterwards
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name; without it a
// failure would dump the raw bytes of the struct.
void PrintTo(const PinnedCase &c, std::ostream *os) { *os << c.name; }

// Declared ahead because the test body below uses both helpers, whose definitions follow the
// failure cases.
Solve solveOf(Target t);
// The result is a pointer to a member, which lets one test body read whichever value the case is
// about.
double CalculatorValues::*targetValue(Target t);

class PinnedResult : public ::testing::TestWithParam<PinnedCase> { };

TEST_P(PinnedResult, StoresTheExactValueAndWritesItsTexts)
{
    const PinnedCase &c = GetParam();
    MemoryFields fields;
    for (int i = 0; i < 5; ++i)
        fields.texts[i] = c.inputs[i];
    CalculatorValues values;
    ASSERT_EQ(run(solveOf(c.target), values, fields), "completed");
    // An exact comparison on purpose: some rows differ from a wrong order of steps by a single
    // unit in the last place, which a tolerance would hide.
    EXPECT_EQ(values.*targetValue(c.target), c.stored);
    // The map counts fields from 1 and the array from 0, so key 6 looks at texts[5].
    for (const auto &[field, text] : c.texts)
        EXPECT_EQ(show(fields.texts[field - 1]), text) << "Edit" << field;
    EXPECT_TRUE(fields.messages.empty());
}

// The expected side figures follow from the inputs. Field 10 is the total less the principal, so
// the negative rate gives 904.648 - 1000 = -95.352. Field 11 is simple interest, as in 250000 *
// 0.0683 * 21.5 = 367112.5. The last argument turns each case name into the test name, so names in
// this table must be unique and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Solves, PinnedResult,
    ::testing::Values(
        // A negative rate with r/n above -1 gives a total below the principal.
        PinnedCase { "total_negative_rate", total, { u"", u"1000", u"-5", u"12", u"2" },
            0x1.c452feecf0d55p+9, // 904.64840471038280...
            { { 6, "904.648" }, { 10, "-95.352" }, { 11, "-100.000" }, { 1, "904.648" } } },
        // Once every two years: 20 % each time, 1000 · 1.2^2 = 1440 exactly.
        PinnedCase { "total_fractional_times", total, { u"", u"1000", u"10", u"0.5", u"4" },
            0x1.68p+10, { { 6, "1440.000" }, { 10, "440.000" }, { 11, "400.000" } } },
        PinnedCase { "total_daily", total, { u"", u"10000", u"5", u"365", u"10" },
            0x1.019a97b165b95p+14, // 16486.648137654719...
            { { 6, "16486.648" }, { 10, "6486.648" }, { 11, "5000.000" } } },
        PinnedCase { "years_to_double", years, { u"2000", u"1000", u"6", u"4", u"" },
            0x1.7471b76c03355p+3, // 11.638881407701470...
            { { 7, "11.639" }, { 5, "11.639" } } },
        PinnedCase { "principal_daily", principal, { u"20000", u"", u"4.25", u"365", u"15" },
            0x1.4a651b8ab59cdp+13, // 10572.638448160980...
            { { 8, "10572.638" }, { 2, "10572.638" } } },
        PinnedCase { "interest_to_double", interest, { u"2000", u"1000", u"", u"1", u"10" },
            0x1.25fbee2506642p-4, // 0.071773462536293159...
            { { 9, "7.177" }, { 3, "7.177" } } },
        // Rows whose last bit the order of the steps decides: the result stored would be one unit
        // in the last place apart had the total multiplied by t before n, the principal by n
        // before t, the years taken ln(A / P), or the interest divided L by n·t.
        PinnedCase { "total_order_of_products", total, { u"", u"250000", u"6.83", u"12", u"21.5" },
            0x1.07f1a8303e122p+20, // 1081114.5117779453...; (L·t)·n gives ...121p+20
            { { 6, "1081114.512" }, { 10, "831114.512" }, { 11, "367112.500" } } },
        PinnedCase { "years_difference_of_logarithms", years,
            { u"282299.82", u"514.89", u"3.17", u"4", u"" },
            0x1.8f7a6b01eaa13p+7, // 199.73909765233165...; ln(A / P) gives ...12p+7
            { { 7, "199.739" } } },
        PinnedCase { "principal_tenure_first", principal,
            { u"151409.03", u"", u"3.45", u"52", u"25.04" },
            0x1.f2c1772ec5b02p+15, // 63840.732778718710...; (L·n)·t gives ...03p+15
            { { 8, "63840.733" } } },
        PinnedCase { "interest_reciprocal_first", interest,
            { u"276533.13", u"802.88", u"", u"52", u"8.41" },
            0x1.660a0a8cf90cep-1, // 0.69929535837993639...; L / (n·t) gives ...cdp-1
            { { 9, "69.930" } } }),
    [](const ::testing::TestParamInfo<PinnedCase> &info) { return info.param.name; });

// --- a gathering failure stops the solve quietly -------------------------------------------------

TEST(Solves, StopQuietlyWhenTheGatheringFails)
{
    const Solve solves[] = { calculateTotal, calculateYears, calculatePrincipal,
        calculateInterestPercent };
    for (Solve solve : solves) {
        MemoryFields fields;
        // No input can be read, and the result fields hold distinct texts so that any write to
        // them would show.
        fields.texts = { u"x", u"x", u"x", u"x", u"x", u"r6", u"r7", u"r8", u"r9", u"r10",
            u"r11" };
        CalculatorValues values;
        values.TotalA = 1;
        values.InitialP = 2;
        values.InterestRate = 3;
        values.Ncompounded = 4;
        values.Tenure = 5;
        const auto before = textsOf(fields);
        EXPECT_EQ(run(solve, values, fields), "completed");
        // Four messages for five unreadable inputs: each solve skips the field of its own target.
        EXPECT_EQ(fields.messages.size(), 4u);
        EXPECT_EQ(values.ErrorFlag, 1);
        EXPECT_EQ(textsOf(fields), before);
        EXPECT_EQ(values.TotalA, 1);
        EXPECT_EQ(values.InitialP, 2);
        EXPECT_EQ(values.Ncompounded, 4);
        EXPECT_EQ(values.Tenure, 5);
    }
}

// --- the failure rows ------------------------------------------------------------------------------

struct FailureCase {
    // Shown through PrintTo and not used as a test name, which is why it may hold characters such
    // as those in "tiny_q_2^-64".
    std::string name;
    Target target;
    // The "x" is a probe: a solve that read its target's field would add a message and fail the
    // check that there are none.
    std::array<std::u16string, 5> inputs; ///< Edit1 to Edit5; the target's field is "x"
    std::string failure;
};

void PrintTo(const FailureCase &c, std::ostream *os) { *os << c.name; }

Solve solveOf(Target t)
{
    switch (t) {
    case total: return calculateTotal;
    case years: return calculateYears;
    case principal: return calculatePrincipal;
    case interest: return calculateInterestPercent;
    }
    // Reached by no enumerator. With no default case in the switch, compilers can warn when a new
    // target is added without a line here.
    return nullptr;
}

double CalculatorValues::*targetValue(Target t)
{
    switch (t) {
    case total: return &CalculatorValues::TotalA;
    case years: return &CalculatorValues::Tenure;
    case principal: return &CalculatorValues::InitialP;
    case interest: return &CalculatorValues::InterestRate;
    }
    return nullptr;
}

class FailureRow : public ::testing::TestWithParam<FailureCase> { };

TEST_P(FailureRow, FailsWithItsClassAndChangesNoFieldNorTheTarget)
{
    const FailureCase &c = GetParam();
    MemoryFields fields;
    for (int i = 0; i < 5; ++i)
        fields.texts[i] = c.inputs[i];
    // Distinct texts in the result fields make a write before the failure visible, whichever field
    // it hits.
    for (int i = 5; i < 11; ++i)
        fields.texts[i] = u"result " + u16(std::to_string(i + 1));
    CalculatorValues values;
    // Five different starting values, so that a store to the target, or a mix-up between members,
    // cannot pass unnoticed.
    values.TotalA = 101;
    values.InitialP = 102;
    values.InterestRate = 103;
    values.Ncompounded = 104;
    values.Tenure = 105;
    const auto before = textsOf(fields);

    // The class is what proves the order of the steps in rows where two inputs are bad: the step
    // met first decides it.
    EXPECT_EQ(run(solveOf(c.target), values, fields), c.failure);
    EXPECT_TRUE(fields.messages.empty());
    EXPECT_EQ(values.ErrorFlag, 0);
    EXPECT_EQ(textsOf(fields), before);
    // The target keeps its value; only the interest solve's gathering has divided the old rate.
    const Extended oldRate = 103;
    // Divided in 80 bits and then rounded to a double, 103 / 100 = 1.03, so that the comparison
    // below can be exact.
    const double expectedTarget = c.target == interest ? toDouble(oldRate / 100)
        : c.target == total                            ? 101.0
        : c.target == years                            ? 105.0
                                                       : 102.0;
    EXPECT_EQ(values.*targetValue(c.target), expectedTarget);
}

// Dividing the rate by n = 0 is a division by zero, or an invalid operation when the rate is zero
// too. At -1200 % and n = 12 the quotient is -1 and the logarithm gets 0; at -2400 % it gets -1.
// The overflow rows fail at three stages: 2^20000 exceeds the 80-bit range, 2^16000 fits but not
// after multiplying by 1e200, and 2^1100 fits in 80 bits but not in a double.
INSTANTIATE_TEST_SUITE_P(CalculateTotal, FailureRow,
    ::testing::Values(
        FailureCase { "F1_n0", total, { u"x", u"100", u"5", u"0", u"1" }, zeroDivide },
        FailureCase { "F1_n0_r0", total, { u"x", u"100", u"0", u"0", u"1" }, invalidOp },
        FailureCase { "F1_before_exp", total, { u"x", u"100", u"5", u"-0", u"1e300" },
            zeroDivide },
        FailureCase { "F2_q_minus1", total, { u"x", u"100", u"-1200", u"12", u"1" }, zeroDivide },
        FailureCase { "F2_q_below_minus1", total, { u"x", u"100", u"-2400", u"12", u"1" },
            invalidOp },
        FailureCase { "exp_overflow", total, { u"x", u"100", u"100", u"1", u"20000" }, overflow },
        FailureCase { "product_overflow", total, { u"x", u"1e200", u"100", u"1", u"16000" },
            overflow },
        FailureCase { "store_overflow", total, { u"x", u"1", u"100", u"1", u"1100" }, overflow }));

// Order shows in the mixed rows: total -1 with principal 0 is invalid, so the total's logarithm
// comes first, and principal -1 with n = 0 is invalid, so the principal's comes before the rate is
// divided. A rate of 1e-18 % makes q = 1e-20, too small to change 1 in 64 bits, so its logarithm
// is 0 as for rate zero. The 2^-64 row is an exact tie, which rounds to the even 1. In
// store_overflow q is about 1 and the years come to about 1e310, beyond a double.
INSTANTIATE_TEST_SUITE_P(CalculateYears, FailureRow,
    ::testing::Values(
        FailureCase { "lnA_zero", years, { u"0", u"100", u"5", u"12", u"x" }, zeroDivide },
        FailureCase { "lnA_zero_before_F1", years, { u"0", u"100", u"5", u"0", u"x" },
            zeroDivide },
        FailureCase { "lnA_negative", years, { u"-1", u"0", u"5", u"12", u"x" }, invalidOp },
        FailureCase { "lnP_zero", years, { u"1", u"0", u"5", u"12", u"x" }, zeroDivide },
        FailureCase { "lnP_negative_zero", years, { u"1", u"-0", u"5", u"12", u"x" },
            zeroDivide },
        FailureCase { "lnP_negative", years, { u"2", u"-1", u"5", u"0", u"x" }, invalidOp },
        FailureCase { "F1_n0", years, { u"2", u"1", u"5", u"0", u"x" }, zeroDivide },
        FailureCase { "F1_n0_r0", years, { u"2", u"1", u"0", u"0", u"x" }, invalidOp },
        FailureCase { "F2_q_minus1", years, { u"2", u"1", u"-1200", u"12", u"x" }, zeroDivide },
        FailureCase { "F2_q_below_minus1", years, { u"2", u"1", u"-2400", u"12", u"x" },
            invalidOp },
        FailureCase { "rate0_total_ne_principal", years, { u"2", u"1", u"0", u"12", u"x" },
            zeroDivide },
        FailureCase { "rate0_total_eq_principal", years, { u"5", u"5", u"0", u"12", u"x" },
            invalidOp },
        FailureCase { "tiny_q_rounds_to_1", years, { u"2", u"1", u"1e-18", u"1", u"x" },
            zeroDivide },
        FailureCase { "tiny_q_2^-64", years, { u"2", u"1", u"5.42101086242752217003726400434970855712890625e-18", u"1", u"x" },
            zeroDivide },
        FailureCase { "tiny_negative_q_rounds_to_1", years, { u"2", u"1", u"-1e-18", u"1", u"x" },
            zeroDivide },
        FailureCase { "tiny_q_equal_total", years, { u"3", u"3", u"1e-18", u"1", u"x" },
            invalidOp },
        FailureCase { "store_overflow", years, { u"2", u"1", u"1e-308", u"1e-310", u"x" },
            overflow }));

// Here the power is a divisor, so underflow matters as well: 2^-20000 becomes zero in 80 bits, and
// 100 over it is a division by zero while 0 over it is invalid. With 2^-16000 the divisor
// survives, but 1e300 over it is about 1e5116 and overflows. The last row gives 2^1100, which
// fails when stored as a double.
INSTANTIATE_TEST_SUITE_P(CalculatePrincipal, FailureRow,
    ::testing::Values(
        FailureCase { "F1_n0", principal, { u"100", u"x", u"5", u"0", u"1" }, zeroDivide },
        FailureCase { "F1_n0_r0", principal, { u"100", u"x", u"0", u"0", u"1" }, invalidOp },
        FailureCase { "F2_q_minus1", principal, { u"100", u"x", u"-1200", u"12", u"1" },
            zeroDivide },
        FailureCase { "F2_q_below_minus1", principal, { u"100", u"x", u"-2400", u"12", u"1" },
            invalidOp },
        FailureCase { "exp_overflow", principal, { u"100", u"x", u"100", u"1", u"20000" },
            overflow },
        FailureCase { "exp_zero_A_nonzero", principal, { u"100", u"x", u"100", u"1", u"-20000" },
            zeroDivide },
        FailureCase { "exp_zero_A_zero", principal, { u"0", u"x", u"100", u"1", u"-20000" },
            invalidOp },
        FailureCase { "quotient_overflow", principal, { u"1e300", u"x", u"100", u"1", u"-16000" },
            overflow },
        FailureCase { "store_overflow", principal, { u"1", u"x", u"100", u"1", u"-1100" },
            overflow }));

// The ratio of total to principal and its logarithm come first: opposite signs with n = 0 are
// invalid, not a division by zero. With t = 0 and equal amounts the class is still division by
// zero, because the reciprocal is taken before the zero logarithm could make it 0 / 0. In
// product_overflow n * t is 6.3e-5, so the power is about 2^15873, and multiplying it by n = 1e300
// leaves the 80-bit range. In store_overflow 2^1111 is too large for a double.
INSTANTIATE_TEST_SUITE_P(CalculateInterest, FailureRow,
    ::testing::Values(
        FailureCase { "P0_A_nonzero", interest, { u"100", u"0", u"x", u"12", u"1" }, zeroDivide },
        FailureCase { "P0_A0", interest, { u"0", u"0", u"x", u"12", u"1" }, invalidOp },
        FailureCase { "P0_before_n0", interest, { u"100", u"0", u"x", u"0", u"0" }, zeroDivide },
        FailureCase { "A0", interest, { u"0", u"100", u"x", u"12", u"1" }, zeroDivide },
        FailureCase { "A0_before_n0", interest, { u"0", u"100", u"x", u"0", u"1" }, zeroDivide },
        FailureCase { "opposite_signs", interest, { u"100", u"-100", u"x", u"12", u"1" },
            invalidOp },
        FailureCase { "opposite_signs_2", interest, { u"-100", u"100", u"x", u"0", u"1" },
            invalidOp },
        FailureCase { "n0", interest, { u"200", u"100", u"x", u"0", u"1" }, zeroDivide },
        FailureCase { "t0", interest, { u"200", u"100", u"x", u"12", u"0" }, zeroDivide },
        FailureCase { "t0_equal_A_P", interest, { u"100", u"100", u"x", u"12", u"0" },
            zeroDivide },
        FailureCase { "exp_overflow", interest, { u"2", u"1", u"x", u"1", u"1e-5" }, overflow },
        FailureCase { "product_overflow", interest, { u"2", u"1", u"x", u"1e300", u"6.3e-305" },
            overflow },
        FailureCase { "store_overflow", interest, { u"2", u"1", u"x", u"1", u"0.0009" },
            overflow }));

// --- after a failure -----------------------------------------------------------------------------

TEST(Solves, ASolveRightAfterAFailedOneGivesTheSameResult)
{
    // Fresh run.
    MemoryFields fresh;
    // The reference run: nothing has failed on these fields and values.
    loadTestDefaults(fresh);
    CalculatorValues freshValues;
    ASSERT_EQ(run(calculateTotal, freshValues, fresh), "completed");

    // The same after a division by zero, an invalid operation and an overflow.
    MemoryFields fields;
    CalculatorValues values;
    loadTestDefaults(fields);
    // The fields are edited step by step to reach each failure class: 3.5 % over 0, then 0 over 0,
    // then 2^20000.
    fields.texts[3] = u"0";
    EXPECT_EQ(run(calculateTotal, values, fields), zeroDivide);
    fields.texts[2] = u"0";
    EXPECT_EQ(run(calculateTotal, values, fields), invalidOp);
    fields.texts[2] = u"100";
    fields.texts[3] = u"1";
    fields.texts[4] = u"20000";
    EXPECT_EQ(run(calculateTotal, values, fields), overflow);
    // With 2, 1, once a year and 0.0009 years the rate needs about 2^1111, so this failure comes
    // at the store, after the arithmetic itself has succeeded.
    fields.texts[0] = u"2";
    fields.texts[1] = u"1";
    fields.texts[4] = u"0.0009";
    EXPECT_EQ(run(calculateInterestPercent, values, fields), overflow);
    // Restores the texts and leaves the values object as the failed solves left it, which is the
    // state under test.
    loadTestDefaults(fields);
    ASSERT_EQ(run(calculateTotal, values, fields), "completed");
    EXPECT_EQ(textsOf(fields), textsOf(fresh));
    EXPECT_EQ(values.TotalA, freshValues.TotalA);

    for (Solve solve : { calculateYears, calculatePrincipal, calculateInterestPercent }) {
        ASSERT_EQ(run(solve, freshValues, fresh), "completed");
        // The failing run works on copies, so the fields and values being compared keep their
        // progress through the chain. What could still leak from it is state outside them, such as
        // the floating-point environment.
        MemoryFields broken = fields;
        // Zero times per year makes each of these three solves fail: two divide the rate by it,
        // and the interest solve takes a reciprocal.
        broken.texts[3] = u"0";
        CalculatorValues brokenValues = values;
        EXPECT_NE(run(solve, brokenValues, broken), "completed");
        ASSERT_EQ(run(solve, values, fields), "completed");
        EXPECT_EQ(textsOf(fields), textsOf(fresh));
    }
    // The texts round to three decimals, so the stored doubles are compared too, to catch
    // differences in the last bits.
    EXPECT_EQ(values.TotalA, freshValues.TotalA);
    EXPECT_EQ(values.InitialP, freshValues.InitialP);
    EXPECT_EQ(values.InterestRate, freshValues.InterestRate);
    EXPECT_EQ(values.Tenure, freshValues.Tenure);
}

TEST(Solves, TheProcessValuesServeEverySolve)
{
    MemoryFields fields;
    loadTestDefaults(fields);
    ASSERT_EQ(run(calculateTotal, calculatorValues(), fields), "completed");
    // Read through a second call, so calculatorValues() has to hand back the same object each
    // time. The result stays in it for whatever runs later in this process.
    EXPECT_EQ(calculatorValues().TotalA, 0x1.6db8fed33355ap+12);
    EXPECT_EQ(show(fields.texts[5]), "5851.562");
}

TEST(Solves, LeaveTheArithmeticEnvironmentAsTheyFoundIt)
{
    MemoryFields fields;
    loadTestDefaults(fields);
    CalculatorValues values;
    // Taken before the first solve, so both the normal return and the exception are measured
    // against the caller's own control word.
    const std::uint16_t before = currentControlWord();
    ASSERT_EQ(run(calculateTotal, values, fields), "completed");
    EXPECT_EQ(currentControlWord(), before);
    fields.texts[3] = u"0";
    EXPECT_EQ(run(calculateTotal, values, fields), zeroDivide);
    // The exception path counts separately: the control word must be put back while the failure
    // leaves the solve, not just at its normal end.
    EXPECT_EQ(currentControlWord(), before);
}

} // namespace
