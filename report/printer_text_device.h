#pragma once

#include "text_device.h"
#include "text_page_layout.h"

#include <QPointF>

#include <optional>

class PrinterObject;

/// The text device bound to the printer object: opening starts a job on the current printer,
/// text is placed by TextPageLayout in the canvas font, closing ends the job. Its steps answer
/// 0; the printer object's failures arrive as EPrinter.
class PrinterTextDevice final : public TextDevice, private PageSink
{
public:
    explicit PrinterTextDevice(PrinterObject &printer);

    int open() override;
    void write(std::u16string_view text) override;
    int endLine() override;
    int close() override;

private:
    void drawText(QPoint topLeft, const QString &text) override;
    void newPage() override;
    TextPageLayout &layout();

    PrinterObject &printer_;
    std::optional<TextPageLayout> layout_;
    QPointF origin_; ///< where the layout's top-left corner lies on the canvas
};
