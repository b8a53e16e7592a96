#pragma once

#include <QString>

/// The face the window shows in place of the design face where that is missing, and the share
/// of the design's pixel sizes it is shown at.
struct FallbackFace
{
    QString family;
    int percent = 100;
};

/// Chosen by measuring the window's captions (caption_fit.h) in the installed sans-serif faces
/// of Tahoma's kind: the first of them, in order of likeness, in which every caption fits its
/// room at the design size. Where none fits, the one that comes closest, made smaller until every
/// caption fits.
FallbackFace chooseFallbackFace();
