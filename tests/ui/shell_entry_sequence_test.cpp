/*
 * Runs the start-up probe as a process of its own for each mode and compares its exit code and
 * standard output.
 */
#include <QProcess>
#include <QTest>

class EntrySequenceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exitCode_data();
    void exitCode();
};

void EntrySequenceTest::exitCode_data()
{
    // clang-format off
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::newRow("main window closed") << "close" << 0 << "shown\n";
    // The probe throws its message without a final full stop; the box is expected to add one,
    // after a first line naming the exception and the module.
    QTest::newRow("start-up failure")
        << "fail" << 1
        << "caption: Application Error\nicon: error\nowner: none\nmodal: application\n"
           "buttons: OK\n"
           "text: Exception EConvertError in module shell_startup_probe at 0000000000000000.\n"
           "'x' is not a valid floating point value.\n";
    // clang-format on
}

void EntrySequenceTest::exitCode()
{
    QFETCH(QString, mode);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QProcess probe;
    probe.start(QStringLiteral(SHELL_STARTUP_PROBE), { mode });
    QVERIFY(probe.waitForFinished());
    // Checked before the exit code, which has no meaning after a crash.
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), exitCode);
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()), output);
}

// Widgets exist only in the probe, so a core application is enough here.
QTEST_GUILESS_MAIN(EntrySequenceTest)
#include "shell_entry_sequence_test.moc"
