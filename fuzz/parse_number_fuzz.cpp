// libFuzzer target on parse-number. Each input is taken as text twice: as UTF-16
// code units (little-endian byte pairs, an odd last byte dropped) and as Latin-1 bytes (one unit
// per byte), and each text is read under both separators, full stop and comma. For every read:
//   - it fails with EConvertError carrying "'<text>' is not a valid floating point value", or it
//     gives a finite value; nothing else may escape;
//   - the result agrees bit for bit with the reference transcription of the algorithm
//     (tests/core/reference_model.h);
//   - the value's fixed three-decimal text and general text read back without failure under
//     the same separator.
// Any breach aborts, and libFuzzer keeps the input.

#include "exceptions.h"
#include "number_text.h"
#include "regional_settings.h"

#include "../tests/core/reference_model.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void printText(const char *what, const std::u16string &text)
{
    std::fprintf(stderr, "%s (%zu units):", what, text.size());
    for (std::size_t i = 0; i < text.size() && i < 200; ++i)
        std::fprintf(stderr, " %04X", static_cast<unsigned>(text[i]));
    std::fprintf(stderr, "\n");
}

[[noreturn]] void breach(const char *what, const std::u16string &text, char16_t separator)
{
    std::fprintf(stderr, "BREACH: %s; separator %04X\n", what, static_cast<unsigned>(separator));
    printText("text", text);
    std::abort();
}

/// Reads one text of a figure that must read back.
void mustReadBack(const std::u16string &figure, const RegionalSettings &settings,
    const std::u16string &source)
{
    try {
        const Extended v = parseNumber(figure, settings);
        if (!isfinite(v))
            breach("a figure text read back as a non-finite value", source,
                settings.decimalSeparator);
    } catch (...) {
        printText("figure", figure);
        breach("a figure text does not read back", source, settings.decimalSeparator);
    }
}

void check(const std::u16string &text, char16_t separator)
{
    RegionalSettings settings;
    settings.decimalSeparator = separator;
    const auto model = reference::parse(text, separator);
    Extended v = 0;
    try {
        v = parseNumber(text, settings);
    } catch (const EConvertError &failure) {
        const std::u16string expected
            = u"'" + text + u"' is not a valid floating point value";
        if (failure.message() != expected)
            breach("wrong conversion failure message", text, separator);
        if (model)
            breach("failed where the reference reads a value", text, separator);
        return;
    } catch (...) {
        breach("a failure other than EConvertError", text, separator);
    }
    if (!isfinite(v))
        breach("a non-finite value", text, separator);
    if (!model)
        breach("read a value where the reference fails", text, separator);
    if (v.format() != model->format()) {
        std::fprintf(stderr, "got %04X:%016llX, reference %04X:%016llX\n",
            static_cast<unsigned>(v.format().signAndExponent),
            static_cast<unsigned long long>(v.significand()),
            static_cast<unsigned>(model->format().signAndExponent),
            static_cast<unsigned long long>(model->significand()));
        breach("value differs from the reference", text, separator);
    }
    mustReadBack(fixedText(v, settings), settings, text);
    mustReadBack(generalText(v, settings), settings, text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    std::u16string latin1(size, u'\0');
    for (std::size_t i = 0; i < size; ++i)
        latin1[i] = data[i];
    for (char16_t separator : { u'.', u',' }) {
        check(units, separator);
        check(latin1, separator);
    }
    return 0;
}
