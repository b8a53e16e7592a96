#pragma once

#include <array>
#include <string>

/// The user's regional settings, one record for the whole process. Every number and date text
/// obeys it. The defaults are those that apply when a setting cannot be read.
struct RegionalSettings {
    /// The only character accepted and written between integer and fraction digits.
    char16_t decimalSeparator = u'.';
    /// Written for each slash of the short date pattern.
    char16_t dateSeparator = u'/';
    /// Pattern codes d, m, y (runs), "/", quoted text; see date_text.h.
    std::u16string shortDatePattern = u"m/d/yy";
    std::array<std::u16string, 12> shortMonthNames { u"Jan", u"Feb", u"Mar", u"Apr", u"May",
        u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec" };
    std::array<std::u16string, 12> longMonthNames { u"January", u"February", u"March", u"April",
        u"May", u"June", u"July", u"August", u"September", u"October", u"November", u"December" };
    /// Sunday first.
    std::array<std::u16string, 7> shortDayNames { u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri",
        u"Sat" };
    std::array<std::u16string, 7> longDayNames { u"Sunday", u"Monday", u"Tuesday", u"Wednesday",
        u"Thursday", u"Friday", u"Saturday" };
};

/// What a locale source reports, before the record's rules are applied. An empty text means the
/// setting could not be read. The short date format is already written in the pattern codes.
struct LocaleSettings {
    std::u16string decimalSymbol;
    std::u16string dateSeparator;
    std::u16string shortDateFormat;
    std::array<std::u16string, 12> shortMonthNames;
    std::array<std::u16string, 12> longMonthNames;
    std::array<std::u16string, 7> shortDayNames;
    std::array<std::u16string, 7> longDayNames;
};

/// Applies the record's rules: a separator is taken only when it is exactly one UTF-16 unit; a
/// short date format is taken when it is 1 to 255 units long, and every date separator in it
/// becomes a slash; a missing name keeps the English default.
RegionalSettings regionalSettingsFrom(const LocaleSettings &locale);

/// The one process-wide record, read by every conversion of the program.
RegionalSettings &regionalSettings();
