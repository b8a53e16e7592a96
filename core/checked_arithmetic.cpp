#include "checked_arithmetic.h"

#include "exceptions.h"
#include "log_exp.h"

#include <cmath>

// The operands are finite, so an infinite result can only be an overflow.

namespace {

Extended checkedResult(Extended result)
{
    if (isinf(result))
        throw EOverflow();
    return result;
}

} // namespace

Extended divide(Extended a, Extended b)
{
    if (b == 0) {
        if (a == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return checkedResult(a / b);
}

Extended multiply(Extended a, Extended b) { return checkedResult(a * b); }

Extended add(Extended a, Extended b) { return checkedResult(a + b); }

Extended subtract(Extended a, Extended b) { return checkedResult(a - b); }

Extended naturalLog(Extended x)
{
    if (x == 0)
        throw EZeroDivide();
    if (x < 0)
        throw EInvalidOp();
    return Extended::fromFormat(correctlyRoundedLog(x.format()));
}

Extended exponential(Extended x)
{
    // Results below the normal range are the rounded subnormals, down to +0 below about -11400.
    return checkedResult(Extended::fromFormat(correctlyRoundedExp(x.format())));
}

double storedAsDouble(Extended x)
{
    const double stored = toDouble(x);
    if (std::isinf(stored)) // the magnitude rounded beyond the largest double
        throw EOverflow();
    return stored;
}
