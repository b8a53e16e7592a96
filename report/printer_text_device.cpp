#include "printer_text_device.h"

#include "printer.h"
#include "printer_failure.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

#include <cmath>

namespace {

/// The printable area in device units: its top-left corner from the canvas's origin, and the
/// whole units it holds.
struct PrintableArea
{
    QPointF origin;
    QSize size;
};

/// The printable area as the printer gives it, to a fraction of a device unit. Qt's own corner
/// of it, where the canvas's origin lies, is rounded to whole points and then to whole units
/// (an area from 18.5 pt starts at 19 pt), while the page layout keeps the printer's edges
/// exact: the text is drawn from the exact corner, and only whole units inside the exact edges
/// are laid out, so that no line reaches past them.
PrintableArea printableArea(const QPaintDevice &page)
{
    const auto *paged = dynamic_cast<const QPagedPaintDevice *>(&page);
    if (!paged)
        return { QPointF(), QSize(page.width(), page.height()) };
    const QPageLayout layout = paged->pageLayout();
    const qreal scale = page.logicalDpiX() / 72.0;
    const QRect rounded = layout.paintRectPixels(page.logicalDpiX());
    const QRectF exact = layout.paintRect(QPageLayout::Point);
    // Whole units within a length; a hair of slack for exact edges.
    const auto units = [scale](qreal points) { return int(std::floor(points * scale + 1e-6)); };
    return { exact.topLeft() * scale - QPointF(rounded.topLeft()),
        QSize(units(exact.width()), units(exact.height())) };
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
    const PrintableArea area = printableArea(*canvas.device());
    origin_ = area.origin;
    layout_.emplace(canvas.fontMetrics(), area.size, static_cast<PageSink &>(*this));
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
    canvas.drawText(
        origin_ + QPointF(topLeft.x(), topLeft.y() + canvas.fontMetrics().ascent()), text);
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
