// The checked steps of extended arithmetic: which fault each step meets,
// with its class and message, and that underflow and inexact results are no faults.

#include "checked_arithmetic.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>

using namespace test_support;

namespace {

enum class Fault { none, invalidOp, zeroDivide, overflow };

// The step is stored as a callable, not as a result, so that its exception is thrown inside the
// try block of outcome() and not while the table of cases is being built.
struct StepCase {
    std::string name;
    std::function<Extended()> step;
    Fault fault;
};

// googletest finds this overload through the argument's namespace and uses it to show the
// parameter; without it a failing case would be printed as raw bytes, since std::function has no
// printed form.
void PrintTo(const StepCase &c, std::ostream *os) { *os << c.name; }

/// Runs a step and names what it did: its fault's class and message, or "no fault".
std::string outcome(const std::function<Extended()> &step)
{
    // The handlers run from specific to general: Exception is a base of the fault classes, so
    // placed first it would catch them all and hide which one was thrown.
    try {
        // The value is dropped, since only the presence and kind of a fault matter here; the tests
        // below check results.
        step();
        return "no fault";
    } catch (const EInvalidOp &f) {
        return std::string("EInvalidOp: ") + show(f.message());
    } catch (const EZeroDivide &f) {
        return std::string("EZeroDivide: ") + show(f.message());
    } catch (const EOverflow &f) {
        return std::string("EOverflow: ") + show(f.message());
    } catch (const Exception &f) {
        // No expected text starts with "other", so an unforeseen class fails the comparison and
        // its name and message appear in the report.
        return std::string("other ") + f.className() + ": " + show(f.message());
    }
}

// These texts must match those built by outcome() character for character, prefix included; a
// changed message has to be changed here too.
std::string expectedOutcome(Fault f)
{
    switch (f) {
    case Fault::none: return "no fault";
    case Fault::invalidOp: return "EInvalidOp: Invalid floating point operation";
    case Fault::zeroDivide: return "EZeroDivide: Floating point division by zero";
    case Fault::overflow: return "EOverflow: Floating point overflow";
    }
    // Reached only for a value outside the enumerators; "?" equals no text that outcome() can
    // give.
    return "?";
}

class Step : public ::testing::TestWithParam<StepCase> { };

TEST_P(Step, MeetsItsFault)
{
    EXPECT_EQ(outcome(GetParam().step), expectedOutcome(GetParam().fault));
}

/// An operand; the steps are ordinary functions, so nothing is folded at compile time.
Extended at(Extended v) { return v; }

// The largest finite value: 0x7FFE is one below the exponent field of infinities and NaNs, and all
// 64 significand bits are set, about 1.19e4932.
const Extended maxExtended = Extended::fromBits(0x7FFE, 0xFFFFFFFFFFFFFFFF);

// Several operands sit right at a limit. The logarithm of the largest finite value is about
// 11356.5234, so exp 11356.5 still fits and exp 11356.53 overflows. "max+1" is no fault because 1
// is far below half the spacing of values at that size, and the sum rounds back to max.
INSTANTIATE_TEST_SUITE_P(Faults, Step,
    ::testing::Values(
        StepCase { "1/0", [] { return divide(at(1), at(0)); }, Fault::zeroDivide },
        StepCase { "-1/0", [] { return divide(at(-1), at(0)); }, Fault::zeroDivide },
        StepCase { "1/-0", [] { return divide(at(1), at(-0.0_x)); }, Fault::zeroDivide },
        StepCase { "0/0", [] { return divide(at(0), at(0)); }, Fault::invalidOp },
        StepCase { "-0/0", [] { return divide(at(-0.0_x), at(0)); }, Fault::invalidOp },
        StepCase { "0/-0", [] { return divide(at(0), at(-0.0_x)); }, Fault::invalidOp },
        StepCase { "0/1", [] { return divide(at(0), at(1)); }, Fault::none },
        StepCase { "max/0.5", [] { return divide(at(maxExtended), at(0.5_x)); }, Fault::overflow },
        StepCase { "1e4000/1e-4000", [] { return divide(at(1e4000_x), at(1e-4000_x)); },
            Fault::overflow },
        StepCase { "1e-4000/1e4000 underflows", [] { return divide(at(1e-4000_x), at(1e4000_x)); },
            Fault::none },
        StepCase { "max*2", [] { return multiply(at(maxExtended), at(2)); }, Fault::overflow },
        StepCase { "-max*2", [] { return multiply(at(-maxExtended), at(2)); }, Fault::overflow },
        StepCase { "1e-4000*1e-4000 underflows", [] { return multiply(at(1e-4000_x), at(1e-4000_x)); },
            Fault::none },
        StepCase { "max+max", [] { return add(at(maxExtended), at(maxExtended)); },
            Fault::overflow },
        StepCase { "max+1", [] { return add(at(maxExtended), at(1)); }, Fault::none },
        StepCase { "-max-max", [] { return subtract(at(-maxExtended), at(maxExtended)); },
            Fault::overflow },
        StepCase { "ln 0", [] { return naturalLog(at(0)); }, Fault::zeroDivide },
        StepCase { "ln -0", [] { return naturalLog(at(-0.0_x)); }, Fault::zeroDivide },
        StepCase { "ln -1", [] { return naturalLog(at(-1)); }, Fault::invalidOp },
        StepCase { "ln -1e-4940", [] { return naturalLog(at(-1e-4940_x)); }, Fault::invalidOp },
        StepCase { "ln 1e-4940", [] { return naturalLog(at(1e-4940_x)); }, Fault::none },
        StepCase { "ln max", [] { return naturalLog(at(maxExtended)); }, Fault::none },
        StepCase { "exp 11356.5", [] { return exponential(at(11356.5_x)); }, Fault::none },
        StepCase { "exp 11356.53", [] { return exponential(at(11356.53_x)); }, Fault::overflow },
        StepCase { "exp 20000", [] { return exponential(at(20000)); }, Fault::overflow },
        StepCase { "exp -11399", [] { return exponential(at(-11399)); }, Fault::none },
        StepCase { "exp -20000", [] { return exponential(at(-20000)); }, Fault::none },
        StepCase { "store 1e309", [] { return Extended(storedAsDouble(at(1e309_x))); },
            Fault::overflow },
        StepCase { "store -1e309", [] { return Extended(storedAsDouble(at(-1e309_x))); },
            Fault::overflow },
        StepCase { "store DBL_MAX", [] { return Extended(storedAsDouble(at(DBL_MAX))); },
            Fault::none },
        // DBL_MAX + half an ulp is a tie, rounded to even: beyond the largest double.
        StepCase { "store DBL_MAX + 2^970",
            [] { return Extended(storedAsDouble(at(Extended(DBL_MAX) + 0x1p970_x))); },
            Fault::overflow },
        StepCase { "store DBL_MAX + 2^969",
            [] { return Extended(storedAsDouble(at(Extended(DBL_MAX) + 0x1p969_x))); },
            Fault::none },
        StepCase { "store 1e-400", [] { return Extended(storedAsDouble(at(1e-400_x))); },
            Fault::none }));

TEST(CheckedArithmetic, ResultsAreRoundedExtendedSteps)
{
    EXPECT_SAME_EXTENDED(divide(at(1), at(10)), at(1) / at(10));
    EXPECT_SAME_EXTENDED(divide(at(350), at(100)), 3.5_x);
    EXPECT_SAME_EXTENDED(multiply(at(0.1_x), at(3)), at(0.1_x) * at(3));
    EXPECT_SAME_EXTENDED(add(at(1), at(0x1p-64_x)), 1.0_x); // tie, to even
    // 2^-63 is the spacing of 80-bit values just above 1, so this sum is exact, while half of it
    // in the line before is lost.
    EXPECT_SAME_EXTENDED(add(at(1), at(0x1p-63_x)), 1.0_x + 0x1p-63_x);
    // Just below 1 the spacing is 2^-64, half of that above, so the tie here comes at 2^-65.
    EXPECT_SAME_EXTENDED(subtract(at(1), at(0x1p-65_x)), 1.0_x); // tie, to even
    EXPECT_SAME_EXTENDED(naturalLog(at(1)), 0.0_x);
    EXPECT_SAME_EXTENDED(exponential(at(0)), 1.0_x);
    // Doubles between 0.5 and 1 lie about 1.1e-16 apart, so this tolerance admits only the very
    // double nearest to the constant.
    EXPECT_NEAR(toDouble(naturalLog(at(2))), 0.69314718055994530942, 1e-16);
    // Between 2 and 4 the 80-bit spacing is 2^-62, about 2.2e-19: the bound lets the result be one
    // step off, but not two.
    EXPECT_LE(fabs(exponential(at(1)) - 2.71828182845904523536_x), 4e-19_x);
    EXPECT_LE(fabs(naturalLog(at(10)) - 2.30258509299404568402_x), 4e-19_x);
    EXPECT_LE(fabs(exponential(at(-1)) * 2.71828182845904523536_x - 1), 4e-19_x);
}

TEST(CheckedArithmetic, TinyResultsAreSubnormalOrZero)
{
    EXPECT_EQ(exponential(at(-20000)), 0.0_x);
    // The smallest subnormal is 2^-16445, and half of it is about exp(-11399.5). exp(-11400) lies
    // below that half and rounds to zero; exp(-11399) lies above it and rounds up to the smallest
    // subnormal.
    EXPECT_EQ(exponential(at(-11400)), 0.0_x);
    EXPECT_GT(exponential(at(-11399)), 0.0_x);
    EXPECT_EQ(storedAsDouble(at(1e-400_x)), 0.0);
    // The sign needs its own check, because -0.0 compares equal to 0.0.
    EXPECT_TRUE(std::signbit(storedAsDouble(at(-1e-400_x))));
    EXPECT_EQ(storedAsDouble(at(1e-310_x)), 1e-310); // a subnormal double
}

TEST(CheckedArithmetic, StoresTheNearestDouble)
{
    EXPECT_EQ(storedAsDouble(at(0.1_x)), 0.1);
    // Doubles next to DBL_MAX are 2^971 apart, so 2^969 is a quarter step and rounds away.
    EXPECT_EQ(storedAsDouble(at(Extended(DBL_MAX) + 0x1p969_x)), DBL_MAX);
    EXPECT_EQ(storedAsDouble(at(-Extended(DBL_MAX))), -DBL_MAX);
    // 1 + 2^-53 is a tie between doubles: to even.
    EXPECT_EQ(storedAsDouble(at(1.0_x + 0x1p-53_x)), 1.0);
    // The added 2^-63 is the last bit an 80-bit value near 1 can hold; it lifts the sum just past
    // the tie, so it rounds up to the next double.
    EXPECT_EQ(storedAsDouble(at(1.0_x + 0x1p-53_x + 0x1p-63_x)), 1.0 + 0x1p-52);
}

TEST(CheckedArithmetic, FaultsAreMathErrorsUnderExternal)
{
    try {
        divide(at(1), at(0));
        // Reached only when the division throws nothing.
        FAIL();
    } catch (const EMathError &f) {
        // The handler binds by reference, so the object keeps its full type and the casts can look
        // for its other bases.
        EXPECT_NE(dynamic_cast<const EExternal *>(&f), nullptr);
        EXPECT_NE(dynamic_cast<const Exception *>(&f), nullptr);
        // className() is virtual and names the class thrown, not the EMathError it was caught as.
        EXPECT_STREQ(f.className(), "EZeroDivide");
    }
}

} // namespace
