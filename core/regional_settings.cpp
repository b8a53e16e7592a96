/*
 * Starts from the default record and overwrites only entries that pass their check, so a partly
 * unreadable locale still yields complete settings. The process-wide record is separate and does
 * not pick up that result by itself.
 */
#include "regional_settings.h"

#include <algorithm>

namespace {

constexpr std::size_t longestShortDateFormat = 255;

template<std::size_t N>
void takeNames(std::array<std::u16string, N> &names, const std::array<std::u16string, N> &given)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (!given[i].empty())
            names[i] = given[i];
    }
}

} // namespace

RegionalSettings regionalSettingsFrom(const LocaleSettings &locale)
{
    RegionalSettings settings;
    // A separator of two or more units cannot be read as one: the default stays.
    if (locale.decimalSymbol.size() == 1)
        settings.decimalSeparator = locale.decimalSymbol[0];
    if (locale.dateSeparator.size() == 1)
        settings.dateSeparator = locale.dateSeparator[0];
    if (!locale.shortDateFormat.empty() && locale.shortDateFormat.size() <= longestShortDateFormat) {
        settings.shortDatePattern = locale.shortDateFormat;
        // Must follow the separator choice above: with "." accepted, "dd.mm.yyyy" is stored as
        // "dd/mm/yyyy"; after a rejected separator the default "/" replaces itself and the format
        // stays as given.
        std::replace(settings.shortDatePattern.begin(), settings.shortDatePattern.end(),
            settings.dateSeparator, u'/');
    }
    takeNames(settings.shortMonthNames, locale.shortMonthNames);
    takeNames(settings.longMonthNames, locale.longMonthNames);
    takeNames(settings.shortDayNames, locale.shortDayNames);
    takeNames(settings.longDayNames, locale.longDayNames);
    return settings;
}

RegionalSettings &regionalSettings()
{
    // Built with the defaults on the first call; a change made through the returned reference is
    // seen by every later caller.
    static RegionalSettings settings;
    return settings;
}
