#include "toolkit_translation.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void installToolkitTranslation(QCoreApplication &application)
{
    // Qt's Arabic, Hebrew and Persian catalogues turn the whole application right to left, which
    // would mirror the window's texts ("Calculate Interest %" shown as "% Calculate Interest"):
    // the direction is fixed before the catalogue comes, so that the catalogue no longer decides
    // it. Fixed as it is now: left to right, or right to left when the user asked for it with
    // Qt's -reverse, which QGuiApplication has read by now.
    QGuiApplication::setLayoutDirection(QGuiApplication::layoutDirection());
    // The widgets and print support the program uses are all qtbase's; qt_XX would pull in the
    // catalogues of modules it never loads.
    auto *translator = new QTranslator(&application);
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
