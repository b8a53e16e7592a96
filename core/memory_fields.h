#pragma once

#include "calculator_fields.h"

#include <array>
#include <string>
#include <vector>

/// Eleven fields held in memory, with every shown message recorded in order: the calculator
/// runs end to end on these without a window.
class MemoryFields final : public CalculatorFields {
public:
    std::u16string text(int editNumber) const override { return texts.at(editNumber - 1); }
    void setText(int editNumber, const std::u16string &text) override
    {
        texts.at(editNumber - 1) = text;
    }
    void showMessage(const std::u16string &text) override { messages.push_back(text); }

    std::array<std::u16string, 11> texts;
    std::vector<std::u16string> messages;
};
