#include "checked_arithmetic.h"

#include "exceptions.h"

#include <cfloat>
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

#ifdef _WIN32
/// e^x for an x whose result lies below the smallest normal extended value. mingw-w64's expl
/// flushes such results to zero, where the x87 (and glibc's expl) give the subnormal, so that
/// Calculate Principal's division by the growth would fail as a division by zero rather than an
/// overflow. The result is e^(x + 128 ln 2), a normal value, scaled by 2^-128: ln 2 is split
/// into a high part of 57 bits (x + 128 times it is exact) and the rest, applied as a factor.
Extended subnormalExponential(Extended x)
{
    constexpr Extended ln2High = 0x162e42fefa39ef3p-57L;
    constexpr Extended ln2Low = 2.3737864267413110220e-18L;
    const Extended scaled = std::exp(x + 128 * ln2High) * (1 + 128 * ln2Low);
    return scaled * 0x1p-128L; // one rounding, to the subnormal
}
#endif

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

Extended exponential(Extended x)
{
    const Extended result = std::exp(x);
#ifdef _WIN32
    // Below about -11400 even the subnormal is zero.
    if (result < LDBL_MIN && x > -11400)
        return subnormalExponential(x);
#endif
    return checkedResult(result);
}

double storedAsDouble(Extended x)
{
    const auto stored = static_cast<double>(x);
    if (std::isinf(stored))
        throw EOverflow();
    return stored;
}
