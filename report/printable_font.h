#pragma once

#include <QFont>

/// The font the report is drawn with on the printer: `font` itself, except on Windows when the
/// face Qt found for it has PostScript (CFF) outlines and no TrueType ones. Wine's PostScript
/// printer driver faults on such a face (Windows' own faces are TrueType, but where Tahoma is
/// missing, as in a new wine prefix, Qt falls back to one), so the report then takes the first
/// TrueType face of a few that Windows, or wine from the system's fonts, has, at the same size.
QFont printableFont(const QFont &font);
