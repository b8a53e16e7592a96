#include "printer_text_device.h"

#include "printer.h"
#include "printer_failure.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

#include <algorithm>
#include <cmath>

namespace {

/// The printable area of the canvas's device in whole device units. Qt rounds the area's corner
/// and size to the nearest unit, so its last unit may reach a fraction of one past the area's
/// edge (595 pt at 1200 dpi are 9916.67 units, and Qt's page is 9917 wide): only whole units
/// inside the area are kept.
QSize printableArea(const QPaintDevice &page)
{
    const auto *paged = dynamic_cast<const QPagedPaintDevice *>(&page);
    if (!paged)
        return { page.width(), page.height() };
    const QPageLayout layout = paged->pageLayout();
    const int dotsPerInch = page.logicalDpiX();
    const QRect corner = layout.paintRectPixels(dotsPerInch);
    const QRectF exact = layout.paintRect(QPageLayout::Point);
    // Whole units from the page's edge to the area's far edges; a hair of slack for exact edges.
    const auto units = [dotsPerInch](qreal points) {
        return int(std::floor(points * dotsPerInch / 72.0 + 1e-6));
    };
    return { std::min(page.width(), units(exact.right()) - corner.left()),
        std::min(page.height(), units(exact.bottom()) - corner.top()) };
}

} // namespace

PrinterTextDevice::PrinterTextDevice(PrinterObject &printer)
    : printer_(printer)
{
}

int PrinterTextDevice::open()
{
    printer_.beginDoc();
    QPainter &canvas = printer_.canvas();
    // The painter's origin is the top-left of the printable area, in device units.
    layout_.emplace(canvas.fontMetrics(), printableArea(*canvas.device()),
        static_cast<PageSink &>(*this));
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
