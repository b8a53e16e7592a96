#include "printer.h"

#include "printable_font.h"
#include "printer_failure.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <winspool.h>
#else
#include <cups/cups.h>

#include <dlfcn.h>
#endif

#include <string>

namespace {

[[noreturn]] void fail(std::u16string_view text)
{
    throw EPrinter(std::u16string(text));
}

#ifdef Q_OS_WIN
/// Windows hands a job to its spooler through Qt's print engine, whose EndDoc answer
/// QPainter::end() already reports: no second source to ask.
bool submittedAndRefused(const QPrinter &)
{
    return false;
}

/// Throws the system's own failure when Windows could not tell its default printer: the code
/// GetDefaultPrinterW leaves and the system's description of it (FormatMessageW). Having no
/// default printer (ERROR_FILE_NOT_FOUND) is no failure of the system.
void throwIfDefaultPrinterLookupFailed()
{
    DWORD size = 0;
    if (GetDefaultPrinterW(nullptr, &size) || GetLastError() == ERROR_INSUFFICIENT_BUFFER)
        return;
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND)
        return;
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
            | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    QString description = length ? QString::fromWCharArray(buffer, int(length)).trimmed() : QString();
    LocalFree(buffer);
    throw EOSError(int(code), description.toStdString());
}
#else
/// Whether QPainter::end() handed the job to a CUPS queue: Qt spools a native job into a
/// temporary file and submits it with cupsPrintFile() at the end, but a job printed to a file
/// never reaches CUPS.
bool submittedToCups(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty();
}

/// The answer to the last CUPS request of this thread, and the name CUPS gives it.
/// libcups is taken from the process rather than linked: Qt's CUPS print plugin has loaded it
/// (privately, so its symbols are not global) by the time a printer was looked up or a job
/// submitted, and linking it would load it, with the TLS and Kerberos libraries it needs, into
/// every start of the program.
struct CupsAnswer
{
    ipp_status_t status = IPP_STATUS_OK;
    std::string name;
};

CupsAnswer lastCupsAnswer()
{
    CupsAnswer answer;
    void *libcups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!libcups)
        return answer; // no CUPS in the process: nothing was asked of it
    const auto lastError
        = reinterpret_cast<decltype(&cupsLastError)>(dlsym(libcups, "cupsLastError"));
    const auto errorString
        = reinterpret_cast<decltype(&ippErrorString)>(dlsym(libcups, "ippErrorString"));
    if (lastError)
        answer.status = lastError();
    if (errorString)
        answer.name = errorString(answer.status);
    dlclose(libcups); // drops only the reference taken above
    return answer;
}

/// Whether the last CUPS request of this thread failed. cupsPrintFile() always ends with a
/// request of its own, so right after a submission this is that submission's answer.
bool cupsRefusedLastRequest()
{
    return lastCupsAnswer().status > IPP_STATUS_OK_EVENTS_COMPLETE;
}

/// Whether the job just ended went to CUPS and CUPS refused it.
bool submittedAndRefused(const QPrinter &printer)
{
    return submittedToCups(printer) && cupsRefusedLastRequest();
}

/// Throws the system's failure when CUPS could not be asked for its default destination: Qt
/// finds no default both when CUPS has none (it answers "not found" when it has no queues at all)
/// and when CUPS could not be asked: only a server error is the latter.
void throwIfDefaultPrinterLookupFailed()
{
    const CupsAnswer answer = lastCupsAnswer();
    if (answer.status >= IPP_STATUS_ERROR_INTERNAL)
        throw EOSError(answer.status, answer.name);
}

#endif

/// Whether the printer's CUPS queue still exists; a printer writing a file always does.
bool queueExists(const QPrinter &printer)
{
    return printer.outputFormat() != QPrinter::NativeFormat
        || QPrinterInfo::availablePrinterNames().contains(printer.printerName());
}

} // namespace

std::unique_ptr<QPrinter> systemDefaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        throwIfDefaultPrinterLookupFailed();
        return nullptr;
    }
    if (!QPrinterInfo::availablePrinterNames().contains(info.printerName()))
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // The first print dialog opens on the printer's defaults, one of which is no collation.
    printer->setCollateCopies(false);
    usePrintableArea(*printer);
    return printer;
}

void usePrintableArea(QPrinter &printer)
{
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
}

PrinterObject::PrinterObject(DefaultPrinterLookup lookup)
    : lookup_(std::move(lookup))
{
}

PrinterObject::~PrinterObject()
{
    // A job still open when the program ends is ended, so that it is not lost.
    if (painter_.isActive())
        painter_.end();
}

QPrinter &PrinterObject::current()
{
    if (!printer_) {
        printer_ = lookup_();
        if (!printer_)
            fail(PrinterFailure::noDefaultPrinter);
    }
    return *printer_;
}

QPrinter &PrinterObject::currentForDialog()
{
    if (printer_ && !printing() && !queueExists(*printer_))
        printer_.reset();
    return current();
}

void PrinterObject::acceptChoice()
{
    if (printing())
        fail(PrinterFailure::printingInProgress);
    const QPrinter &printer = current();
    const bool described = printer.isValid() && queueExists(printer)
        && (printer.outputFormat() != QPrinter::NativeFormat || !QPrinterInfo(printer).isNull());
    if (!described)
        fail(PrinterFailure::operationNotSupported);
}

void PrinterObject::beginDoc()
{
    if (printing())
        fail(PrinterFailure::printingInProgress);
    if (!painter_.begin(&current()))
        fail(PrinterFailure::printerNotValid);
    painter_.setFont(printableFont(font_));
}

QPainter &PrinterObject::canvas()
{
    if (!printing())
        fail(PrinterFailure::notPrinting);
    return painter_;
}

void PrinterObject::newPage()
{
    if (!printing() || !printer_->newPage())
        fail(PrinterFailure::notPrinting);
}

void PrinterObject::endDoc()
{
    if (!printing())
        fail(PrinterFailure::notPrinting);
    const bool ended = painter_.end();
    if (!ended || submittedAndRefused(*printer_))
        fail(PrinterFailure::notPrinting);
}

PrinterObject &Printer()
{
    static PrinterObject printer;
    return printer;
}
