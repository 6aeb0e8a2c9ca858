// The spotlight mask and the tracing of colour-region edges.

#include "effects/effect_arithmetic.h"
#include "effects/paint_fx.h"
#include "platform/canvas.h"

#include <algorithm>
#include <cstdint>

using effects::prepare24Bit;

void TvelPaintFX::SpotLight(Bitmap& bitmap, int amount, int left, int top, int right, int bottom) const
{
    if (!prepare24Bit(bitmap))
        return;
    Darkness(bitmap, amount);
    // The mask: black with a white ellipse in a one-pixel black outline. Its white pixels are
    // transparent, every other pixel covers the image.
    Bitmap mask(bitmap.width(), bitmap.height(), pf24bit);
    mask.fill(clBlack);
    Canvas& canvas = mask.canvas();
    canvas.pen = Pen{clBlack, 1, PenStyle::Solid, PenMode::Copy};
    canvas.brush = Brush{clWhite, BrushStyle::Solid};
    canvas.ellipse(left, top, right, bottom);
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::uint8_t* m = mask.scanLine(y);
        std::uint8_t* p = bitmap.scanLine(y);
        for (int i = 0; i < 3 * bitmap.width(); i += 3)
            if (!(m[i] == 255 && m[i + 1] == 255 && m[i + 2] == 255))
                std::copy_n(m + i, 3, p + i);
    }
}

namespace {

// The edge rules shared by both scans. region is the 8-bit copy; neighbours are compared by
// their 8-bit values; the first difference ever seen fixes the remembered value.
class EdgeTracer {
public:
    EdgeTracer(Bitmap& image, const Bitmap& region) : image_(image), region_(region) {}

    void compare(int x, int y, int nx, int ny)
    {
        const std::uint8_t p = value(x, y);
        const std::uint8_t n = value(nx, ny);
        if (p == n)
            return;
        if (!seen_) {
            remembered_ = n;
            seen_ = true;
            blacken(x, y);
        } else if (p != remembered_) {
            blacken(x, y);
        } else {
            blacken(nx, ny);
        }
    }

private:
    std::uint8_t value(int x, int y) const { return region_.scanLine(y)[x]; }
    void blacken(int x, int y) { std::fill_n(image_.scanLine(y) + 3 * x, 3, 0); }

    Bitmap& image_;
    const Bitmap& region_;
    bool seen_ = false;
    std::uint8_t remembered_ = 0;
};

} // namespace

void TvelPaintFX::Trace(Bitmap& bitmap, int passes) const
{
    if (!prepare24Bit(bitmap) || passes <= 0)
        return;
    Bitmap region = bitmap;
    region.setPixelFormat(pf8bit);
    const int width = bitmap.width();
    const int height = bitmap.height();
    EdgeTracer tracer(bitmap, region);
    // The remembered value is fixed by the end of the second pass if it ever is (the two scans
    // together compare every neighbouring pair the passes compare); from then on every pass
    // blackens exactly the pixels the pass before did, so passes beyond three change nothing.
    const int count = std::min(passes, 3);
    for (int pass = 0; pass < count; ++pass) {
        for (int y = 0; y <= height - 2; ++y)
            for (int x = 0; x <= width - 3; ++x) {
                tracer.compare(x, y, x + 1, y);
                tracer.compare(x, y, x, y + 1);
            }
        if (pass == 0)
            continue;
        for (int y = height - 1; y >= 1; --y)
            for (int x = width - 1; x >= 2; --x) {
                tracer.compare(x, y, x - 1, y);
                tracer.compare(x, y, x, y - 1);
            }
    }
}

namespace {

// Draws the source's pixels for which survives(x, y) holds over the target from its top-left
// corner, leaving pure white source pixels out (the transparent colour); the overlap only.
template <class Survives>
void drawSparse(const Bitmap& source, Bitmap& target, Survives survives)
{
    if (source.empty() || !prepare24Bit(target))
        return;
    Bitmap copy = source;
    copy.setPixelFormat(pf24bit);
    const int width = std::min(copy.width(), target.width());
    const int height = std::min(copy.height(), target.height());
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* s = copy.scanLine(y);
        std::uint8_t* t = target.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = s + 3 * x;
            if (survives(x, y) && !(p[0] == 255 && p[1] == 255 && p[2] == 255))
                std::copy_n(p, 3, t + 3 * x);
        }
    }
}

} // namespace

void TvelPaintFX::HalfOpaque(const Bitmap& source, Bitmap& target) const
{
    drawSparse(source, target, [](int x, int y) { return (x + y) % 2 == 1; });
}

void TvelPaintFX::QuarterOpaque(const Bitmap& source, Bitmap& target) const
{
    drawSparse(source, target, [](int x, int y) { return x % 2 == 1 && y % 2 == 0; });
}
