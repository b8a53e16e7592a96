/*
 * Builds the shared values on the first call, later returning the same object.
 */
#include "calculator_values.h"

CalculatorValues &calculatorValues()
{
    static CalculatorValues values;
    return values;
}
