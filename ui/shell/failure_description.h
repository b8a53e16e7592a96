#pragma once

#include <QString>

#include <exception>

/// A caught failure as the boxes show it: its class name and its message, and an address in the
/// code that raised it, in whatever module that code lies; nullptr when that is not known.
struct FailureDescription
{
    QString className;
    QString message;
    const void *raisedAt = nullptr;
};

/// Describes a caught failure: one of the program's own by its class name and message, any other
/// C++ exception (the last net only) by its type name and, for std::exception, what() it tells;
/// where the program raised it, or for another exception, where it was thrown (see throwSite).
FailureDescription describeFailure(const std::exception_ptr &failure);

/// The message the failure message box shows: that of the innermost wrapped failure (wrapped with
/// std::throw_with_nested) when it is not empty, else the failure's own.
QString innermostMessage(const std::exception_ptr &failure);
