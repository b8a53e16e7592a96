#pragma once

#include <cstdint>

/// The five quantities of A = P(1 + r/n)^(nt) and the gathering's error flag. Zero at start-up,
/// kept for the life of the program, shared by every action of the window.
struct CalculatorValues {
    double TotalA = 0;       ///< A, final total in bank (item 1)
    double InitialP = 0;     ///< P, initial principal (item 2)
    double InterestRate = 0; ///< r, yearly rate as a fraction: 3.5 % is 0.035 (item 3)
    double Ncompounded = 0;  ///< n, times compounded per year, any real number (item 4)
    double Tenure = 0;       ///< t, tenure in years (item 5)
    std::uint8_t ErrorFlag = 0; ///< 1 when the last gathering failed on at least one field
};

/// The one process-wide set of calculator values.
CalculatorValues &calculatorValues();
