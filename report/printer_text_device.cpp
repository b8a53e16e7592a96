#include "printer_text_device.h"

#include "printer.h"
#include "printer_failure.h"

#include <QPaintDevice>

PrinterTextDevice::PrinterTextDevice(PrinterObject &printer)
    : printer_(printer)
{
}

int PrinterTextDevice::open()
{
    printer_.beginDoc();
    QPainter &canvas = printer_.canvas();
    // The painter's origin is the top-left of the printable area, and the device's size is
    // that area's, both in device units.
    const QPaintDevice &page = *canvas.device();
    layout_.emplace(
        canvas.fontMetrics(), QSize(page.width(), page.height()), static_cast<PageSink &>(*this));
    return 0;
}

void PrinterTextDevice::write(std::u16string_view text)
{
    layout().write(QString::fromUtf16(text.data(), qsizetype(text.size())));
}

int PrinterTextDevice::endLine()
{
    layout().endLine();
    return 0;
}

int PrinterTextDevice::close()
{
    layout_.reset();
    printer_.endDoc();
    return 0;
}

void PrinterTextDevice::drawText(QPoint topLeft, const QString &text)
{
    QPainter &canvas = printer_.canvas();
    canvas.drawText(topLeft + QPoint(0, canvas.fontMetrics().ascent()), text);
}

void PrinterTextDevice::newPage()
{
    printer_.newPage();
}

TextPageLayout &PrinterTextDevice::layout()
{
    // Writing needs this device's job to be open.
    if (!layout_ || !printer_.printing())
        throw EPrinter(std::u16string(PrinterFailure::notPrinting));
    return *layout_;
}
