#pragma once

#include <cfloat>

/// The 80-bit extended format of the x87 unit: 64-bit significand, 15-bit exponent.
/// Every intermediate value of the calculator is one of these.
using Extended = long double;

static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended format");
