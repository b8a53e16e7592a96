#pragma once

#include <cstdint>
#include <string>

/// A long field text as a user might paste it: words of 1 to 12 letters, figures and
/// punctuation, separated by spaces, exactly `length` UTF-16 units long. The same length always
/// gives the same text.
inline std::u16string longFieldText(std::size_t length)
{
    static constexpr char16_t punctuation[] = u".,;:-$%()";
    std::u16string text;
    text.reserve(length);
    std::uint32_t state = 12345;
    const auto next = [&state](std::uint32_t range) {
        state = state * 1664525u + 1013904223u; // the classic LCG: fast and reproducible
        return (state >> 8) % range;
    };
    while (text.size() < length) {
        const std::uint32_t kind = next(10);
        const std::uint32_t wordLength = 1 + next(12);
        for (std::uint32_t i = 0; i < wordLength; ++i) {
            if (kind == 0)
                text += char16_t(u'0' + next(10));
            else if (kind == 1 && i == 0)
                text += char16_t(u'A' + next(26));
            else
                text += char16_t(u'a' + next(26));
        }
        if (next(6) == 0)
            text += punctuation[next(sizeof punctuation / sizeof punctuation[0] - 1)];
        text += u' ';
    }
    text.resize(length);
    return text;
}
