// Displacement warps: wings (pixels moved along sine and cosine curves), squeeze (rows
// stretched into a shape) and plasma (pixels displaced by a map).

#include "effects/effect_arithmetic.h"
#include "effects/paint_fx.h"
#include "effects/wings_scatter.h"
#include "platform/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

using effects::pixelAt;

void TvelPaintFX::Wings(const Bitmap& source, Bitmap& destination, double amplitude, int period) const
{
    // scatterWings gets two curves: the first gives -s·sin(rx) from rx and s, the second gives
    // cos(ry) from ry.
    effects::scatterWings(source, destination, amplitude, period,
                          {[](double rx, double s) { return -s * std::sin(rx); }, [](double ry) { return std::cos(ry); }});
}

namespace {

// Left and right (exclusive) of row y for the shape; amount already limited to 0..W div 2.
// false for a value that is no shape.
bool squeezeSpan(TSqueezeShape shape, int amount, int y, int width, int height, int& left, int& right)
{
    constexpr double pi = std::numbers::pi;
    const double a = amount;
    const auto rounded = [](double x) { return int(roundHalfEven(x)); }; // 0..amount
    // The curved shapes run y over 0..H - 1; one row spans the full width.
    const double along = height > 1 ? double(y) / (height - 1) * pi : 0;
    int margin = 0;
    switch (shape) {
    case sqHorizontal:
        margin = amount;
        break;
    case sqTop:
        // Narrows toward the bottom: with amount 10 and height 5, row 0 loses 10·4/5 = 8 pixels at
        // each end and row 4 loses none.
        margin = rounded(a * (height - y - 1) / height);
        break;
    case sqBottom:
        // The mirror of sqTop: row 0 keeps the full width and the last row loses the most.
        margin = rounded(a * y / height);
        break;
    case sqDiamond:
        // |cos| is 1 at the first and last rows and 0 at the middle one, so the span is widest
        // half-way down; sqWaste below is the reverse.
        margin = height > 1 ? rounded(a * std::fabs(std::cos(along))) : 0;
        break;
    case sqWaste:
        margin = height > 1 ? rounded(a * std::fabs(std::sin(along))) : 0;
        break;
    case sqRound:
    case sqRoundDouble: {
        if (height <= 1) {
            left = 0;
            right = width;
            return true;
        }
        // sqRoundDouble runs the sine over two half-turns, giving two bulges; at the first and
        // last rows sin is 0, so left equals right and the row is empty.
        const double turn = shape == sqRound ? along : 2 * along;
        const int half = width / 2;
        const int extent = rounded(a * std::fabs(std::sin(turn)));
        left = half - extent;
        right = half + extent;
        return true;
    }
    default:
        return false;
    }
    left = margin;
    right = width - margin;
    return true;
}

} // namespace

void TvelPaintFX::Squeeze(const Bitmap& source, Bitmap& destination, int amount, TSqueezeShape shape) const
{
    Bitmap holder;
    const Bitmap* readable = effects::prepareSourceAndDestination(source, destination, holder);
    if (!readable)
        return;
    const Bitmap& from = *readable;
    const int width = from.width();
    const int height = from.height();
    // Limiting to half the width keeps left at or below right for every shape.
    const int limited = std::clamp(amount, 0, width / 2);
    Canvas& canvas = destination.canvas();
    for (int y = 0; y < std::min(height, destination.height()); ++y) {
        int left = 0, right = 0;
        // An unknown shape fails on row 0, so no row is drawn, though the destination has already
        // been switched to 24 bits.
        if (!squeezeSpan(shape, limited, y, width, height, left, right))
            return;
        // The whole source row y goes into left..right of destination row y; the shape uses the
        // source's height.
        canvas.copyRect(Rect{left, y, right, y + 1}, from, Rect{0, y, width, y + 1});
    }
}

void TvelPaintFX::Plasma(const Bitmap& source, const Bitmap& map, Bitmap& destination, double amplitude,
                         double frequency) const
{
    effects::requireFinite(amplitude);
    effects::requireFinite(frequency);
    Bitmap holder, mapHolder;
    const Bitmap* readable = effects::prepareSourceAndDestination(source, destination, holder);
    if (!readable)
        return;
    const Bitmap& from = *readable;
    // The map is read from a copy when it is the destination itself, so writes do not alter
    // displacements still to be read.
    const Bitmap& values = effects::readable24Bit(map, destination, mapHolder);
    // Frequencies below 10 and amplitudes below 5 are raised to those floors.
    const double f = std::max(frequency, 10.0);
    const double s = std::max(amplitude, 5.0);
    // Displacements beyond any bitmap's size all mean "outside"; limiting them keeps the sums small.
    constexpr std::int64_t kFar = std::int64_t(1) << 20;
    // Each map value 0..255 gets its offset once: with s = 5 and f = 10, value 0 moves by dx = 0,
    // dy = 5.
    std::array<std::int64_t, 256> dx{}, dy{};
    for (int v = 0; v < 256; ++v) {
        dx[std::size_t(v)] = effects::roundLimited(-s * std::sin(v / f), -kFar, kFar);
        dy[std::size_t(v)] = effects::roundLimited(s * std::cos(v / f), -kFar, kFar);
    }
    const int width = std::min({from.width(), values.width(), destination.width()});
    const int height = std::min({from.height(), values.height(), destination.height()});
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* m = values.scanLine(y);
        std::uint8_t* out = destination.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Only the first byte, blue, of a map pixel chooses the offset.
            const std::uint8_t v = pixelAt(m, x)[0];
            const std::int64_t sx = x + dx[v];
            const std::int64_t sy = y + dy[v];
            // A displaced position outside the source leaves that destination pixel as it was.
            if (sx >= 0 && sx < from.width() && sy >= 0 && sy < from.height())
                std::copy_n(pixelAt(from.scanLine(int(sy)), int(sx)), 3, pixelAt(out, x));
        }
    }
}
