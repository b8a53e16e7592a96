#pragma once

#include <QString>

#include <exception>

struct FailureDescription;

/// The text of the start-up failure box: "Exception <class> in module <module> at <offset>.",
/// then the message with a full stop unless it is empty or already ends in one, each line ended
/// by a line break.
QString startupFailureText(
    const FailureDescription &failure, const QString &moduleName, quintptr offset);

/// Shows the start-up failure box for a failure that left the start-up: no owner window,
/// caption "Application Error", the error icon and one OK button. Returns once it is closed.
void showStartupFailure(const std::exception_ptr &failure);
