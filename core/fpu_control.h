#pragma once

#include <cstdint>

// The x87 environment the program runs in: 64-bit significand, round to nearest (ties to even),
// all exceptions masked. The calculator's own arithmetic (extended.h) is integer code and does
// not depend on it, but on x86 the unit is still set up so that the program's other floating
// point code and any library it calls find the environment they expect. Faults are found by
// explicit checks of each step's operands and result (checked_arithmetic.h), so no trap is ever
// armed. Where there is no x87 unit the functions below do nothing.

/// Control word of the calculator's environment: precision control 11, rounding 00, all masked.
constexpr std::uint16_t extendedControlWord = 0x037F;

#if defined(__i386__) || defined(__x86_64__)

/// Clears the x87 exception flags.
inline void clearFloatingPointFlags()
{
    asm volatile("fnclex" : : : "memory");
}

/// Re-initialises the x87 unit (empty register stack, no pending flags) and loads
/// extendedControlWord. Run at start-up and after every failure.
inline void loadArithmeticEnvironment()
{
    const std::uint16_t word = extendedControlWord;
    asm volatile("fninit\n\tfldcw %0" : : "m"(word) : "memory");
}

/// Holds extendedControlWord for one conversion, whatever the caller had, and restores the
/// caller's control word afterwards with no exception flag left pending: when the caller's word
/// unmasks an exception, the flags raised meanwhile are cleared, since a set flag would then trap
/// at the caller's next x87 instruction. Under a word that masks everything a flag is only a
/// sticky status bit, and clearing it (fnclex costs more than a whole parse) is skipped.
class ExtendedPrecisionScope {
public:
    ExtendedPrecisionScope()
    {
        asm volatile("fnstcw %0" : "=m"(saved_));
        const std::uint16_t word = extendedControlWord;
        // The memory clobbers keep the compiler from moving the calculation's loads and stores
        // across the change of control word.
        if (saved_ != word)
            asm volatile("fldcw %0" : : "m"(word) : "memory");
    }
    ~ExtendedPrecisionScope()
    {
        constexpr std::uint16_t allExceptionsMasked = 0x3F;
        if ((saved_ & allExceptionsMasked) != allExceptionsMasked)
            clearFloatingPointFlags();
        if (saved_ != extendedControlWord)
            asm volatile("fldcw %0" : : "m"(saved_) : "memory");
    }
    ExtendedPrecisionScope(const ExtendedPrecisionScope &) = delete;
    ExtendedPrecisionScope &operator=(const ExtendedPrecisionScope &) = delete;

private:
    std::uint16_t saved_ = 0;
};

/// The current x87 control word (for tests and the shell's checks).
inline std::uint16_t currentControlWord()
{
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

#else

inline void clearFloatingPointFlags() { }

inline void loadArithmeticEnvironment() { }

/// Nothing to hold where there is no x87 unit.
class ExtendedPrecisionScope {
public:
    ExtendedPrecisionScope() { } // user-provided, so that a scope is not an unused variable
    ~ExtendedPrecisionScope() { }
    ExtendedPrecisionScope(const ExtendedPrecisionScope &) = delete;
    ExtendedPrecisionScope &operator=(const ExtendedPrecisionScope &) = delete;
};

/// Without an x87 unit, the calculator's environment is the only one there is.
inline std::uint16_t currentControlWord() { return extendedControlWord; }

#endif
