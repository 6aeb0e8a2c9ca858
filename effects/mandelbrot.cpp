// The Mandelbrot picture and its mask, on 24 bits.

#include "effects/effect_arithmetic.h"
#include "effects/paint_fx.h"

#include <algorithm>
#include <cstdint>

using effects::prepare24Bit;

namespace {

// Steps of z = z^2 + k from z = 0 until |z|^2 >= 4 or the count exceeds 64: 1..65.
int mandelbrotCount(double kr, double ki)
{
    double zr = 0, zi = 0;
    int n = 0;
    do {
        const double r = zr * zr - zi * zi + kr;
        zi = 2 * zr * zi + ki;
        zr = r;
        ++n;
    } while (zr * zr + zi * zi < 4 && n <= 64);
    return n;
}

// Calls pixel(p, white) for every pixel with whether the Mandelbrot picture of threshold t is
// white there.
template <class PixelFunction>
void forEachMandelbrotPixel(Bitmap& bitmap, int threshold, PixelFunction pixel)
{
    const int width = bitmap.width();
    const int height = bitmap.height();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.scanLine(y);
        const double ki = 2.5 / height * y - 1.25;
        for (int x = 0; x < width; ++x)
            pixel(row + 3 * x, threshold < mandelbrotCount(3.25 / width * x - 2, ki));
    }
}

} // namespace

void TvelPaintFX::DrawMandelbrot(Bitmap& bitmap, int threshold) const
{
    if (!prepare24Bit(bitmap))
        return;
    forEachMandelbrotPixel(bitmap, threshold, [](std::uint8_t* p, bool white) { std::fill_n(p, 3, white ? 255 : 0); });
}

void TvelPaintFX::MandelbrotMask(Bitmap& bitmap, int threshold) const
{
    if (!prepare24Bit(bitmap))
        return;
    // The picture's white pixels are the mask's transparent ones; its black pixels cover.
    forEachMandelbrotPixel(bitmap, threshold, [](std::uint8_t* p, bool white) {
        if (!white)
            std::fill_n(p, 3, 0);
    });
}
