#include "exceptions.h"
#include "fpu_control.h"
#include "number_text.h"

#include <cstdint>

namespace {

bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

[[noreturn]] void failConversion(std::u16string_view text)
{
    clearFloatingPointFlags(); // an overflow met on the way is this failure, not the caller's
    std::u16string message = u"'";
    message += text;
    message += u"' is not a valid floating point value";
    throw EConvertError(std::move(message));
}

// Reads the text left to right; `end` stands for the end of the text, a character of its own.
class Reader {
public:
    explicit Reader(std::u16string_view text) : text_(text) { }

    static constexpr char32_t end = 0x110000;
    char32_t peek() const { return position_ < text_.size() ? text_[position_] : end; }
    void skip() { ++position_; }
    bool take(char16_t c)
    {
        if (peek() != c)
            return false;
        skip();
        return true;
    }
    void skipSpaces()
    {
        while (take(u' ')) { }
    }
    bool atEnd() const { return position_ >= text_.size(); }

private:
    std::u16string_view text_;
    std::size_t position_ = 0;
};

// m := m × 10, then m := m + digit, each rounded to 80 bits. While m stays below 2^64 both steps
// are exact in the 64-bit significand, so a 64-bit integer gives the same bits, only faster.
class DigitAccumulator {
public:
    void append(int digit)
    {
        if (exact_) {
            if (integer_ <= (UINT64_MAX - 9) / 10) {
                integer_ = integer_ * 10 + static_cast<std::uint64_t>(digit);
                return;
            }
            exact_ = false;
            rounded_ = integer_;
        }
        // Once m has overflowed, infinity times 10 plus a digit is infinity again, so the steps
        // change nothing; skipping them spares a text of millions of digits.
        if (isinf(rounded_))
            return;
        rounded_ = rounded_ * 10;
        rounded_ = rounded_ + digit;
    }
    Extended value() const { return exact_ ? Extended(integer_) : rounded_; }

private:
    bool exact_ = true;
    std::uint64_t integer_ = 0;
    Extended rounded_ = 0;
};

} // namespace

Extended parseNumber(std::u16string_view text, const RegionalSettings &settings)
{
    ExtendedPrecisionScope extendedPrecision;
    Reader reader(text);

    reader.skipSpaces();
    const bool negative = reader.take(u'-');
    if (!negative)
        reader.take(u'+');

    // Integer and fraction digits go into one accumulator, each step rounded to 80 bits.
    DigitAccumulator m;
    bool consumedAny = false;
    while (isAsciiDigit(reader.peek())) {
        m.append(static_cast<int>(reader.peek() - u'0'));
        reader.skip();
        consumedAny = true;
    }
    std::int64_t fractionDigits = 0;
    if (reader.take(settings.decimalSeparator)) {
        consumedAny = true;
        while (isAsciiDigit(reader.peek())) {
            m.append(static_cast<int>(reader.peek() - u'0'));
            reader.skip();
            ++fractionDigits;
        }
    }
    if (!consumedAny)
        failConversion(text);

    // The exponent stops right after the digit that brings it to 500 or more, so it stays below
    // 5000; a digit left after that makes the text fail below.
    int exponent = 0;
    if (reader.take(u'E') || reader.take(u'e')) {
        const bool exponentNegative = reader.take(u'-');
        if (!exponentNegative)
            reader.take(u'+');
        while (exponent < 500 && isAsciiDigit(reader.peek())) {
            exponent = exponent * 10 + static_cast<int>(reader.peek() - u'0');
            reader.skip();
        }
        if (exponentNegative)
            exponent = -exponent;
    }

    reader.skipSpaces();
    if (!reader.atEnd())
        failConversion(text);

    // A huge fraction count only ever means "scale down to nothing".
    const std::int64_t k = exponent - fractionDigits;
    Extended value = scaleByPowerOfTen(m.value(), k <= -5120 ? -5120 : static_cast<int>(k));
    if (negative)
        value = -value;
    if (isinf(m.value()) || isinf(value))
        failConversion(text);
    return value;
}
