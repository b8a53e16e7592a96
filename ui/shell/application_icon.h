#pragma once

/// Gives every window of the program the calculator's icon and ties its task-bar entry to the
/// installed desktop entry; call once, after the application object exists.
void installApplicationIcon();
