#include "solve_operations.h"

#include "checked_arithmetic.h"
#include "fpu_control.h"
#include "gathering.h"
#include "number_text.h"

// Every step below is one rounded extended operation, written in the order that decides the
// last bit of the result and which fault is met first. A power b^x is always exp(x · ln b).
// All steps that can fail come before the first field is written, and a store that overflows
// leaves its destination unchanged.

namespace {

enum Edit { Edit1 = 1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11 };

// ln(r/n + 1), shared by three solves: r / n first, then 1 is added.
Extended logOfGrowthPerPeriod(const CalculatorValues &v)
{
    const Extended q = divide(v.InterestRate, v.Ncompounded);
    return naturalLog(add(q, 1));
}

// Every solve begins alike: gather all items but its target, and stop quietly when a field failed.
bool gatheredAllBut(int target, CalculatorValues &values, CalculatorFields &fields,
    const RegionalSettings &settings)
{
    BringInData(target, values, fields, settings);
    return values.ErrorFlag == 0;
}

} // namespace

void calculateTotal(CalculatorValues &values, CalculatorFields &fields,
    const RegionalSettings &settings)
{
    if (!gatheredAllBut(1, values, fields, settings))
        return;
    ExtendedPrecisionScope extendedPrecision;

    const Extended L = logOfGrowthPerPeriod(values);
    const Extended x = multiply(multiply(L, values.Ncompounded), values.Tenure);
    const Extended growth = exponential(x);
    values.TotalA = storedAsDouble(multiply(growth, values.InitialP));

    // Nothing below can fail: products and differences of doubles stay far inside the extended
    // range. The simple interest does not depend on n.
    fields.setText(Edit6, fixedText(values.TotalA, settings));
    const Extended compoundInterest = subtract(values.TotalA, values.InitialP);
    fields.setText(Edit10, fixedText(compoundInterest, settings));
    const Extended simpleInterest
        = multiply(multiply(values.InitialP, values.InterestRate), values.Tenure);
    fields.setText(Edit11, fixedText(simpleInterest, settings));
    fields.setText(Edit1, fields.text(Edit6));
}

void calculateYears(CalculatorValues &values, CalculatorFields &fields,
    const RegionalSettings &settings)
{
    if (!gatheredAllBut(5, values, fields, settings))
        return;
    ExtendedPrecisionScope extendedPrecision;

    const Extended logTotal = naturalLog(values.TotalA);
    const Extended logPrincipal = naturalLog(values.InitialP);
    const Extended D = subtract(logTotal, logPrincipal);
    const Extended L = multiply(logOfGrowthPerPeriod(values), values.Ncompounded);
    values.Tenure = storedAsDouble(divide(D, L));

    fields.setText(Edit7, fixedText(values.Tenure, settings));
    fields.setText(Edit5, fields.text(Edit7));
}

void calculatePrincipal(CalculatorValues &values, CalculatorFields &fields,
    const RegionalSettings &settings)
{
    if (!gatheredAllBut(2, values, fields, settings))
        return;
    ExtendedPrecisionScope extendedPrecision;

    const Extended L = logOfGrowthPerPeriod(values);
    const Extended x = multiply(multiply(L, values.Tenure), values.Ncompounded); // tenure first
    const Extended growth = exponential(x);
    values.InitialP = storedAsDouble(divide(values.TotalA, growth));

    fields.setText(Edit8, fixedText(values.InitialP, settings));
    fields.setText(Edit2, fields.text(Edit8));
}

void calculateInterestPercent(CalculatorValues &values, CalculatorFields &fields,
    const RegionalSettings &settings)
{
    // The gathering divides the old rate by 100; it is replaced below before anything reads it.
    if (!gatheredAllBut(3, values, fields, settings))
        return;
    ExtendedPrecisionScope extendedPrecision;

    const Extended L = naturalLog(divide(values.TotalA, values.InitialP));
    const Extended k = divide(1, multiply(values.Ncompounded, values.Tenure));
    const Extended g = exponential(multiply(L, k));
    values.InterestRate = storedAsDouble(multiply(subtract(g, 1), values.Ncompounded));

    fields.setText(Edit9, fixedText(multiply(values.InterestRate, 100), settings));
    fields.setText(Edit3, fields.text(Edit9));
}

void loadTestDefaults(CalculatorFields &fields)
{
    // 5000 invested at 3.5 % compounded monthly for four and a half years gives 5851.562.
    static const std::u16string example[] = { u"5851.562", u"5000.0", u"3.50", u"12", u"4.5" };
    for (int edit = Edit1; edit <= Edit5; ++edit)
        fields.setText(edit, example[edit - Edit1]);
    for (int edit = Edit6; edit <= Edit11; ++edit)
        fields.setText(edit, u"");
}
