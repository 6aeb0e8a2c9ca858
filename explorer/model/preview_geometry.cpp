#include "explorer/model/preview_geometry.h"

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

Point framePixelAt(Point viewPoint, const Rect& frameBounds)
{
    const Point p{viewPoint.x - frameBounds.left - kFrameViewMargin, viewPoint.y - frameBounds.top - kFrameViewMargin};
    if (p.x < 0 || p.y < 0 || p.x >= frameBounds.width() || p.y >= frameBounds.height())
        return Point{-1, -1};
    return p;
}
