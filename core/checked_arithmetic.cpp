#include "checked_arithmetic.h"

#include "exceptions.h"

#include <cmath>

// The operands are finite, so an infinite result can only be an overflow. Each function works on
// values passed at run time, so the compiler cannot fold a fault away.

namespace {

Extended checkedResult(Extended result)
{
    if (std::isinf(result))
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
    return std::log(x);
}

Extended exponential(Extended x) { return checkedResult(std::exp(x)); }

double storedAsDouble(Extended x)
{
    const auto stored = static_cast<double>(x);
    if (std::isinf(stored))
        throw EOverflow();
    return stored;
}
