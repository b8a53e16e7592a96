#pragma once

#include "extended_format.h"

#include <array>
#include <optional>

// The steps of the correctly rounded ln and e^x: each try evaluates the function in fixed point
// with a proven error bound and gives the rounded result only when the whole interval that the
// bound leaves rounds to one value. The kernels take the tries in turn; tests and benchmarks
// call them one by one to see which inputs need the more precise ones.

/// The fixed-point precisions tried in turn, in bits after the point.
inline constexpr std::array<int, 4> logExpTryPrecisions { 128, 256, 512, 1024 };

/// ln x at one of logExpTryPrecisions; empty when the error bound leaves the rounding open.
/// Exact cases (ln 1) and the ones outside the kernel's domain give their result at once.
std::optional<ExtendedFormat> tryLog(ExtendedFormat x, int fractionBits);

/// e^x at one of logExpTryPrecisions; empty when the error bound leaves the rounding open.
/// Results known without evaluation (e^0, |x| < 2^-70, far overflow and underflow) come at once.
std::optional<ExtendedFormat> tryExp(ExtendedFormat x, int fractionBits);
