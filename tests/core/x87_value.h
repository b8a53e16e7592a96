#pragma once

// The same 80-bit value as the x87 unit's long double and as the core's Extended, bit for bit:
// the hardware is the reference that the core's arithmetic is compared with on x86.

#include "extended.h"

#include <cstring>

static_assert(sizeof(long double) >= 10, "the x87 format is the reference");

inline long double hardware(Extended x)
{
    const ExtendedFormat format = x.format();
    long double value = 0;
    std::memcpy(&value, &format.significand, 8);
    std::memcpy(reinterpret_cast<char *>(&value) + 8, &format.signAndExponent, 2);
    return value;
}

inline Extended fromHardware(long double value)
{
    ExtendedFormat format;
    std::memcpy(&format.significand, &value, 8);
    std::memcpy(&format.signAndExponent, reinterpret_cast<const char *>(&value) + 8, 2);
    return Extended::fromFormat(format);
}
