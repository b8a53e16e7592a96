#pragma once

#include "extended_format.h"

// ln and e^x on the 80-bit format, correctly rounded: the exact result rounded once to the
// nearest 80-bit value, ties to even, subnormal results rounded once at their own precision.
// Integer arithmetic only, so the same bits on every processor. A 128-bit evaluation settles
// all but fewer than one random input in 2^45, the rest take a more precise one
// (log_exp_tries.h).
// No fault is raised here; the callers check their operands and results.

/// ln x for a finite x > 0, normal or subnormal.
ExtendedFormat correctlyRoundedLog(ExtendedFormat x);

/// e^x for a finite x. A result beyond the largest finite value gives the infinity
/// (0x7FFF, 0x8000000000000000); one below the smallest subnormal's half gives +0.
ExtendedFormat correctlyRoundedExp(ExtendedFormat x);
