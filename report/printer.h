#pragma once

#include <QFont>
#include <QPainter>

#include <functional>
#include <memory>

class QPrinter;

/// The system's default printer as Qt sees it through CUPS, at high resolution, writing from its
/// printable area's corner; null when CUPS names no default or names a queue it does not list.
/// Throws EOSError when CUPS fails to answer.
std::unique_ptr<QPrinter> systemDefaultPrinter();

/// Makes the printer's page margins the edges of its printable area (from the queue's PPD), so
/// that its canvas starts at that area's top-left corner rather than Qt's default 10 pt in.
void usePrintableArea(QPrinter &printer);

/// The printer object: the current printer with its settings, the font of its canvas, and the
/// one job that may be open on it. It keeps the printer chosen last until it is destroyed.
/// Qt needs no event processing while a job is open, and none is done, so no other button can
/// change the figures in the middle of a report; the job guard stays all the same.
class PrinterObject
{
public:
    /// Finds the printer that becomes current when one is first needed; null when there is none.
    using DefaultPrinterLookup = std::function<std::unique_ptr<QPrinter>()>;

    explicit PrinterObject(DefaultPrinterLookup lookup = systemDefaultPrinter);
    ~PrinterObject();
    PrinterObject(const PrinterObject &) = delete;
    PrinterObject &operator=(const PrinterObject &) = delete;

    /// The current printer, which the print dialog edits in place. While there is none, each
    /// call looks up the default printer again and throws EPrinter "There is no default printer
    /// currently selected" when there is none, or the lookup's own failure.
    QPrinter &current();
    /// The current printer as the print dialog opens on it. When its queue was deleted since it
    /// was chosen, it is dropped first, and the default printer looked up again as current()
    /// does: the dialog never opens on a printer that no longer exists.
    QPrinter &currentForDialog();
    /// Takes what the print dialog left in the current printer as the choice: EPrinter "Printing
    /// in progress" while a job is open, "Operation not supported on selected printer" when the
    /// printing system cannot describe the chosen printer (its queue is gone).
    void acceptChoice();

    /// The font of the canvas, given to each job; its point size holds at any resolution.
    QFont &font() { return font_; }
    /// Whether a job is open.
    bool printing() const { return painter_.isActive(); }

    /// Starts a job and its first page on the current printer: EPrinter "Printing in progress"
    /// while one is open, "Printer selected is not valid" when Qt cannot open the printer.
    void beginDoc();
    /// The canvas of the open job; EPrinter "Printer is not currently printing" when none is open.
    QPainter &canvas();
    /// Ends the page and starts the next; EPrinter "Printer is not currently printing" when no
    /// job is open or the printer refuses the page.
    void newPage();
    /// Ends the last page and the job, which Qt then hands to CUPS; EPrinter "Printer is not
    /// currently printing" when no job is open or CUPS refused the job.
    void endDoc();

private:
    DefaultPrinterLookup lookup_;
    std::unique_ptr<QPrinter> printer_;
    QFont font_;
    QPainter painter_;
};

/// The program's one printer object: created on first use, with no printer chosen, and kept
/// until the program ends.
PrinterObject &Printer();
