#include "printer.h"

#include "printer_failure.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

#include <dlfcn.h>

namespace {

[[noreturn]] void fail(std::u16string_view text)
{
    throw EPrinter(std::u16string(text));
}

/// Whether QPainter::end() handed the job to a CUPS queue: Qt spools a native job into a
/// temporary file and submits it with cupsPrintFile() at the end, but a job printed to a file
/// never reaches CUPS.
bool submittedToCups(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty();
}

/// Whether the last CUPS request of this thread failed. cupsPrintFile() always ends with a
/// request of its own, so right after a submission this is that submission's answer.
/// libcups is taken from the process rather than linked: Qt's CUPS print plugin has loaded it
/// (privately, so its symbols are not global) by the time a job was submitted, and linking it
/// would load it, with the TLS and Kerberos libraries it needs, into every start of the program.
bool cupsRefusedLastRequest()
{
    void *libcups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!libcups)
        return false; // no CUPS in the process: nothing was submitted to it
    using LastError = decltype(&cupsLastError);
    const auto lastError = reinterpret_cast<LastError>(dlsym(libcups, "cupsLastError"));
    const bool refused = lastError && lastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
    dlclose(libcups); // drops only the reference taken above
    return refused;
}

} // namespace

std::unique_ptr<QPrinter> systemDefaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || !QPrinterInfo::availablePrinterNames().contains(info.printerName()))
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // The first print dialog opens on the printer's defaults, one of which is no collation.
    printer->setCollateCopies(false);
    return printer;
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

void PrinterObject::acceptChoice()
{
    if (printing())
        fail(PrinterFailure::printingInProgress);
    const QPrinter &printer = current();
    const bool described = printer.isValid()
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
    painter_.setFont(font_);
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
    if (!ended || (submittedToCups(*printer_) && cupsRefusedLastRequest()))
        fail(PrinterFailure::notPrinting);
}

PrinterObject &Printer()
{
    static PrinterObject printer;
    return printer;
}
