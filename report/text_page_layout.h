#pragma once

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPoint>
#include <QSize>
#include <QString>

/// Receives what the page layout places: pieces of text at device positions, and page breaks.
class PageSink
{
public:
    virtual ~PageSink() = default;

    /// Draws text whose top-left corner is at topLeft (device units, printable area).
    virtual void drawText(QPoint topLeft, const QString &text) = 0;
    /// Ends the current page and starts the next one.
    virtual void newPage() = 0;
};

/// The page layout of the printer text device, in device units over the printable area:
/// writing starts at the top-left; pieces of one line continue each other; a line too long for
/// the width goes on at the left edge of the next line, broken where the width runs out, inside
/// a word if need be, so that no piece drawn is wider than the room left for it; a line end moves down by the text height + 2, or by the character height
/// for an empty line, and starts a new page when the next line would not fit. In a text, a tab
/// moves to the next stop (every eight average character widths), a form feed starts a new
/// page, a line feed ends the line and a carriage return moves nothing.
class TextPageLayout
{
public:
    TextPageLayout(const QFontMetrics &metrics, QSize printableArea, PageSink &sink);

    /// Places a piece of the current line.
    void write(const QString &text);
    /// Ends the current line.
    void endLine();
    /// Where the next piece starts.
    QPoint position() const { return { x_, y_ }; }

private:
    void placeRun(QStringView run);
    void tab();
    void formFeed();

    QFontMetrics metrics_;
    QFontMetricsF exactMetrics_; ///< the same font, for widths to the fraction of a unit
    QSize area_;
    PageSink &sink_;
    int tabWidth_;
    int x_ = 0;
    int y_ = 0;
    int lineHeight_ = 0; ///< height of the text drawn on the current line; 0 while none
};
