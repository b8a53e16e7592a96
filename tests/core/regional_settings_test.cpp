// The regional settings record: defaults and the rules of regionalSettingsFrom.

#include "date_text.h"
#include "regional_settings.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

// Sets only the two symbols and the format; the name lists stay as LocaleSettings creates them.
LocaleSettings locale(std::u16string decimal, std::u16string dateSeparator,
    std::u16string format)
{
    LocaleSettings l;
    l.decimalSymbol = std::move(decimal);
    l.dateSeparator = std::move(dateSeparator);
    l.shortDateFormat = std::move(format);
    return l;
}

TEST(RegionalSettings, DefaultsAreFullStopSlashAndEnglish)
{
    const RegionalSettings d;
    EXPECT_EQ(d.decimalSeparator, u'.');
    EXPECT_EQ(d.dateSeparator, u'/');
    EXPECT_EQ(show(d.shortDatePattern), "m/d/yy");
    EXPECT_EQ(show(d.shortMonthNames[0]), "Jan");
    EXPECT_EQ(show(d.longMonthNames[11]), "December");
    EXPECT_EQ(show(d.shortDayNames[0]), "Sun");
    EXPECT_EQ(show(d.longDayNames[6]), "Saturday");
}

TEST(RegionalSettings, ProcessRecordStartsWithTheDefaultsAndIsOneRecord)
{
    // The record belongs to the whole process, so a test that changed it and ran earlier in the
    // same process would break the checks on its starting values.
    RegionalSettings &record = regionalSettings();
    // Comparing addresses shows that both calls return one object, not two equal copies.
    EXPECT_EQ(&record, &regionalSettings());
    EXPECT_EQ(record.decimalSeparator, u'.');
    EXPECT_EQ(record.dateSeparator, u'/');
    EXPECT_EQ(show(record.shortDatePattern), "m/d/yy");
}

// Stands for a locale from which no text was obtained: each symbol, the format and the four name
// lists must fall back on their own.
TEST(RegionalSettings, NothingReadGivesTheDefaults)
{
    const RegionalSettings s = regionalSettingsFrom(LocaleSettings {});
    const RegionalSettings d;
    EXPECT_EQ(s.decimalSeparator, u'.');
    EXPECT_EQ(s.dateSeparator, u'/');
    EXPECT_EQ(show(s.shortDatePattern), "m/d/yy");
    EXPECT_EQ(s.shortMonthNames, d.shortMonthNames);
    EXPECT_EQ(s.longMonthNames, d.longMonthNames);
    EXPECT_EQ(s.shortDayNames, d.shortDayNames);
    EXPECT_EQ(s.longDayNames, d.longDayNames);
}

// Holds both the record expected and a date written with it, so a pattern and a separator that are
// each right but do not work together still fail.
struct SettingsCase {
    LocaleSettings given;
    char16_t decimal;
    char16_t dateSeparator;
    std::u16string pattern;
    std::u16string june14; ///< short date text of 14 June 2024 under the result
};

// GoogleTest finds this by argument type and prints the given texts when a case fails, in place of
// the raw bytes of the struct.
void PrintTo(const SettingsCase &c, std::ostream *os)
{
    *os << "decimal '" << show(c.given.decimalSymbol) << "' date '" << show(c.given.dateSeparator)
        << "' format '" << show(c.given.shortDateFormat) << "'";
}

// The cases are registered under Rules/FromLocale, apart from the plain FromLocale tests further
// down.
class FromLocale : public ::testing::TestWithParam<SettingsCase> { };

TEST_P(FromLocale, AppliesTheRecordsRules)
{
    const SettingsCase &c = GetParam();
    const RegionalSettings s = regionalSettingsFrom(c.given);
    // The single units are wrapped in strings so that show can make a mismatch readable.
    EXPECT_EQ(show(std::u16string(1, s.decimalSeparator)), show(std::u16string(1, c.decimal)));
    EXPECT_EQ(show(std::u16string(1, s.dateSeparator)), show(std::u16string(1, c.dateSeparator)));
    EXPECT_EQ(show(s.shortDatePattern), show(c.pattern));
    // Goes through the slash rule in both directions: "dd.mm.yyyy" with separator "." is stored as
    // "dd/mm/yyyy", and each slash is written as "." again, giving 14.06.2024.
    EXPECT_EQ(show(shortDateText(dateValue(2024, 6, 14), s)), show(c.june14));
}

const std::u16string longest(255, u'd');

