#include "locale_settings.h"

#include <QLocale>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

// The user's regional settings come from QLocale::system() rather than from nl_langinfo(). It
// reads LC_ALL, LC_NUMERIC, LC_TIME and LANG the POSIX way (LC_ALL first, then the category, then
// LANG), so a decimal comma set through LC_NUMERIC alone is honoured, and it describes each
// locale with the CLDR data that every other Qt and KDE program on the desktop shows. Nor does
// it depend on setlocale() having run, or on the locale being generated on this machine.

namespace {

/// How many letters of a run Qt reads as one code; 0 when Qt writes the letter as text.
int codeLength(QChar letter, int run)
{
    switch (letter.unicode()) {
    case u'd':
    case u'M':
        return std::min(run, 4);
    case u'y':
        return run >= 4 ? 4 : run >= 2 ? 2 : 0;
    default:
        return 0;
    }
}

/// Literal text for the pattern: apostrophes go between double quotes, the rest between
/// apostrophes, so no letter of it can be read as a code.
std::u16string quoted(const QString &text)
{
    std::u16string result;
    for (qsizetype start = 0; start < text.size();) {
        const bool apostrophes = text[start] == u'\'';
        qsizetype end = start;
        while (end < text.size() && (text[end] == u'\'') == apostrophes)
            ++end;
        const char16_t quote = apostrophes ? u'"' : u'\'';
        result += quote;
        result += text.mid(start, end - start).toStdU16String();
        result += quote;
        start = end;
    }
    return result;
}

} // namespace

TranslatedDateFormat translateDateFormat(const QString &qtFormat)
{
    TranslatedDateFormat result;
    QString literal;
    bool afterCode = false;
    const auto flushLiteral = [&] {
        result.pattern += quoted(literal);
        literal.clear();
    };

    for (qsizetype i = 0; i < qtFormat.size();) {
        const QChar c = qtFormat[i];
        if (c == u'\'') {
            // Quoted text up to the next lone apostrophe; a doubled one is an apostrophe itself,
            // inside quotes and out.
            qsizetype j = i + 1;
            if (j < qtFormat.size() && qtFormat[j] == u'\'') {
                literal += u'\'';
                i = j + 1;
                continue;
            }
            for (; j < qtFormat.size(); ++j) {
                if (qtFormat[j] == u'\'') {
                    if (j + 1 < qtFormat.size() && qtFormat[j + 1] == u'\'') {
                        literal += u'\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                literal += qtFormat[j];
            }
            i = j + 1;
        } else if (c.isLetter()) {
            qsizetype run = 1;
            while (i + run < qtFormat.size() && qtFormat[i + run] == c)
                ++run;
            const int length = codeLength(c, int(run));
            if (length == 0) {
                literal += QString(run, c);
                i += run;
                continue;
            }
            flushLiteral();
            const char16_t code = c == u'M' ? u'm' : c.unicode();
            result.pattern.append(length, code);
            afterCode = true;
            i += length;
        } else if (c == u'"') {
            literal += c;
            ++i;
        } else {
            // Separators stay outside quotes, so that the date separator in them can become
            // the slash of the pattern.
            flushLiteral();
            if (afterCode && result.separator.empty() && c.category() != QChar::Other_Format)
                result.separator = c.unicode();
            result.pattern += c.unicode();
            ++i;
        }
    }
    flushLiteral();
    return result;
}

LocaleSettings localeSettingsFrom(const QLocale &locale)
{
    LocaleSettings settings;
    settings.decimalSymbol = locale.decimalPoint().toStdU16String();
    const TranslatedDateFormat date = translateDateFormat(locale.dateFormat(QLocale::ShortFormat));
    settings.dateSeparator = date.separator;
    settings.shortDateFormat = date.pattern;
    for (int month = 1; month <= 12; ++month) {
        settings.shortMonthNames[month - 1]
            = locale.monthName(month, QLocale::ShortFormat).toStdU16String();
        settings.longMonthNames[month - 1]
            = locale.monthName(month, QLocale::LongFormat).toStdU16String();
    }
    // The record starts the week on Sunday; Qt counts Monday as 1 and Sunday as 7.
    for (int day = 0; day < 7; ++day) {
        const int qtDay = day == 0 ? 7 : day;
        settings.shortDayNames[day] = locale.dayName(qtDay, QLocale::ShortFormat).toStdU16String();
        settings.longDayNames[day] = locale.dayName(qtDay, QLocale::LongFormat).toStdU16String();
    }
    return settings;
}

#ifdef Q_OS_WIN

namespace {

/// One setting of the user's default locale, the user's own changes included; empty when it
/// cannot be read.
std::u16string userLocaleInfo(LCTYPE type)
{
    wchar_t buffer[256];
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 256);
    if (length <= 1)
        return {};
    return QString::fromWCharArray(buffer, length - 1).toStdU16String();
}

} // namespace

RegionalSettings loadRegionalSettings()
{
    // Read from Windows itself each time, as Qt's system locale keeps what it read at start-up:
    // after a change in the Region settings the new values are in effect at once.
    LocaleSettings settings;
    settings.decimalSymbol = userLocaleInfo(LOCALE_SDECIMAL);
    settings.dateSeparator = userLocaleInfo(LOCALE_SDATE);
    // Windows writes the short date format in the codes Qt's formats use.
    settings.shortDateFormat
        = translateDateFormat(QString::fromStdU16String(userLocaleInfo(LOCALE_SSHORTDATE))).pattern;
    for (int month = 0; month < 12; ++month) {
        settings.shortMonthNames[month] = userLocaleInfo(LOCALE_SABBREVMONTHNAME1 + month);
        settings.longMonthNames[month] = userLocaleInfo(LOCALE_SMONTHNAME1 + month);
    }
    // Windows counts from Monday (1) to Sunday (7), the record from Sunday.
    for (int day = 0; day < 7; ++day) {
        const int windowsDay = day == 0 ? 6 : day - 1;
        settings.shortDayNames[day] = userLocaleInfo(LOCALE_SABBREVDAYNAME1 + windowsDay);
        settings.longDayNames[day] = userLocaleInfo(LOCALE_SDAYNAME1 + windowsDay);
    }
    return regionalSettingsFrom(settings);
}

#else

RegionalSettings loadRegionalSettings()
{
    const QLocale system = QLocale::system();
    LocaleSettings settings = localeSettingsFrom(system);
    // Under the C (POSIX) locale for dates the process has no date settings of its own, and
    // takes those of English (United States), as a program that finds no locale does. No real
    // locale shares the C locale's short date format.
    if (system.dateFormat(QLocale::ShortFormat) == QLocale::c().dateFormat(QLocale::ShortFormat)) {
        const LocaleSettings english
            = localeSettingsFrom(QLocale(QLocale::English, QLocale::UnitedStates));
        settings.dateSeparator = english.dateSeparator;
        settings.shortDateFormat = english.shortDateFormat;
    }
    return regionalSettingsFrom(settings);
}

#endif
