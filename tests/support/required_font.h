#pragma once

// Tests that measure text name the face they measure. Without it fontconfig quietly substitutes
// another, and the figures are wrong for a reason the failure does not tell; so such a test
// checks first that the face it names is the one Qt resolves, and fails at once otherwise.

#include <QFont>
#include <QFontInfo>
#include <QString>
#include <QTest>

/// Empty when `family` resolves to itself; otherwise why not, naming the Debian package that
/// ships it.
inline QString missingFont(const QString &family, const QString &package)
{
    const QString resolved = QFontInfo(QFont(family)).family();
    if (resolved == family)
        return {};
    return QStringLiteral("the font \"%1\" is not installed (Debian package %2); Qt resolved "
                          "\"%3\" instead")
        .arg(family, package, resolved);
}

/// Fails the current test function at once unless `family` resolves to itself.
#define REQUIRE_FONT(family, package)                                                              \
    do {                                                                                           \
        const QString fontMissing = missingFont(QStringLiteral(family), QStringLiteral(package));  \
        QVERIFY2(fontMissing.isEmpty(), qPrintable(fontMissing));                                  \
    } while (false)
