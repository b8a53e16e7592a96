#pragma once

#include <QString>

/// Shows text in the program's message dialog: modal, captioned with the application title, no
/// icon, one "OK" button that is the default; Esc, Alt+F4 and the close box dismiss it as OK
/// does. Returns once it is dismissed, with focus back on the control that had it.
void ShowMessage(const QString &text);
