/*
 * Fills the connected area around a seed pixel, either the pixels that match a colour or the
 * pixels that differ from it. A scanline search first marks each reachable visible pixel in a
 * coverage map, and the map is then composited onto the bitmap and a change is signalled.
 */
#include "platform/canvas.h"

#include "platform/bitmap.h"
#include "platform/canvas_coverage.h"
#include "platform/pixel_access.h"

#include <vector>

using canvas_detail::kRgbMask;
using canvas_detail::unitedBounds;

// ---------------------------------------------------------------------------------------------
// Flood fill

void Canvas::floodFill(int x, int y, TColor color, FillStyle style)
{
    // A clear brush paints nothing, and a seed outside every visible region has no area to fill.
    if (brush.style == BrushStyle::Clear || !isVisible(x, y))
        return;
    const Rect view = unitedBounds(visibleRects());
    const TColor key = color & kRgbMask;
    const PixelReader in(*target_);
    const bool surface = style == FillStyle::Surface;
    // In surface mode a pixel belongs to the area when it equals the key colour. In any other
    // style it belongs when it differs from the key colour, so the key acts as a boundary.
    const auto qualifies = [&](int px, int py) { return (in.color(px, py) == key) == surface; };
    if (!qualifies(x, y))
        return;

    // Marks every pixel of the area first and paints afterwards, so the fill colour never
    // feeds back into the search.
    Coverage area(view);
    // A pixel already marked in the coverage map is never open again, so the search ends and each
    // pixel joins at most one run.
    const auto open = [&](int px, int py) {
        return area.at(px, py) == 0 && isVisible(px, py) && qualifies(px, py);
    };
    std::vector<Point> stack{{x, y}};
    while (!stack.empty()) {
        const Point p = stack.back();
        stack.pop_back();
        if (!open(p.x, p.y))
            continue;
        int left = p.x, right = p.x;
        // The run grows while neighbours stay open: left down to view.left inclusive and right up
        // to view.right exclusive, which keeps every coverage access inside the view.
        while (left - 1 >= view.left && open(left - 1, p.y))
            --left;
        while (right + 1 < view.right && open(right + 1, p.y))
            ++right;
        area.setRun(p.y, left, right, Coverage::kBrush);
        for (const int ny : {p.y - 1, p.y + 1}) {
            if (ny < view.top || ny >= view.bottom)
                continue;
            // Only the first open pixel of each open stretch on the row above or below is pushed.
            // This seeds one span per stretch instead of one per pixel.
            bool inRun = false;
            for (int nx = left; nx <= right; ++nx) {
                const bool o = open(nx, ny);
                if (o && !inRun)
                    stack.push_back({nx, ny});
                inRun = o;
            }
        }
    }
    composite(area, false);
    notifyChanged();
}