// Where a separator is refused, the default slash applies but the format is not rewritten: "dd.
// mm. yyyy" holds no slash, so its dots are printed as they stand. In the last case the hyphen
// becomes a slash and the slash already present is kept, so both print as "-".
INSTANTIATE_TEST_SUITE_P(Rules, FromLocale,
    ::testing::Values(
        SettingsCase { locale(u".", u"/", u"m/d/yyyy"), u'.', u'/', u"m/d/yyyy", u"6/14/2024" },
        SettingsCase { locale(u",", u".", u"dd.mm.yyyy"), u',', u'.', u"dd/mm/yyyy",
            u"14.06.2024" },
        SettingsCase { locale(u",", u"/", u"dd/mm/yyyy"), u',', u'/', u"dd/mm/yyyy",
            u"14/06/2024" },
        SettingsCase { locale(u".", u"-", u"yyyy-mm-dd"), u'.', u'-', u"yyyy/mm/dd",
            u"2024-06-14" },
        SettingsCase { locale(u"\u066B", u"\u060C", u"d\u060Cm\u060Cyyyy"), u'\u066B', u'\u060C',
            u"d/m/yyyy", u"14\u060C" u"6\u060C" u"2024" },
        // separators of two or more units are not taken; the format's own text stays literal
        SettingsCase { locale(u",.", u". ", u"dd. mm. yyyy"), u'.', u'/', u"dd. mm. yyyy",
            u"14. 06. 2024" },
        SettingsCase { locale(u"", u"", u"d-m-yy"), u'.', u'/', u"d-m-yy", u"14-6-24" },
        SettingsCase { locale(u"\U0001D7CE", u"\U0001F5D3", u"d.m.yy"), u'.', u'/', u"d.m.yy",
            u"14.6.24" }, // one code point, two units: not one unit
        // the short date format: 1 to 255 units, else the default
        SettingsCase { locale(u".", u"/", u""), u'.', u'/', u"m/d/yy", u"6/14/24" },
        SettingsCase { locale(u".", u"/", u"d"), u'.', u'/', u"d", u"14" },
        SettingsCase { locale(u".", u"/", std::u16string(256, u'd')), u'.', u'/', u"m/d/yy",
            u"6/14/24" },
        SettingsCase { locale(u".", u"/", std::u16string(1000, u'y')), u'.', u'/', u"m/d/yy",
            u"6/14/24" },
        // every date separator becomes a slash, the slash writes the separator
        SettingsCase { locale(u".", u".", u"d.m.yyyy."), u'.', u'.', u"d/m/yyyy/", u"14.6.2024." },
        SettingsCase { locale(u".", u"-", u"d/m-yy"), u'.', u'-', u"d/m/yy", u"14-6-24" }));

TEST(FromLocale, TakesALongestFormatOf255Units)
{
    // 251 + 4 = 255 units, the upper end of the accepted range; the 256-unit case above already
    // falls back to m/d/yy. The text has no slash, so it must come back unchanged.
    std::u16string format(251, u'x');
    format += u"yyyy";
    const RegionalSettings s = regionalSettingsFrom(locale(u".", u"/", format));
    EXPECT_EQ(show(s.shortDatePattern), show(format));
}

TEST(FromLocale, TakesGivenNamesAndKeepsTheDefaultForAMissingOne)
{
    LocaleSettings l = locale(u",", u".", u"dd.mm.yyyy");
    // The empty last entry plays the missing name. The fallback works entry by entry: December
    // comes from the defaults while the other eleven names stay German.
    const std::array<std::u16string, 12> germanMonths { u"Januar", u"Februar", u"M\u00E4rz",
        u"April", u"Mai", u"Juni", u"Juli", u"August", u"September", u"Oktober", u"November",
        u"" };
    l.longMonthNames = germanMonths;
    l.shortMonthNames = { u"Jan.", u"Feb.", u"M\u00E4rz", u"Apr.", u"Mai", u"Juni", u"Juli",
        u"Aug.", u"Sept.", u"Okt.", u"Nov.", u"Dez." };
    l.shortDayNames = { u"So.", u"Mo.", u"Di.", u"Mi.", u"Do.", u"Fr.", u"Sa." };
    // Entry 5 is Friday, as the lists start with Sunday at 0. It is left empty here but given in
    // the short list, so the two lists must fall back independently.
    l.longDayNames = { u"Sonntag", u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"",
        u"Samstag" };
    const RegionalSettings s = regionalSettingsFrom(l);
    EXPECT_EQ(show(s.longMonthNames[2]), show(u"M\u00E4rz"));
    EXPECT_EQ(show(s.longMonthNames[11]), "December");
    EXPECT_EQ(show(s.shortMonthNames[11]), "Dez.");
    EXPECT_EQ(show(s.shortDayNames[5]), "Fr.");
    EXPECT_EQ(show(s.longDayNames[5]), "Friday");
    EXPECT_EQ(show(s.longDayNames[6]), "Samstag");
    // The pattern is set on a copy of the finished record, so it does not pass through
    // regionalSettingsFrom and its slash stays. 14 June 2024 is a Friday: dddd takes the default
    // name, ddd and mmm take the given "Fr." and "Juni", and the slash prints as the "."
    // separator.
    RegionalSettings withNames = s;
    withNames.shortDatePattern = u"dddd, d. mmmm yyyy / ddd mmm";
    EXPECT_EQ(show(shortDateText(dateValue(2024, 6, 14), withNames)),
        "Friday, 14. Juni 2024 . Fr. Juni");
}

} // namespace
