/*
 * Converts calendar dates to day numbers and writes a day number as text after a regional pattern.
 * shortDateText splits the number into a CalendarDay once, then walks the pattern from left to
 * right, handing each run of d, m or y to its code function and copying other characters.
 * dateValue counts with its own formula while calendarDay adds to dayZero, so both must keep the
 * same day zero or the written dates would shift.
 */
#include "date_text.h"

#include <chrono>
#include <ctime>
#include <string>

namespace {

constexpr std::chrono::sys_days dayZero = std::chrono::year { 1899 } / 12 / 30;

std::u16string ascii(const std::string &text) { return { text.begin(), text.end() }; }

// The number in decimal, zero-padded to `width` digits.
std::u16string padded(int number, int width)
{
    std::string digits = std::to_string(number);
    // The width is a minimum: 7 at width 2 gives "07", while a longer number keeps all its digits.
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, width - digits.size(), '0');
    return ascii(digits);
}

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; }

struct CalendarDay {
    int year, month, day, weekday; // weekday 0 is Sunday
};

CalendarDay calendarDay(DateValue date)
{
    // The cast drops any fraction of the date, so only whole days count.
    const std::chrono::sys_days days = dayZero + std::chrono::days { static_cast<long>(date) };
    const std::chrono::year_month_day ymd { days };
    return { static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
        static_cast<int>(static_cast<unsigned>(ymd.day())),
        static_cast<int>(std::chrono::weekday { days }.c_encoding()) };
}

std::u16string dayCode(const CalendarDay &c, std::size_t run, const RegionalSettings &settings)
{
    switch (run) {
    case 1: return padded(c.day, 1);
    case 2: return padded(c.day, 2);
    case 3: return settings.shortDayNames[c.weekday];
    case 4: return settings.longDayNames[c.weekday];
    default: return {}; // runs of five or more: a whole date in another pattern, not used here
    }
}

std::u16string monthCode(const CalendarDay &c, std::size_t run, const RegionalSettings &settings)
{
    switch (run) {
    case 1: return padded(c.month, 1);
    case 2: return padded(c.month, 2);
    case 3: return settings.shortMonthNames[c.month - 1];
    // Months count from 1 but the name tables from 0; runs of four or more give the long name.
    default: return settings.longMonthNames[c.month - 1];
    }
}

std::u16string yearCode(const CalendarDay &c, std::size_t run)
{
    // One or two letters give two digits, so 2005 becomes "05"; longer runs give "2005".
    return run <= 2 ? padded(c.year % 100, 2) : padded(c.year, 4);
}

} // namespace

DateValue dateValue(int year, int month, int day)
{
    const auto first = std::chrono::sys_days { std::chrono::year { year } / 1 / 1 };
    const auto date = std::chrono::sys_days { std::chrono::year { year } / month / day };
    const int dayOfYear = static_cast<int>((date - first).count()) + 1;
    const int y = year - 1;
    // For 1 January 1900, y is 1899: 693135 + 474 - 18 + 4 + 1 - 693594 = 2, two days after day
    // zero.
    return 365.0 * y + y / 4 - y / 100 + y / 400 + dayOfYear - 693594;
}

DateValue todaysDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
#ifdef _WIN32
    localtime_s(&local, &now); // the Windows C run-time's reentrant form, arguments swapped
#else
    localtime_r(&now, &local);
#endif
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
    return dateValue(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::u16string shortDateText(DateValue date, const RegionalSettings &settings)
{
    const CalendarDay c = calendarDay(date);
    const std::u16string &pattern = settings.shortDatePattern;
    std::u16string text;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char16_t code = lower(pattern[i]);
        if (code == u'\'' || code == u'"') {
            // Quoted text, written without its quotes; an unclosed quote runs to the end.
            const std::size_t close = pattern.find(pattern[i], i + 1);
            const std::size_t stop = close == std::u16string::npos ? pattern.size() : close;
            text.append(pattern, i + 1, stop - i - 1);
            // Steps past the closing quote, or ends the loop when there is none.
            i = stop == pattern.size() ? stop : stop + 1;
            continue;
        }
        if (code == u'/') {
            text += settings.dateSeparator;
            ++i;
            continue;
        }
        std::size_t run = 1;
        // Letter case is ignored, so "dD" is one run of two.
        while (i + run < pattern.size() && lower(pattern[i + run]) == code)
            ++run;
        if (code == u'd')
            text += dayCode(c, run, settings);
        else if (code == u'm')
            text += monthCode(c, run, settings);
        else if (code == u'y')
            text += yearCode(c, run);
        else
            text.append(pattern, i, run); // any other character stands for itself
        i += run;
    }
    return text;
}
