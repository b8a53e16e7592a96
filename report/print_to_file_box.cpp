/*
 * A window hook on the calling thread, set by the constructor and removed by the destructor, hides
 * the box; off Windows both do nothing.
 */
#include "print_to_file_box.h"

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <windows.h>

namespace {

/// The "Print to file" check box of the system's print dialogs (chx1 of their templates).
constexpr int printToFileId = 0x0410;

LRESULT CALLBACK hideOnInitDialog(int code, WPARAM wParam, LPARAM lParam)
{
    const auto *call = reinterpret_cast<const CWPRETSTRUCT *>(lParam);
    // This hook type is called after the window procedure returns, so the hiding follows the
    // dialog's own WM_INITDIALOG handling.
    if (code == HC_ACTION && call->message == WM_INITDIALOG) {
        if (const HWND box = GetDlgItem(call->hwnd, printToFileId))
            ShowWindow(box, SW_HIDE);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

PrintToFileBoxHidden::PrintToFileBoxHidden()
    : hook_(SetWindowsHookExW(WH_CALLWNDPROCRET, hideOnInitDialog, nullptr, GetCurrentThreadId()))
{
}

PrintToFileBoxHidden::~PrintToFileBoxHidden()
{
    // Null when the hook could not be installed; dialogs then open with the box still showing.
    if (hook_)
        UnhookWindowsHookEx(static_cast<HHOOK>(hook_));
}

#else

PrintToFileBoxHidden::PrintToFileBoxHidden() = default;
PrintToFileBoxHidden::~PrintToFileBoxHidden() = default;

#endif
