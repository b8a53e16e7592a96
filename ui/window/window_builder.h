#pragma once

#include "proportional_layout.h"

#include <vector>

class QWidget;
struct ControlRow;

/// One control made by the builder, with the row it was made from.
struct BuiltControl
{
    const ControlRow *row;
    QWidget *widget;
};

/// Creates every control of the stored layout inside `clientArea`, in creation order, each named
/// after its row, and chains the keyboard order; returns the controls in creation order.
std::vector<BuiltControl> buildControls(QWidget *clientArea);

/// The references the proportional layout keeps of the built controls.
std::vector<LayoutReference> layoutReferences(const std::vector<BuiltControl> &controls);
