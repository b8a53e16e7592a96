#pragma once

/// Makes assistive technology see the main window as what it is: a top-level window (on Linux an
/// AT-SPI frame) named by its caption, with its framed boxes as panels that group controls. The
/// controls inside keep Qt's own accessible objects. Safe to call more than once.
void installWindowAccessibility();
