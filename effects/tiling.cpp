// Tiling: a grid of shrunken copies, and squares of the stretched picture side by side or
// overlapping.

#include "effects/effect_arithmetic.h"
#include "effects/paint_fx.h"
#include "platform/canvas.h"

#include <algorithm>
#include <cstdint>

namespace {

// Copies the 24-bit tile onto the 24-bit target with its top-left corner at (left, top), cut to
// the target.
void drawTile(const Bitmap& tile, Bitmap& target, int left, int top)
{
    const int width = std::min(tile.width(), target.width() - left);
    const int height = std::min(tile.height(), target.height() - top);
    for (int y = 0; y < height; ++y)
        std::copy_n(tile.scanLine(y), 3 * width, effects::pixelAt(target.scanLine(top + y), left));
}

// The picture stretched into a k x k square, k = min(size, W div 2, H div 2), drawn from (0, 0)
// with the step the square's side gives until the picture is covered.
template <class StepOf>
void tileSquares(Bitmap& bitmap, int size, StepOf stepOf)
{
    if (!effects::prepare24Bit(bitmap))
        return;
    const int side = std::min({size, bitmap.width() / 2, bitmap.height() / 2});
    if (side <= 0)
        return;
    Bitmap square(side, side, pf24bit);
    square.canvas().copyRect(Rect{0, 0, side, side}, bitmap, Rect{0, 0, bitmap.width(), bitmap.height()});
    const int step = stepOf(side);
    for (int top = 0; top < bitmap.height(); top += step)
        for (int left = 0; left < bitmap.width(); left += step)
            drawTile(square, bitmap, left, top);
}

} // namespace

void TvelPaintFX::TileGrid(const Bitmap& source, Bitmap& destination, int count) const
{
    if (!effects::copyToDestination(source, destination) || count <= 0)
        return;
    const int width = destination.width() / count;
    const int height = destination.height() / count;
    if (width < 5 || height < 5)
        return;
    Bitmap tile(width, height, pf24bit);
    SmoothResize(destination, tile);
    for (int j = 0; j < count; ++j)
        for (int i = 0; i < count; ++i)
            drawTile(tile, destination, i * width, j * height);
}

void TvelPaintFX::TileSquares(Bitmap& bitmap, int size) const
{
    tileSquares(bitmap, size, [](int side) { return side; });
}

void TvelPaintFX::TileOverlap(Bitmap& bitmap, int size) const
{
    // round(2k / 3) is at least 1 for k >= 1.
    tileSquares(bitmap, size, [](int side) { return int(roundHalfEven(2.0 * side / 3)); });
}
