#pragma once

// Ends a Qt test function that cannot run on this machine because a tool is missing. On a
// developer's machine it is skipped; under CI=true it fails, naming what was missing: CI's own
// scripts install everything the tests need, so a skip there would only hide a missing install
// step behind a green run. skip_or_fail.sh is the same rule for the test scripts.

#include <QString>
#include <QTest>

/// Whether the tests run under CI (CI=true), where no test may be skipped.
inline bool runningUnderCi()
{
    return qEnvironmentVariable("CI") == u"true";
}

/// The failure message for a test that cannot run under CI.
inline QByteArray cannotRunUnderCi(const char *reason)
{
    return "cannot run: " + QByteArray(reason) + " (under CI=true no test may be skipped)";
}

/// Skips the current test function for `reason` (a string literal), or fails it under CI=true.
#define SKIP_OR_FAIL(reason)                                                                       \
    do {                                                                                           \
        if (runningUnderCi())                                                                      \
            QFAIL(cannotRunUnderCi(reason).constData());                                           \
        QSKIP(reason);                                                                             \
    } while (false)
