#pragma once
// Where a window restored from the settings file may go: stored bounds made at least a minimum
// size, no larger than the available part of the screen, and moved so the whole window lies on
// that screen. Settings written on another machine, with another screen or by hand would
// otherwise put a window out of reach or make it too small to use.

#include <QRect>
#include <QSize>

// The smallest size a restored window is given, whatever the settings file says.
constexpr QSize kMinimumPlacedSize{120, 80};
// Stored coordinates and sizes are first limited to ±this, so no sum of them overflows.
constexpr int kMaxPlacedCoordinate = 1 << 20;

// The bounds the window takes: width and height at least `minimum` and at most the available
// area's (the available area wins when it is smaller than the minimum), then the position
// moved the least distance that puts the whole window inside the available area. An empty
// available area (no screen known) leaves the position alone.
QRect clampPlacement(int left, int top, int width, int height, const QRect& available, QSize minimum);

// The stored bounds limited to ±kMaxPlacedCoordinate, as a rectangle (to find its screen).
QRect storedPlacement(int left, int top, int width, int height);
