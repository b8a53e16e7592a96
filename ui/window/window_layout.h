#pragma once

#include <QRect>
#include <QSize>

#include <span>
#include <string_view>
#include <vector>

// The main window's stored layout, as data: one table per parent, each in the order in which its
// controls are created. The builder (window_builder.h) walks these tables; nothing else places a
// control. Geometry is in pixels relative to the parent's client area, designed for a client area
// of 613 x 439 at 96 dots per inch.

enum class ControlKind { Label, Field, Button, Panel };

enum class TextColour { WindowText, White, Aqua };

/// A control's font: a label has its own, every other control takes the window's (points 0).
struct ControlFont
{
    TextColour colour = TextColour::WindowText;
    bool bold = false;
    int points = 0;
};

/// One stored control.
struct ControlRow
{
    const char *name;
    ControlKind kind;
    const char *parent; ///< "" for the window's client area, else the name of a panel
    QRect geometry;
    const char *caption; ///< "" when the control has none
    const char *hint; ///< "" when the control shows no hint
    ControlFont font;
    int tab; ///< place in the parent's tab order; -1 for labels, which take no focus
    bool fixedSize = false; ///< false: a label grows to fit its caption
};

/// The window's own settings.
struct FormSettings
{
    const char *caption;
    QSize clientSize;
    int borderWidth; ///< margin painted in the window colour around the client area
    int red, green, blue; ///< the window colour
    int fontPoints; ///< the window's font, which every field, button and panel shows
};

/// The window's settings: "Compound interest", 613 x 439 inside 20 pixels of teal, Tahoma 8.
const FormSettings &formSettings();

/// The rows of `parent` ("" for the window), in creation order; empty for a name without children.
std::span<const ControlRow> childrenOf(std::string_view parent);

/// Every control in creation order: the window's children, each panel followed by its own.
std::vector<const ControlRow *> creationOrder();

/// The controls that take the keyboard focus, in the order Tab visits them: the window's children
/// by tab place, a panel standing for its own children by their tab places.
std::vector<const ControlRow *> keyboardOrder();

/// The label that captions `field` on screen, e.g. "Label3" for "Edit2"; "" for any other name.
/// Screen readers announce a field by its caption.
std::string_view captionLabelOf(std::string_view field);
