#pragma once

#include "exceptions.h"

#include <string>
#include <string_view>

/// A failure of the printer object: no printer, a job in the way, or a job the printer refused.
class EPrinter : public Exception
{
public:
    using Exception::Exception;
    const char *className() const override { return "EPrinter"; }
};

/// The printing system itself failed while the default printer was looked up: CUPS answered with
/// a server error (the server cannot be reached, or broke down). "System Error.  Code: %d." and,
/// on a new line, the name CUPS gives the code.
class EOSError : public Exception
{
public:
    EOSError(int errorCode, std::string_view description)
        : Exception(systemErrorText(errorCode, description))
    {
    }
    const char *className() const override { return "EOSError"; }

private:
    static std::u16string systemErrorText(int errorCode, std::string_view description)
    {
        const std::string text = "System Error.  Code: " + std::to_string(errorCode) + ".\n"
            + std::string(description);
        return { text.begin(), text.end() };
    }
};

// The texts of the printer failures, each with the Qt / CUPS condition that raises it.
//
// The numbered failure "I/O error %d" (EInOutError) is the check after each step of a text
// device. QPrinter and QPainter give no numbered result for a step, so our printer text device
// answers 0 for every step and raises the EPrinter failures below instead: on a printer that
// check never fires. It stays for any device that does report a result.
namespace PrinterFailure {

/// QPrinterInfo::defaultPrinter() is null, or names a queue that availablePrinterNames() does not
/// list, when the first current printer is needed: CUPS has no default destination, or the one
/// named by PRINTER, LPDEST or lpoptions is not one of its queues.
inline constexpr std::u16string_view noDefaultPrinter
    = u"There is no default printer currently selected";

/// A job is open on the printer object while another job is to start or the current printer is
/// to change after an OK in the print dialog.
inline constexpr std::u16string_view printingInProgress = u"Printing in progress";

/// The queue chosen in the print dialog cannot be described by CUPS any more (QPrinter::isValid()
/// is false, or CUPS no longer lists it, or QPrinterInfo finds no device for its name: the queue
/// was deleted while the dialog was open, or its PPD cannot be read).
inline constexpr std::u16string_view operationNotSupported
    = u"Operation not supported on selected printer";

/// QPainter::begin() on the current QPrinter answers false: Qt cannot open the job's output (for
/// CUPS, cupsTempFd() cannot create the spool file under TMPDIR; for a file, it cannot be
/// created).
inline constexpr std::u16string_view printerNotValid = u"Printer selected is not valid";

/// No job is open when a page or the job is to end or text is to be drawn; or CUPS refused the
/// job when Qt handed it over at QPainter::end(): cupsPrintFile(), whose answer Qt drops, left a
/// failing IPP status in cupsLastError(), for instance "not accepting jobs" after cupsreject.
inline constexpr std::u16string_view notPrinting = u"Printer is not currently printing";

} // namespace PrinterFailure
