#include "explorer/model/preview_geometry.h"

#include <algorithm>
#include <iterator>

// Steps the divisor up until the scaled screen fits: 65535 x 65535 with the default limit stops at
// 32, giving 2048 x 2048. The loop always ends, since a divisor as large as the sides leaves a
// single pixel.
int previewDivisor(int width, int height, std::int64_t maxPixels)
{
    if (width <= 0 || height <= 0 || maxPixels <= 0)
        return 1;
    int d = 1;
    auto fits = [&](int divisor) {
        const std::int64_t w = (std::int64_t(width) + divisor - 1) / divisor;
        const std::int64_t h = (std::int64_t(height) + divisor - 1) / divisor;
        return w * h <= maxPixels;
    };
    while (!fits(d))
        ++d;
    return d;
}

int stepZoom(int zoom, int steps)
{
    constexpr int count = int(std::size(kZoomLevels));
    int at = 0;
    // at ends on the largest level not above zoom, or on 0 when zoom is below the first level.
    while (at + 1 < count && kZoomLevels[at + 1] <= zoom)
        ++at;
    // Between two levels the level below is already the first step down.
    if (steps < 0 && kZoomLevels[at] < zoom)
        ++steps;
    // For zoom 5, one step up gives 6 and one step down gives 4.
    return kZoomLevels[std::clamp(at + steps, 0, count - 1)];
}

Point framePixelAt(Point viewPoint, const Rect& frameBounds, int zoom)
{
    zoom = std::max(zoom, 1);
    const Point content{viewPoint.x / zoom, viewPoint.y / zoom};
    // With zoom 2, view point (20, 12) and a frame at left 3, top 0: the content point is (10, 6)
    // and the frame pixel is (3, 2).
    const Point p{content.x - frameBounds.left - kFrameViewMargin, content.y - frameBounds.top - kFrameViewMargin};
    if (p.x < 0 || p.y < 0 || p.x >= frameBounds.width() || p.y >= frameBounds.height())
        return Point{-1, -1};
    return p;
}
