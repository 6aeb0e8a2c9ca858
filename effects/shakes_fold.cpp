// Shakes (alternate rows or columns moved apart) and the fold of one picture over another.

#include "effects/effect_arithmetic.h"
#include "effects/paint_fx.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using effects::pixelAt;

namespace {

// round(fraction * size) when it lies in 1..size div 2, else 0 (the shakes then do nothing).
int shakeDistance(double fraction, int size)
{
    effects::requireFinite(fraction);
    const std::int64_t a = effects::roundLimited(fraction * size, 0, size);
    return a <= size / 2 ? int(a) : 0;
}

} // namespace

void TvelPaintFX::ShakeRows(const Bitmap& source, Bitmap& destination, double fraction) const
{
    const int a = shakeDistance(fraction, source.width());
    if (!effects::copyToDestination(source, destination) || a == 0)
        return;
    const std::size_t kept = 3 * std::size_t(destination.width() - a);
    for (int y = 0; y < destination.height(); ++y) {
        std::uint8_t* row = destination.scanLine(y);
        if (y % 2 == 1)
            std::memmove(pixelAt(row, a), row, kept); // right by a, the first a pixels stay
        else
            std::memmove(row, pixelAt(row, a), kept); // left by a, the last a pixels stay
    }
}

void TvelPaintFX::ShakeColumns(const Bitmap& source, Bitmap& destination, double fraction) const
{
    const int a = shakeDistance(fraction, source.height());
    if (!effects::copyToDestination(source, destination) || a == 0)
        return;
    const int width = destination.width();
    const int height = destination.height();
    // Even columns up by a, top-down; then odd columns down by a, bottom-up.
    for (int y = 0; y <= height - 1 - a; ++y) {
        const std::uint8_t* from = destination.scanLine(y + a);
        std::uint8_t* to = destination.scanLine(y);
        for (int x = 0; x < width; x += 2)
            std::copy_n(pixelAt(from, x), 3, pixelAt(to, x));
    }
    for (int y = height - 1; y >= a; --y) {
        const std::uint8_t* from = destination.scanLine(y - a);
        std::uint8_t* to = destination.scanLine(y);
        for (int x = 1; x < width; x += 2)
            std::copy_n(pixelAt(from, x), 3, pixelAt(to, x));
    }
}

void TvelPaintFX::Fold(const Bitmap& first, const Bitmap& second, Bitmap& destination, double fraction) const
{
    effects::requireFinite(fraction);
    if (first.empty() || second.empty())
        return;
    Bitmap firstHolder, secondHolder;
    const Bitmap& left = effects::readable24Bit(first, destination, firstHolder);
    const Bitmap& right = effects::readable24Bit(second, destination, secondHolder);
    const int width = left.width();
    destination.setSize(width, right.height());
    effects::prepare24Bit(destination);
    // Any a below 0 acts as -1 does and any beyond 2W as 2W does.
    const auto a = int(effects::roundLimited(fraction * width, -1, 2 * std::int64_t(width)));
    for (int y = 0; y < destination.height(); ++y) {
        const std::uint8_t* page = y < left.height() ? left.scanLine(y) : nullptr;
        const std::uint8_t* shown = right.scanLine(y);
        std::uint8_t* out = destination.scanLine(y);
        for (int b = 0; b <= std::min(a, width - 1); ++b) {
            if (page && 2 * a - b < width)
                std::copy_n(pixelAt(page, b), 3, pixelAt(out, 2 * a - b));
            if (b < right.width())
                std::copy_n(pixelAt(shown, b), 3, pixelAt(out, b));
        }
        if (page && 2 * a < width - 1)
            for (int c = std::max(2 * a + 1, 0); c < width; ++c)
                std::copy_n(pixelAt(page, c), 3, pixelAt(out, c));
    }
}
