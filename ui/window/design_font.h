#pragma once

class QFont;
class QString;

// The window was laid out in Tahoma at 96 dots per inch. Its font sizes are whole points at that
// resolution whatever the screen says, as on a system that virtualises the DPI for a program
// that does not declare itself DPI-aware: 8 points are 11 pixels, 10 points are 13.

/// Makes the Tahoma face known to the program once; without it "Tahoma" falls back quietly.
void registerDesignFace();

/// Pixel height of a font of `points` points at 96 dots per inch, rounded to nearest.
int pixelsForPoints(int points);

/// The family the window shows: Tahoma, or where it is missing the installed face that fits the
/// window's captions best (design_face_fallback.h), which is then also shown smaller if need be.
QString shownFamily();

/// The design typeface at `points` points.
QFont designFont(int points, bool bold = false);

/// Changes only the size of `font`, to `points` points at 96 dots per inch (less, for a stand-in
/// face that has to be shown smaller).
void setFontPoints(QFont &font, int points);

/// The font's cell height as the design measured it: ascent plus descent of its Windows metrics
/// (13 pixels for Tahoma at 8 points), or Qt's own height for a face that has none.
int textHeight(const QFont &font);
