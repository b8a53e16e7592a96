// Date values, today's date and short date text.

#include "date_text.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

using namespace test_support;

namespace {

// A Friday in June: both its weekday, counted from Sunday as 0, and its month, counted from
// January as 0, have index 5 in the name tables.
const DateValue june14 = dateValue(2024, 6, 14);

// Sets only the pattern and the separator. The names stay at the defaults of RegionalSettings,
// which the cases expecting "Fri" or "June" rely on.
RegionalSettings withPattern(std::u16string pattern, char16_t dateSeparator = u'/')
{
    RegionalSettings settings;
    settings.shortDatePattern = std::move(pattern);
    settings.dateSeparator = dateSeparator;
    return settings;
}

// --- date values ---------------------------------------------------------------------------------

struct DayCase {
    int year, month, day;
    DateValue value;
};

class DayCount : public ::testing::TestWithParam<DayCase> { };

TEST_P(DayCount, CountsDaysFrom30December1899)
{
    const DayCase &c = GetParam();
    EXPECT_EQ(dateValue(c.year, c.month, c.day), c.value)
        << c.year << "-" << c.month << "-" << c.day;
}

// Day 0 is 30 December 1899 and earlier dates count down from it: 1 January 1899 lies 363 days
// before, so it is -363. 28 February and 1 March 1900 are 60 and 61, leaving no number for a 29
// February. The dates of 1752 and of year 1 are counted by Gregorian rules as well.
INSTANTIATE_TEST_SUITE_P(KnownDays, DayCount,
    ::testing::Values(DayCase { 1899, 12, 30, 0 }, DayCase { 1899, 12, 31, 1 },
        DayCase { 1900, 1, 1, 2 }, DayCase { 1900, 2, 28, 60 },
        DayCase { 1900, 3, 1, 61 }, // 1900 is no leap year
        DayCase { 1899, 12, 29, -1 }, DayCase { 1899, 1, 1, -363 },
        DayCase { 2000, 2, 29, 36585 }, DayCase { 2000, 3, 1, 36586 },
        DayCase { 2024, 6, 14, 45457 }, DayCase { 2024, 12, 31, 45657 },
        DayCase { 1970, 1, 1, 25569 }, DayCase { 9999, 12, 31, 2958465 },
        DayCase { 1, 1, 1, -693593 }, DayCase { 1752, 9, 14, -53797 }));

// The Gregorian calendar repeats after 400 years, so the walk meets each kind of century year:
// 1700 without a leap day, 2000 with one.
TEST(DateValue, WholeDaysFollowEachOther)
{
    // Walk the Gregorian calendar day by day from 1600 to 2400: every date value is the one
    // before it plus one, and the year's first day follows its predecessor's last.
    auto daysIn = [](int year, int month) {
        static const int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return month == 2 && leap ? 29 : days[month - 1];
    };
    // Starting one day early lets the first comparison, for 1 January 1600, check a change of year
    // too.
    DateValue previous = dateValue(1599, 12, 31);
    for (int year = 1600; year <= 2400; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= daysIn(year, month); ++day) {
                const DateValue value = dateValue(year, month, day);
                // Each value is compared with the one before it, so the assertion ends the walk at
                // the first break instead of reporting later days as well.
                ASSERT_EQ(value, previous + 1) << year << "-" << month << "-" << day;
                previous = value;
            }
}

namespace {

// The two platform calls take their arguments in opposite order. Both fill the caller's struct, so
// the second reading in a test cannot overwrite the first, as it could with the shared buffer of
// std::localtime.
void localTime(const std::time_t &time, std::tm &local)
{
#ifdef _WIN32
    localtime_s(&local, &time);
#else
    localtime_r(&time, &local);
#endif
}

} // namespace

TEST(DateValue, TodayIsAWholeDayOfTheLocalCalendar)
{
    // The clock is read before and after todaysDate, because midnight may pass in between; the
    // result may then match either day.
    std::time_t now = std::time(nullptr);
    std::tm before {};
    localTime(now, before);
    const DateValue today = todaysDate();
    now = std::time(nullptr);
    std::tm after {};
    localTime(now, after);
    // A time of day would appear as a fraction, so a whole day equals its own floor.
    EXPECT_EQ(today, std::floor(today));
    // tm_year counts from 1900 and tm_mon from 0: June 2024 arrives as 124 and 5.
    const DateValue low = dateValue(before.tm_year + 1900, before.tm_mon + 1, before.tm_mday);
    const DateValue high = dateValue(after.tm_year + 1900, after.tm_mon + 1, after.tm_mday);
    EXPECT_TRUE(today == low || today == high) << today;
}

// --- short date text -----------------------------------------------------------------------------

struct PatternCase {
    DateValue date;
    std::u16string pattern;
    char16_t separator;
    std::u16string text;
};

void PrintTo(const PatternCase &c, std::ostream *os)
{
    *os << c.date << " '" << show(c.pattern) << "' sep '" << show(std::u16string(1, c.separator))
        << "' -> '" << show(c.text) << "'";
}

class ShortDate : public ::testing::TestWithParam<PatternCase> { };

TEST_P(ShortDate, WritesThePattern)
{
    const PatternCase &c = GetParam();
    // Both sides go through show, so that a mismatch is reported as readable text.
    EXPECT_EQ(show(shortDateText(c.date, withPattern(c.pattern, c.separator))), show(c.text));
}

// Day and month have one digit each, so the padded and unpadded codes give different texts: "d"
// gives 5 and "dd" gives 05.
const DateValue jan5th2005 = dateValue(2005, 1, 5);
const DateValue dec31st1999 = dateValue(1999, 12, 31);
// A year of three digits shows the padding: "yyyy" gives 0999, while "yy" takes the last two
// digits, 99.
const DateValue year999 = dateValue(999, 3, 7);

// The length of a run of one letter picks the form, and longer runs act like the longest form:
// five m's still give the full month name, and three y's already give four digits. A slash stands
// for the separator setting, one for each slash, so "d//m" with a full stop gives "14..6". Within
// quotes of either kind nothing is replaced: 'd/m/y' stays as it is even with a dash as separator.
// An empty pattern gives an empty text.
INSTANTIATE_TEST_SUITE_P(Codes, ShortDate,
    ::testing::Values(
        // the examples of 14 June 2024
        PatternCase { june14, u"m/d/yyyy", u'/', u"6/14/2024" },
        PatternCase { june14, u"M/d/yyyy", u'/', u"6/14/2024" }, // codes count in either case
        PatternCase { june14, u"dd/mm/yyyy", u'.', u"14.06.2024" },
        PatternCase { june14, u"dd/MM/yyyy", u'.', u"14.06.2024" },
        PatternCase { june14, u"yyyy/mm/dd", u'-', u"2024-06-14" },
        PatternCase { june14, u"m/d/yy", u'/', u"6/14/24" },
        // each code
        PatternCase { june14, u"d", u'/', u"14" },
        PatternCase { jan5th2005, u"d", u'/', u"5" },
        PatternCase { jan5th2005, u"dd", u'/', u"05" },
        PatternCase { june14, u"ddd", u'/', u"Fri" },
        PatternCase { june14, u"dddd", u'/', u"Friday" },
        PatternCase { jan5th2005, u"dddd", u'/', u"Wednesday" },
        PatternCase { june14, u"DDDD", u'/', u"Friday" },
        PatternCase { june14, u"m", u'/', u"6" },
        PatternCase { june14, u"mm", u'/', u"06" },
        PatternCase { dec31st1999, u"m", u'/', u"12" },
        PatternCase { dec31st1999, u"mm", u'/', u"12" },
        PatternCase { june14, u"mmm", u'/', u"Jun" },
        PatternCase { june14, u"mmmm", u'/', u"June" },
        PatternCase { june14, u"mmmmm", u'/', u"June" },
        PatternCase { june14, u"MMMMMMMM", u'/', u"June" },
        PatternCase { june14, u"y", u'/', u"24" },
        PatternCase { june14, u"yy", u'/', u"24" },
        PatternCase { june14, u"yyy", u'/', u"2024" },
        PatternCase { june14, u"yyyy", u'/', u"2024" },
        PatternCase { june14, u"yyyyy", u'/', u"2024" },
        PatternCase { june14, u"YYYY", u'/', u"2024" },
        PatternCase { jan5th2005, u"y", u'/', u"05" },
        PatternCase { jan5th2005, u"yy", u'/', u"05" },
        PatternCase { jan5th2005, u"m/d/yy", u'/', u"1/5/05" },
        PatternCase { dateValue(2000, 2, 29), u"yy", u'/', u"00" },
        PatternCase { year999, u"yyyy", u'/', u"0999" },
        PatternCase { year999, u"d/m/yy", u'/', u"7/3/99" },
        PatternCase { dateValue(1899, 12, 30), u"dd/mm/yyyy", u'/', u"30/12/1899" },
        PatternCase { dateValue(1900, 1, 1), u"dddd d mmmm yyyy", u'/', u"Monday 1 January 1900" },
        // quoted text and literal characters
        PatternCase { june14, u"yyyy 'year' mm", u'/', u"2024 year 06" },
        PatternCase { june14, u"\"day\" d", u'/', u"day 14" },
        PatternCase { june14, u"'d/m/y'", u'-', u"d/m/y" },
        PatternCase { june14, u"\"it's\" d", u'/', u"it's 14" },
        PatternCase { june14, u"'say \"hi\"' d", u'/', u"say \"hi\" 14" },
        PatternCase { june14, u"d. m. yyyy", u'/', u"14. 6. 2024" },
        PatternCase { june14, u"yyyy\u5E74m\u6708d\u65E5", u'/', u"2024\u5E74" u"6\u6708" u"14\u65E5" },
        PatternCase { june14, u"d//m", u'.', u"14..6" },
        PatternCase { june14, u"", u'/', u"" }));

TEST(ShortDate, UsesTheSettingsNames)
{
    RegionalSettings settings = withPattern(u"ddd dddd mmm mmmm");
    // Only the entries for Friday and June are replaced, so a lookup one place off would bring up
    // a default name and fail.
    settings.shortDayNames[5] = u"ven.";
    settings.longDayNames[5] = u"vendredi";
    settings.shortMonthNames[5] = u"juin";
    // Differs from the short name by its last character, so mixing up the two month tables shows.
    settings.longMonthNames[5] = u"juin!";
    EXPECT_EQ(show(shortDateText(june14, settings)), "ven. vendredi juin juin!");
}

TEST(ShortDate, EveryMonthAndWeekdayHasItsName)
{
    const RegionalSettings settings = withPattern(u"mmm mmmm ddd dddd");
    // Supplies the expected names; the settings under test hold the same names, since withPattern
    // leaves them alone.
    const RegionalSettings defaults;
    for (int month = 1; month <= 12; ++month) {
        const DateValue date = dateValue(2024, month, 1);
        // 1 January 2024 was a Monday.
        const int weekday = static_cast<int>(static_cast<long>(date - dateValue(2023, 12, 31)) % 7);
        // The weekday is the number of days since Sunday 31 December 2023, modulo 7, so 0 is
        // Sunday. 1 June is 153 days on, and 153 % 7 = 6 gives Saturday. The first days of the
        // twelve months of 2024 fall on all seven weekdays, so each day name is used at least
        // once.
        const std::u16string expected = defaults.shortMonthNames[month - 1] + u" "
            + defaults.longMonthNames[month - 1] + u" " + defaults.shortDayNames[weekday] + u" "
            + defaults.longDayNames[weekday];
        EXPECT_EQ(show(shortDateText(date, settings)), show(expected)) << "month " << month;
    }
}

} // namespace
