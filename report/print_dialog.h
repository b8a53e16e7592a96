#pragma once

#include <QAbstractPrintDialog>
#include <QObject>

class QPrinter;
class QWidget;

/// Runs a print dialog on a printer: where the print action asks the user, and where tests answer
/// in the user's place.
class PrintDialogRunner
{
public:
    virtual ~PrintDialogRunner() = default;

    /// Shows the dialog on the printer and its settings; true for OK, when the printer holds the
    /// choice and the settings made; false for Cancel, a closed dialog or a failing one.
    virtual bool execute(QPrinter &printer) = 0;
};

/// The main window's print dialog: Qt's standard print dialog, modal over the window that owns
/// it, listing the queues that exist when it opens, without print-to-file, and with every page
/// range, the current page, the selection, the odd/even page set and the reverse order disabled.
/// OK on a queue that was deleted after the dialog listed it throws EPrinter "Operation not
/// supported on selected printer": the printer could not take that queue, and nothing may print
/// elsewhere.
class PrintDialog final : public QObject, public PrintDialogRunner
{
    Q_OBJECT
public:
    explicit PrintDialog(QWidget *owner);

    bool execute(QPrinter &printer) override;

    /// The options the dialog is shown with.
    static QAbstractPrintDialog::PrintDialogOptions options();
};
