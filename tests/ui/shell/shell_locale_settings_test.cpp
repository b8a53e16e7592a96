/*
 * Checks how a locale becomes the regional settings record: the date format translation alone,
 * whole records for named locales, the system locale that a given environment selects, and the
 * reload after a locale change event. Where records are compared, settingsText turns them into one
 * string, so a mismatch shows the fields together. The environment cases start this same
 * executable again with printSettingsArgument; main tests for that argument before it creates an
 * Application, prints the loaded record and ends, and the parent compares the output. In the
 * normal mode main fixes the process to a German locale first, which the reload test relies on.
 */
#include "shell_test_support.h"

#include "locale_settings.h"

#include <QLocale>
#include <QProcess>

#include <cstdio>
#include <cstring>

namespace {

QString qString(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

/// The fields of the record the tests look at, one per line.
QString settingsText(const RegionalSettings &settings)
{
    // One arg() call fills all eight places in a single pass, so a percent sign inside a value is
    // not taken for a place marker. The names read are the two ends of the month and long day
    // lists, with Sunday at index 0, so a list that is shifted or starts on Monday shows up.
    return QStringLiteral("decimal separator: %1\ndate separator: %2\nshort date pattern: %3\n"
                          "January: %4\nDecember: %5\nSunday: %6 %7\nSaturday: %8\n")
        .arg(QChar(settings.decimalSeparator), QChar(settings.dateSeparator),
            qString(settings.shortDatePattern), qString(settings.longMonthNames[0]),
            qString(settings.longMonthNames[11]), qString(settings.shortDayNames[0]),
            qString(settings.longDayNames[0]), qString(settings.longDayNames[6]));
}

/// Run as a child with this argument, the test program prints the settings it loads at start-up,
/// before any application object exists, and ends.
constexpr char printSettingsArgument[] = "--print-loaded-settings";

} // namespace

// A slot ending in _data fills the table for the test it is named after, which Qt Test runs once
// per row. localeChangeReloadsAsAWhole has no table and is the one test that overwrites the shared
// record; the others work on records of their own or in a child process.
class LocaleSettingsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void translateDateFormat_data();
    void translateDateFormat();
    void settingsOfLocale_data();
    void settingsOfLocale();
    void systemLocaleFollowsEnvironment_data();
    void systemLocaleFollowsEnvironment();
    void localeChangeReloadsAsAWhole();
};

void LocaleSettingsTest::translateDateFormat_data()
{
    // clang-format off
    QTest::addColumn<QString>("qtFormat");
    QTest::addColumn<QString>("pattern");
    // The separator is at most one character. "yyyy. MM. dd." expects "." and not ". ", and an
    // empty string means that no unquoted character between the fields counts as one.
    QTest::addColumn<QString>("separator");
    QTest::newRow("en_US") << "M/d/yy" << "m/d/yy" << "/";
    QTest::newRow("de_DE") << "dd.MM.yy" << "dd.mm.yy" << ".";
    QTest::newRow("fr_FR") << "dd/MM/yyyy" << "dd/mm/yyyy" << "/";
    QTest::newRow("sv_SE") << "yyyy-MM-dd" << "yyyy-mm-dd" << "-";
    QTest::newRow("hu_HU") << "yyyy. MM. dd." << "yyyy. mm. dd." << ".";
    QTest::newRow("C") << "d MMM yyyy" << "d mmm yyyy" << " ";
    // Quoted text passes through with its quotes and is not searched for a separator: here the
    // full stop comes from between the fields, and in the "quoted words" row it is the space
    // before 'de'.
    QTest::newRow("bg_BG, quoted text") << QStringLiteral("d.MM.yy 'г'.")
                                        << QStringLiteral("d.mm.yy 'г'.") << ".";
    QTest::newRow("ar_EG, marks are no separator")
        << QStringLiteral("d\u200F/M\u200F/yyyy") << QStringLiteral("d\u200F/m\u200F/yyyy") << "/";
    QTest::newRow("names") << "dddd, MMMM d, yyyy" << "dddd, mmmm d, yyyy" << ",";
    QTest::newRow("quoted words") << "d 'de' MMMM 'de' yyyy" << "d 'de' mmmm 'de' yyyy" << " ";
    // Two apostrophes are Qt's way to write a literal one. The pattern puts it in double quotes
    // instead, and it does not count as a separator.
    QTest::newRow("doubled apostrophe") << "dd''MM" << "dd\"'\"mm" << "";
    // The doubled apostrophe sits inside quoted text, so the pattern closes the single quotes
    // after o, adds the apostrophe in double quotes, and opens single quotes again for clock.
    QTest::newRow("apostrophe in quoted text") << "d 'o''clock' M" << "d 'o'\"'\"'clock' m" << " ";
    // Letters that Qt takes as plain text without quotes gain single quotes in the pattern, and
    // they are not separators either.
    QTest::newRow("unquoted letters") << QStringLiteral("yyyy年M月d日")
                                      << QStringLiteral("yyyy'年'm'月'd'日'") << "";
    QTest::newRow("double quote") << "d\"M" << "d'\"'m" << "";
    QTest::newRow("lone y is text to Qt") << "d.M.y" << "d.m.'y'" << ".";
    QTest::newRow("no separator") << "yyyyMMdd" << "yyyymmdd" << "";
    // clang-format on
}

