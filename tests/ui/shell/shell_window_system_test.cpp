// The entry sequence where no X display is there: the platforms that need none still start the
// window, and Qt's messages on the way are still printed; asking for one that needs a display
// ends with one line and exit code 1.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class WindowSystemTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startWithoutDisplay_data();
    void startWithoutDisplay();
};

void WindowSystemTest::startWithoutDisplay_data()
{
    // clang-format off
    QTest::addColumn<QString>("platformVariable"); // QT_QPA_PLATFORM, unset when empty
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    // After a start, a text the standard error must hold; after a failure, the whole of it.
    QTest::addColumn<QString>("errors");
    QTest::newRow("QT_QPA_PLATFORM=offscreen")
        << "offscreen" << QStringList() << 0 << "shown\n" << "";
    QTest::newRow("-platform offscreen")
        << "" << QStringList { "-platform", "offscreen" } << 0 << "shown\n" << "";
    QTest::newRow("-platform before QT_QPA_PLATFORM")
        << "xcb" << QStringList { "-platform", "offscreen" } << 0 << "shown\n" << "";
    // Qt tries the platforms of a list in turn; the warning about the first is still printed.
    QTest::newRow("a list that falls back to offscreen")
        << "nonesuch;offscreen" << QStringList() << 0 << "shown\n"
        << "Could not find the Qt platform plugin \"nonesuch\"";
    QTest::newRow("X11 with no display")
        << "" << QStringList() << 1 << ""
        << "compound-interest: cannot open display: DISPLAY is not set\n";
    QTest::newRow("QT_QPA_PLATFORM=xcb with no display")
        << "xcb" << QStringList() << 1 << ""
        << "compound-interest: cannot open display: DISPLAY is not set\n";
    // clang-format on
}

void WindowSystemTest::startWithoutDisplay()
{
    QFETCH(QString, platformVariable);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errors);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    if (!platformVariable.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platformVariable);
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(
        QStringLiteral(SHELL_STARTUP_PROBE), QStringList { QStringLiteral("close") } + arguments);
    QVERIFY(probe.waitForFinished());
    const QString shownErrors = QString::fromLocal8Bit(probe.readAllStandardError());
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QVERIFY2(probe.exitCode() == exitCode, qPrintable(shownErrors));
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()), output);
    if (exitCode != 0)
        QCOMPARE(shownErrors, errors);
    else
        QVERIFY2(shownErrors.contains(errors), qPrintable(shownErrors));
}

QTEST_GUILESS_MAIN(WindowSystemTest)
#include "shell_window_system_test.moc"
