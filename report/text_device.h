#pragma once

#include "exceptions.h"

#include <string_view>

/// A text-file device the report is written through: open, pieces of text, line ends, close.
/// The open, each line end and the close answer a result, 0 for success, that the writer checks;
/// a piece's failure shows in the result of its line end, as with a buffered text file. A device
/// may also throw failures of its own.
class TextDevice
{
public:
    virtual ~TextDevice() = default;

    /// Starts the output (on a printer: the job and its first page) at the top-left.
    virtual int open() = 0;
    /// Writes a piece of the current line; the next piece continues it.
    virtual void write(std::u16string_view text) = 0;
    /// Ends the current line.
    virtual int endLine() = 0;
    /// Ends the output (on a printer: the last page and the job, which then gets printed).
    virtual int close() = 0;
};

/// The check after a device step: a non-zero result is the failure "I/O error %d".
inline void checkStep(int result)
{
    if (result != 0)
        throw EInOutError(result);
}
