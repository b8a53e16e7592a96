#pragma once

#include "calculator_fields.h"
#include "calculator_values.h"
#include "regional_settings.h"

/// Gathers the input items 1 to 5 except ItemNo, the one the coming solve computes: each field
/// that fails is reported at once with its own message and sets ErrorFlag; the value of a failed
/// item is left as it was. Finally the rate is turned from percent into a fraction. Never throws.
void BringInData(int ItemNo, CalculatorValues &values, CalculatorFields &fields,
    const RegionalSettings &settings);