void LocaleSettingsTest::translateDateFormat()
{
    QFETCH(QString, qtFormat);
    QFETCH(QString, pattern);
    QFETCH(QString, separator);
    // The leading :: is needed: inside this class the plain name finds the test slot, which hides
    // the free function.
    const TranslatedDateFormat translated = ::translateDateFormat(qtFormat);
    QCOMPARE(qString(translated.pattern), pattern);
    QCOMPARE(qString(translated.separator), separator);
}

void LocaleSettingsTest::settingsOfLocale_data()
{
    // clang-format off
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("settings");
    QTest::newRow("en_US") << "en_US"
                           << "decimal separator: .\ndate separator: /\n"
                              "short date pattern: m/d/yy\nJanuary: January\nDecember: December\n"
                              "Sunday: Sun Sunday\nSaturday: Saturday\n";
    // The record's pattern has a slash wherever the date separator goes. The German format
    // translates to dd.mm.yy with separator "." in the table above, while the record holds
    // dd/mm/yy and keeps the "." in its own field.
    QTest::newRow("de_DE") << "de_DE"
                           << "decimal separator: ,\ndate separator: .\n"
                              "short date pattern: dd/mm/yy\nJanuary: Januar\nDecember: Dezember\n"
                              "Sunday: So. Sonntag\nSaturday: Samstag\n";
    QTest::newRow("fr_FR") << "fr_FR"
                           << QStringLiteral("decimal separator: ,\ndate separator: /\n"
                                             "short date pattern: dd/mm/yyyy\nJanuary: janvier\n"
                                             "December: décembre\nSunday: dim. dimanche\n"
                                             "Saturday: samedi\n");
    // clang-format on
}

void LocaleSettingsTest::settingsOfLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, settings);
    // The locale is named outright, so this runs both conversion steps without touching the
    // environment or the shared record.
    QCOMPARE(settingsText(regionalSettingsFrom(localeSettingsFrom(QLocale(locale)))), settings);
}

void LocaleSettingsTest::systemLocaleFollowsEnvironment_data()
{
    // clang-format off
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("settings");
    const QString english = QStringLiteral("January: January\nDecember: December\n"
                                           "Sunday: Sun Sunday\nSaturday: Saturday\n");
    const QString german = QStringLiteral("January: Januar\nDecember: Dezember\n"
                                          "Sunday: So. Sonntag\nSaturday: Samstag\n");
    QTest::newRow("LANG=en_US") << QStringList { "LANG=en_US.UTF-8" }
                                << "decimal separator: .\ndate separator: /\n"
                                   "short date pattern: m/d/yy\n" + english;
    QTest::newRow("LANG=de_DE") << QStringList { "LANG=de_DE.UTF-8" }
                                << "decimal separator: ,\ndate separator: .\n"
                                   "short date pattern: dd/mm/yy\n" + german;
    QTest::newRow("LC_ALL=fr_FR beats LANG")
        << QStringList { "LANG=de_DE.UTF-8", "LC_ALL=fr_FR.UTF-8" }
        << QStringLiteral("decimal separator: ,\ndate separator: /\n"
                          "short date pattern: dd/mm/yyyy\nJanuary: janvier\n"
                          "December: décembre\nSunday: dim. dimanche\nSaturday: samedi\n");
    // The categories mix: the decimal comma is German, while the date fields and the names stay
    // English.
    QTest::newRow("LC_NUMERIC=de_DE, LANG=en_US")
        << QStringList { "LANG=en_US.UTF-8", "LC_NUMERIC=de_DE.UTF-8" }
        << "decimal separator: ,\ndate separator: /\nshort date pattern: m/d/yy\n" + english;
    // LC_TIME decides the date separator, the pattern and the month and day names together; the
    // decimal point still follows LANG.
    QTest::newRow("LC_TIME=de_DE, LANG=en_US")
        << QStringList { "LANG=en_US.UTF-8", "LC_TIME=de_DE.UTF-8" }
        << "decimal separator: .\ndate separator: .\nshort date pattern: dd/mm/yy\n" + german;
    // The C locale's own format would be d MMM yyyy, as in the "C" row of the first table; the
    // expected m/d/yy is the American one.
    QTest::newRow("LANG=C counts as en_US") << QStringList { "LANG=C" }
                                            << "decimal separator: .\ndate separator: /\n"
                                               "short date pattern: m/d/yy\n" + english;
    QTest::newRow("no locale at all") << QStringList {}
                                      << "decimal separator: .\ndate separator: /\n"
                                         "short date pattern: m/d/yy\n" + english;
    // clang-format on
}

