#include "skip_or_fail.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

/// The offset the start-up failure box shows, checked to lie inside the module's file.
qulonglong shownOffset(const QString &shown, const QString &modulePath)
{
    const QRegularExpressionMatch at
        = QRegularExpression(QStringLiteral(" at ([0-9A-F]{16})\\.\n")).match(shown);
    if (!at.hasMatch())
        return 0;
    bool read = false;
    const qulonglong offset = at.captured(1).toULongLong(&read, 16);
    return read && offset < qulonglong(QFileInfo(modulePath).size()) ? offset : 0;
}

/// The source lines that the return address at `offset` in a module comes from, by addr2line;
/// empty when addr2line is missing or the module has no debug information.
QString sourceOf(const QString &modulePath, qulonglong offset)
{
    const QString addr2line = QStandardPaths::findExecutable(QStringLiteral("addr2line"));
    if (addr2line.isEmpty())
        return QString();
    QProcess lookup;
    // The call that threw ends just before the return address.
    lookup.start(addr2line,
        { QStringLiteral("-i"), QStringLiteral("-e"), modulePath, QString::number(offset - 1, 16) });
    lookup.waitForFinished();
    const QString places = QString::fromUtf8(lookup.readAllStandardOutput());
    return places.startsWith(u"??") ? QString() : places;
}

} // namespace

class EntrySequenceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exitCode_data();
    void exitCode();
    void startupFailureNamesTheCodeThatRaisedIt();
    void startupFailureInAnotherModuleNamesThatModule();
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
    // Not the program, nor the place of the other failure thrown before at the same address.
    QTest::newRow("start-up failure that no throw raised")
        << "fail-untraced" << 1
        << "caption: Application Error\nicon: error\nowner: none\nmodal: application\n"
           "buttons: OK\n"
           "text: Exception std::runtime_error in module \\(unknown\\) at \\(unknown\\)\\.\n"
           "boom\\.\n";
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
    const qulonglong offset = shownOffset(shown, QStringLiteral(SHELL_STARTUP_PROBE));
    QVERIFY2(offset > 0, qPrintable(shown));

    // With debug information, the offset leads back to the line of the probe that throws.
    const QString places = sourceOf(QStringLiteral(SHELL_STARTUP_PROBE), offset);
    if (places.isEmpty())
        SKIP_OR_FAIL("addr2line is not installed, or the probe has no debug information");
    QVERIFY2(places.contains(QStringLiteral("shell_startup_probe.cpp:")), qPrintable(places));
}

void EntrySequenceTest::startupFailureInAnotherModuleNamesThatModule()
{
    // A preloaded library throws std::runtime_error while the real main window is made: the box
    // names that library, at the offset of its throw.
    const QString library = QStringLiteral(SHELL_FOREIGN_FAILURE);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), library);
    // A sanitizer's run time wants to be loaded first, which a preloaded library is instead.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
        environment.value(QStringLiteral("ASAN_OPTIONS"))
            + QStringLiteral(":verify_asan_link_order=0"));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(SHELL_STARTUP_PROBE), { QStringLiteral("close") });
    QVERIFY(probe.waitForFinished());
    QCOMPARE(probe.exitCode(), 1);
    const QString shown = QString::fromUtf8(probe.readAllStandardOutput());
    const QString expected = QStringLiteral("text: Exception std::runtime_error in module %1 at "
                                            "[0-9A-F]{16}\\.\nboom\\.\n$")
                                 .arg(QRegularExpression::escape(QFileInfo(library).fileName()));
    QVERIFY2(QRegularExpression(expected).match(shown).hasMatch(), qPrintable(shown));
    const qulonglong offset = shownOffset(shown, library);
    QVERIFY2(offset > 0, qPrintable(shown));

    const QString places = sourceOf(library, offset);
    if (places.isEmpty())
        SKIP_OR_FAIL("addr2line is not installed, or the library has no debug information");
    QVERIFY2(places.contains(QStringLiteral("shell_foreign_failure.cpp:")), qPrintable(places));
}

QTEST_GUILESS_MAIN(EntrySequenceTest)
#include "shell_entry_sequence_test.moc"
