#include "gathering.h"

#include "checked_arithmetic.h"
#include "exceptions.h"
#include "fpu_control.h"
#include "number_text.h"

#include <array>
#include <string>

namespace {

struct InputItem {
    double CalculatorValues::*value;
    const char16_t *message;
};

// Items 1 to 5: the value each writes and the message shown when its field fails.
constexpr std::array<InputItem, 5> inputItems { {
    { &CalculatorValues::TotalA, u"Input error in (1) \"Final total\"" },
    { &CalculatorValues::InitialP, u"Input error in (2) \"Initial principal\"" },
    { &CalculatorValues::InterestRate, u"Input error in (3) \"Interest in %\"" },
    { &CalculatorValues::Ncompounded, u"Input error in (4) \"Compounded times/yr\"" },
    { &CalculatorValues::Tenure, u"Input error in (5) \"Tenure\"" },
} };

} // namespace

void BringInData(int ItemNo, CalculatorValues &values, CalculatorFields &fields,
    const RegionalSettings &settings)
{
    values.ErrorFlag = 0;
    for (int item = 1; item <= 5; ++item) {
        if (item == ItemNo)
            continue;
        const InputItem &input = inputItems[item - 1];
        try {
            // Field k holds item k. A value beyond the double range fails when stored.
            const Extended converted = parseNumber(fields.text(item), settings);
            const ExtendedPrecisionScope precision; // a message dialog may have left another
            values.*input.value = storedAsDouble(converted);
        } catch (...) { // whatever the failure, the item is reported and left as it was
            fields.showMessage(input.message);
            values.ErrorFlag = 1;
        }
    }
    // The rate was typed in percent. Dividing a double by 100 cannot fail.
    const ExtendedPrecisionScope precision;
    values.InterestRate = toDouble(Extended(values.InterestRate) / 100);
}
