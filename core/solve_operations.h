#pragma once

#include "calculator_fields.h"
#include "calculator_values.h"
#include "regional_settings.h"

// The four solves of A = P(1 + r/n)^(nt) and the worked example. Each solve gathers the other
// four items, stops quietly when a field failed, computes its target in extended precision,
// stores it as a double, writes it as fixed three-decimal text and copies that text into the
// target's input field. An arithmetic fault throws an EMathError before any field is written.

/// Total in bank (Edit6, copied to Edit1), compound interest (Edit10), simple interest (Edit11).
void calculateTotal(CalculatorValues &values, CalculatorFields &fields,
    const RegionalSettings &settings);
/// Years (Edit7, copied to Edit5).
void calculateYears(CalculatorValues &values, CalculatorFields &fields,
    const RegionalSettings &settings);
/// Original principal (Edit8, copied to Edit2).
void calculatePrincipal(CalculatorValues &values, CalculatorFields &fields,
    const RegionalSettings &settings);
/// Interest % (Edit9, copied to Edit3).
void calculateInterestPercent(CalculatorValues &values, CalculatorFields &fields,
    const RegionalSettings &settings);
/// The example texts into Edit1 to Edit5, Edit6 to Edit11 emptied; no value changes.
void loadTestDefaults(CalculatorFields &fields);
