#pragma once

#include <QString>

#include <exception>
#include <optional>

struct FailureDescription;

/// A place in the code of one module of the process.
struct CodePlace
{
    QString moduleName; ///< the module's file name, without its folder
    quintptr offset = 0; ///< from the module's start
};

/// The text of the start-up failure box: "Exception <class> in module <module> at <offset>.",
/// with "(unknown)" for the module and the offset when the place is not known, then the message
/// with a full stop unless it is empty or already ends in one, each line ended by a line break.
QString startupFailureText(const FailureDescription &failure, const std::optional<CodePlace> &place);

/// Shows the start-up failure box for a failure that left the start-up: no owner window,
/// caption "Application Error", the error icon and one OK button. Returns once it is closed.
void showStartupFailure(const std::exception_ptr &failure);
