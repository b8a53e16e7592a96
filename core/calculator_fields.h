#pragma once

#include <string>

/// The eleven text fields as the calculator sees them: Edit1 to Edit5 hold input items (1) to
/// (5); Edit6 to Edit11 show total in bank, years, original principal, interest %, compound
/// interest and simple interest. The calculator only reads or replaces a field's whole text.
/// The main window implements this; tests and benchmarks use MemoryFields.
class CalculatorFields {
public:
    virtual ~CalculatorFields() = default;

    /// The whole current text of field EditN, N = 1 to 11.
    virtual std::u16string text(int editNumber) const = 0;
    /// Replaces the whole text of field EditN, N = 1 to 11.
    virtual void setText(int editNumber, const std::u16string &text) = 0;
    /// Shows one text in a modal message dialog; returns once the user has dismissed it.
    virtual void showMessage(const std::u16string &text) = 0;
};