void LocaleSettingsTest::systemLocaleFollowsEnvironment()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, settings);
    // The system locale is read from the environment once per process, so each case is a child.
    QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
    // main has put LC_ALL=de_DE.UTF-8 into this process, and systemEnvironment() copies it. Left
    // in, it would beat the LANG of each row. keys() returns a separate list, so removing entries
    // does not disturb the loop.
    for (const QString &name : childEnvironment.keys()) {
        if (name == u"LANG" || name == u"LANGUAGE" || name.startsWith(u"LC_"))
            childEnvironment.remove(name);
    }
    // Splits at the first equals sign: "LC_TIME=de_DE.UTF-8" gives the name LC_TIME and the value
    // de_DE.UTF-8.
    for (const QString &setting : environment)
        childEnvironment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    QProcess child;
    child.setProcessEnvironment(childEnvironment);
    child.start(
        QCoreApplication::applicationFilePath(), { QString::fromLatin1(printSettingsArgument) });
    // False if the child never started or is still running after the default 30 seconds.
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitCode(), 0);
    // main writes UTF-8 whatever locale the child runs under, so the output is decoded as UTF-8
    // too; "décembre" depends on it.
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), settings);
}

void LocaleSettingsTest::localeChangeReloadsAsAWhole()
{
    // The test runs under de_DE (see main), so a reload gives the German settings, field by field.
    RegionalSettings stale;
    // Fills each field that settingsText prints with a value no locale gives, so a field the
    // reload misses would show as x.
    stale.decimalSeparator = u'x';
    stale.dateSeparator = u'x';
    stale.shortDatePattern = u"x";
    stale.longMonthNames[0] = u"x";
    stale.longMonthNames[11] = u"x";
    stale.shortDayNames[0] = u"x";
    stale.longDayNames[0] = u"x";
    stale.longDayNames[6] = u"x";
    regionalSettings() = stale;

    QEvent localeChange(QEvent::LocaleChange);
    // sendEvent returns once the event has been handled, so the record can be compared at once,
    // and the event may live on the stack.
    QCoreApplication::sendEvent(qApp, &localeChange);

    QCOMPARE(settingsText(regionalSettings()),
        QStringLiteral("decimal separator: ,\ndate separator: .\nshort date pattern: dd/mm/yy\n"
                       "January: Januar\nDecember: Dezember\nSunday: So. Sonntag\n"
                       "Saturday: Samstag\n"));
}

int main(int argc, char **argv)
{
    // Only this exact single argument selects the child mode; other arguments go on to Qt Test.
    if (argc == 2 && std::strcmp(argv[1], printSettingsArgument) == 0) {
        std::fputs(settingsText(loadRegionalSettings()).toUtf8().constData(), stdout);
        return 0;
    }
    // A locale of the test's own, whatever the machine's: the one a locale change reloads.
    qputenv("LC_ALL", "de_DE.UTF-8");
    // Created after LC_ALL is set, because the system locale is read once per process.
    Application application(argc, argv);
    LocaleSettingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "shell_locale_settings_test.moc"
