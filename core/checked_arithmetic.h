#pragma once

#include "extended.h"

// One step of extended arithmetic each, with its faults checked on the operands and the result:
// EInvalidOp, EZeroDivide or EOverflow is thrown at the step that meets the fault, before any
// result leaves it. Underflow and inexact results are not faults. Operands are always finite.

/// a / b: b zero gives EZeroDivide, or EInvalidOp when a is zero too.
Extended divide(Extended a, Extended b);
Extended multiply(Extended a, Extended b);
Extended add(Extended a, Extended b);
Extended subtract(Extended a, Extended b);
/// ln x: zero gives EZeroDivide, a negative x EInvalidOp.
Extended naturalLog(Extended x);
/// e^x: EOverflow above about 11356.52; exactly 0 below about -11399.50.
Extended exponential(Extended x);
/// Rounds to a double for storing into a calculator value: EOverflow when the magnitude rounds
/// beyond the largest double (the destination is then not written by the caller).
double storedAsDouble(Extended x);
