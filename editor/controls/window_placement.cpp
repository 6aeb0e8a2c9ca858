/*
 * Turns stored window bounds into bounds that fit a screen's available area. Every number is first
 * limited to ±kMaxPlacedCoordinate so that later sums stay within int.
 */
#include "editor/controls/window_placement.h"

#include <algorithm>

namespace {

int limited(int v) { return std::clamp(v, -kMaxPlacedCoordinate, kMaxPlacedCoordinate); }

} // namespace

QRect storedPlacement(int left, int top, int width, int height)
{
    return QRect(limited(left), limited(top), limited(width), limited(height));
}

QRect clampPlacement(int left, int top, int width, int height, const QRect& available, QSize minimum)
{
    left = limited(left);
    top = limited(top);
    width = std::max(limited(width), std::clamp(minimum.width(), 1, kMaxPlacedCoordinate));
    height = std::max(limited(height), std::clamp(minimum.height(), 1, kMaxPlacedCoordinate));
    if (available.isEmpty())
        return QRect(left, top, width, height);
    width = std::min(width, available.width());
    height = std::min(height, available.height());
    // The width was capped above, so the upper bound is never below the lower one, as std::clamp
    // needs. For example, with an area of 0,0 1920x1040 and a width of 800, a left of 1500 becomes
    // 1120 and a left of -50 becomes 0.
    left = std::clamp(left, available.left(), available.left() + available.width() - width);
    top = std::clamp(top, available.top(), available.top() + available.height() - height);
    return QRect(left, top, width, height);
}
