#pragma once
// The picture of the pipette cursor the gamma panel's chart shows: a 16 × 16 eyedropper with
// its bulb at the top right and its tip, the hot spot, at the bottom left; black outline, white
// glass, everything else transparent, so it reads on light and dark colours alike.

#include <QImage>
#include <QPoint>

QImage pipetteCursorImage();
constexpr QPoint kPipetteHotSpot{1, 14};
