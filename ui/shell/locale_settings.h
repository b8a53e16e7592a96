#pragma once

#include "regional_settings.h"

#include <QString>

#include <string>

class QLocale;

/// A Qt date format written in the short date pattern codes, and the date separator it uses.
struct TranslatedDateFormat
{
    /// d, dd, ddd, dddd, m, mm, mmm, mmmm, yy, yyyy, quoted text in apostrophes (an apostrophe
    /// itself in double quotes), any other character as it is.
    std::u16string pattern;
    /// The first character after a code that is neither a letter, a quote nor an invisible
    /// formatting mark; empty when there is none.
    std::u16string separator;
};

/// Translates a QLocale date format (d..dddd, M..MMMM, yy, yyyy, '' and 'quoted text').
TranslatedDateFormat translateDateFormat(const QString &qtFormat);

/// What a locale reports, in the terms of the regional settings record.
LocaleSettings localeSettingsFrom(const QLocale &locale);

/// Reads the user's regional settings from the system locale; the C locale counts as en_US.
RegionalSettings loadRegionalSettings();
