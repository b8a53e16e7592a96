/*
 * Checks the rule that turns a program's path into its title: the folders go, the name is cut at
 * its first full stop, the first character stays and the rest becomes lower case. One table of
 * paths drives the rule directly, and a separate check asks for the title of the running test
 * program.
 */
#include "application_title.h"

#include <QTest>

class ApplicationTitleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void titleFromPath_data();
    void titleFromPath();
    void titleOfThisProcess();
};

void ApplicationTitleTest::titleFromPath_data()
{
    // clang-format off
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("upper case name and extension") << "/opt/SAVINGS.EXE" << "Savings";
    QTest::newRow("cut at the first full stop") << "/opt/savings.old.exe" << "savings";
    QTest::newRow("first character kept as it is") << "savings" << "savings";
    QTest::newRow("folders with full stops ignored") << "/home/a.b/C.D/SaVings.x" << "Savings";
    QTest::newRow("relative path") << "./SAVINGS" << "Savings";
    QTest::newRow("our executable") << "/usr/bin/compound-interest" << "compound-interest";
    QTest::newRow("non-ASCII letters lowered") << QStringLiteral("/x/ÉCOLE.BIN")
                                               << QStringLiteral("École");
    // The cut falls at position 0, so the title is empty rather than the whole name.
    QTest::newRow("name starting with a full stop") << "/x/.hidden" << "";
    QTest::newRow("empty path") << "" << "";
    // clang-format on
}

void ApplicationTitleTest::titleFromPath()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(applicationTitleFrom(path), title);
}

void ApplicationTitleTest::titleOfThisProcess()
{
    // Depends on the file name of the test's executable: renaming the build target breaks it.
    QCOMPARE(applicationTitle(), QStringLiteral("shell_application_title_test"));
}

QTEST_GUILESS_MAIN(ApplicationTitleTest)
#include "shell_application_title_test.moc"
