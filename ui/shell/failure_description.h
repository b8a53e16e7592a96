#pragma once

#include <QString>

#include <exception>

/// A caught failure as the boxes show it: its class name and its message, and for one of the
/// program's own, an address in the code that raised it.
struct FailureDescription
{
    QString className;
    QString message;
    const void *raisedAt = nullptr;
};

/// Describes a caught failure: one of the program's own by its class name and message, any other
/// C++ exception (the last net only) by its type name and, for std::exception, what() it tells.
FailureDescription describeFailure(const std::exception_ptr &failure);

/// The message the failure message box shows: that of the innermost wrapped failure (wrapped with
/// std::throw_with_nested) when it is not empty, else the failure's own.
QString innermostMessage(const std::exception_ptr &failure);
