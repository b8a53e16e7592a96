#pragma once

/// While it lives, the system print dialogs this thread opens have no "Print to file" box. On
/// Windows Qt's print dialog, without the print-to-file option, only greys the box out
/// (PD_DISABLEPRINTTOFILE), where the report's dialog hides it (PD_HIDEPRINTTOFILE, which Qt does
/// not offer): the box is hidden as each dialog page is set up. Elsewhere Qt's own dialog shows
/// no such box without the option, and this does nothing.
class PrintToFileBoxHidden
{
public:
    PrintToFileBoxHidden();
    ~PrintToFileBoxHidden();
    PrintToFileBoxHidden(const PrintToFileBoxHidden &) = delete;
    PrintToFileBoxHidden &operator=(const PrintToFileBoxHidden &) = delete;

private:
    void *hook_ = nullptr;
};
