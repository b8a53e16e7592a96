#include "skip_or_fail.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

class EntrySequenceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exitCode_data();
    void exitCode();
    void startupFailureNamesTheCodeThatRaisedIt();
};

void EntrySequenceTest::exitCode_data()
{
    // clang-format off
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // a regular expression for the whole output
    QTest::newRow("main window closed") << "close" << 0 << "shown\n";
    QTest::newRow("start-up failure")
        << "fail" << 1
        << "caption: Application Error\nicon: error\nowner: none\nmodal: application\n"
           "buttons: OK\n"
           "text: Exception EConvertError in module shell_startup_probe at [0-9A-F]{16}\\.\n"
           "'x' is not a valid floating point value\\.\n";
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
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), exitCode);
    const QString shown = QString::fromUtf8(probe.readAllStandardOutput());
    QVERIFY2(
        QRegularExpression(QRegularExpression::anchoredPattern(output)).match(shown).hasMatch(),
        qPrintable(shown));
}

void EntrySequenceTest::startupFailureNamesTheCodeThatRaisedIt()
{
    QProcess probe;
    probe.start(QStringLiteral(SHELL_STARTUP_PROBE), { QStringLiteral("fail") });
    QVERIFY(probe.waitForFinished());
    const QString shown = QString::fromUtf8(probe.readAllStandardOutput());
    const QRegularExpressionMatch at
        = QRegularExpression(QStringLiteral(" at ([0-9A-F]{16})\\.\n")).match(shown);
    QVERIFY2(at.hasMatch(), qPrintable(shown));
    bool read = false;
    const qulonglong offset = at.captured(1).toULongLong(&read, 16);
    QVERIFY(read);
    QVERIFY(
        offset > 0 && offset < qulonglong(QFileInfo(QStringLiteral(SHELL_STARTUP_PROBE)).size()));

    // With debug information, the offset leads back to the line of the probe that throws.
    const QString addr2line = QStandardPaths::findExecutable(QStringLiteral("addr2line"));
    if (addr2line.isEmpty())
        SKIP_OR_FAIL("addr2line is not installed");
    QProcess lookup;
    lookup.start(addr2line,
        { QStringLiteral("-i"), QStringLiteral("-e"), QStringLiteral(SHELL_STARTUP_PROBE),
            QString::number(offset - 1, 16) });
    QVERIFY(lookup.waitForFinished());
    const QString places = QString::fromUtf8(lookup.readAllStandardOutput());
    if (places.startsWith(u"??"))
        SKIP_OR_FAIL("the probe has no debug information");
    QVERIFY2(places.contains(QStringLiteral("shell_startup_probe.cpp:")), qPrintable(places));
}

QTEST_GUILESS_MAIN(EntrySequenceTest)
#include "shell_entry_sequence_test.moc"
