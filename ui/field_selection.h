#pragma once

class QLineEdit;

/// Hides a field's selection while the field's window is not active, as it is hidden whenever the
/// field has no focus: Qt drops the selection when the focus moves on within the window, but
/// keeps it, painted in the inactive colours, while another window is active. The selection
/// itself stays and shows again when the window comes back.
void hideSelectionWhileInactive(QLineEdit *field);
