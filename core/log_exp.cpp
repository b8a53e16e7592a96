#include "log_exp.h"

#include <cmath>
#include <cstring>

// Placeholder until the portable kernels land: the x87 library's logl and expl.

namespace {

long double toLongDouble(ExtendedFormat x)
{
    long double value = 0;
    std::memcpy(&value, &x.significand, 8);
    std::memcpy(reinterpret_cast<char *>(&value) + 8, &x.signAndExponent, 2);
    return value;
}

ExtendedFormat fromLongDouble(long double value)
{
    ExtendedFormat x;
    std::memcpy(&x.significand, &value, 8);
    std::memcpy(&x.signAndExponent, reinterpret_cast<const char *>(&value) + 8, 2);
    return x;
}

} // namespace

ExtendedFormat correctlyRoundedLog(ExtendedFormat x) { return fromLongDouble(std::log(toLongDouble(x))); }

ExtendedFormat correctlyRoundedExp(ExtendedFormat x) { return fromLongDouble(std::exp(toLongDouble(x))); }
