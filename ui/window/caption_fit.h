#pragma once

#include <QString>

#include <vector>

struct ControlRow;

// How the window's captions fit the room its layout leaves them, in a given face: for choosing a
// face where the design face is missing, and for checking the one chosen.

/// One caption at the design size: how wide it draws, and the room it has before a neighbour,
/// its parent's edge or, for a label of fixed size, its own edge. A button's room is its width
/// less its frame.
struct CaptionFit
{
    const ControlRow *row;
    int advance;
    int room;
};

/// Every caption of the window, labels' and buttons', in `family` at the design sizes scaled by
/// `percent`, in creation order.
std::vector<CaptionFit> measureCaptions(const QString &family, int percent = 100);

/// The greatest advance over room of `fits`, in per mille: at most 1000 when every caption fits.
int worstFit(const std::vector<CaptionFit> &fits);
