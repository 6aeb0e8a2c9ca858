// Lens warps: the fish-eye and the twist, which sample the source bilinearly at positions that
// wrap around its edges, and the smooth rotation.

#include "effects/effect_arithmetic.h"
#include "effects/paint_fx.h"
#include "platform/parallel_for.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

using effects::pixelAt;

namespace {

// Bands of rows the twist is cut into for the cores (more than cores, so that none waits long
// for the last band).
constexpr int kTwistBands = 16;

// One axis of a wrapped bilinear sample: the two indices and their weights.
struct WrappedAxis {
    int index[2];
    double weight[2];
};

// The position s (finite) on an axis of size pixels. The integer part t = trunc(s) wraps to
// size - ((-t) mod size) - 1 when negative and to t mod size past the end; the second index is
// t + 1, or size - t - 1 when that is past the end. The modulus is taken on the real t (exact
// for every integer-valued double), so huge positions wrap as small ones do, with no conversion
// out of range.
WrappedAxis wrappedAxis(double s, int size)
{
    // Below 2^52 the cast truncates exactly (and needs no library call); above, s is an integer.
    const double t = std::fabs(s) < 0x1p52 ? double(std::int64_t(s)) : s;
    const double fraction = s - t; // exact
    WrappedAxis axis{};
    if (s >= 0) {
        axis.weight[1] = fraction;
        axis.weight[0] = 1 - fraction;
    } else {
        axis.weight[0] = -fraction;
        axis.weight[1] = 1 - axis.weight[0];
    }
    double i = t;
    if (t < 0)
        i = size - std::fmod(-t, size) - 1;
    else if (t > size - 1)
        i = std::fmod(t, size);
    const int first = int(i);
    axis.index[0] = first;
    axis.index[1] = first + 1 >= size ? size - first - 1 : first + 1;
    return axis;
}

// The wrapped bilinear sample of a 24-bit bitmap at (x, y), both finite, into out.
void wrappedSample(const Bitmap& source, double x, double y, std::uint8_t* out)
{
    const WrappedAxis h = wrappedAxis(x, source.width());
    const WrappedAxis v = wrappedAxis(y, source.height());
    const std::uint8_t* upper = source.scanLine(v.index[0]);
    const std::uint8_t* lower = source.scanLine(v.index[1]);
    const std::uint8_t* samples[4] = {pixelAt(upper, h.index[0]), pixelAt(upper, h.index[1]),
                                      pixelAt(lower, h.index[0]), pixelAt(lower, h.index[1])};
    const double weights[4] = {h.weight[0] * v.weight[0], h.weight[1] * v.weight[0], h.weight[0] * v.weight[1],
                               h.weight[1] * v.weight[1]};
    for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (int k = 0; k < 4; ++k)
            sum += weights[k] * samples[k][c];
        out[c] = effects::roundToChannel(sum);
    }
}

} // namespace

void TvelPaintFX::FishEye(const Bitmap& source, Bitmap& destination, double amount) const
{
    effects::requireFinite(amount);
    Bitmap holder;
    const Bitmap* readable = effects::prepareSourceAndDestination(source, destination, holder);
    if (!readable)
        return;
    const double cx = readable->width() / 2.0;
    const double cy = readable->height() / 2.0;
    const double radius = amount * destination.width();
    for (int y = 0; y < destination.height(); ++y) {
        std::uint8_t* out = destination.scanLine(y);
        for (int x = 0; x < destination.width(); ++x, out += 3) {
            const double dx = x - cx;
            const double dy = y - cy;
            const double r = std::sqrt(dx * dx + dy * dy);
            double sx = cx, sy = cy;
            if (r != 0) {
                const double lensed = (1 / (1 - r / radius) - 1) * radius / 2;
                sx = cx + dx * lensed / r;
                sy = cy + dy * lensed / r;
                // At r = R the lens divides by zero: the centre stands in.
                if (!std::isfinite(sx) || !std::isfinite(sy)) {
                    sx = cx;
                    sy = cy;
                }
            }
            wrappedSample(*readable, sx, sy, out);
        }
    }
}

void TvelPaintFX::Twist(const Bitmap& source, Bitmap& destination, int amount) const
{
    Bitmap holder;
    const Bitmap* readable = effects::prepareSourceAndDestination(source, destination, holder);
    if (!readable || amount == 0)
        return;
    constexpr double pi = std::numbers::pi;
    const double cx = (readable->width() - 1) / 2.0;
    const double cy = (readable->height() - 1) / 2.0;
    const int width = std::min(readable->width(), destination.width());
    const int height = std::min(readable->height(), destination.height());
    // Every pixel depends on the source alone: bands of rows are twisted on every core, each by
    // the same arithmetic, so the pixels are those of one pass from the top.
    const int bands = std::min(height, kTwistBands);
    parallelFor(bands, [&](int band) {
        for (int y = height * band / bands; y < height * (band + 1) / bands; ++y) {
            std::uint8_t* out = destination.scanLine(y);
            for (int x = 0; x < width; ++x, out += 3) {
                const double dx = x - cx;
                const double dy = y - cy;
                const double r = std::sqrt(dx * dx + dy * dy);
                double sx = cx, sy = cy;
                if (r != 0) {
                    double theta = 0;
                    if (dx == 0)
                        theta = dy < 0 ? -pi / 2 : pi / 2;
                    else
                        theta = std::atan(dy / dx) + (dx < 0 ? pi : 0);
                    const double phi = theta - r / amount + pi / 2;
                    sx = cx + r * std::cos(phi);
                    sy = cy + r * std::sin(phi);
                }
                wrappedSample(*readable, sx, sy, out);
            }
        }
    });
}

void TvelPaintFX::SmoothRotate(const Bitmap& source, Bitmap& destination, int centreX, int centreY,
                               double angle) const
{
    effects::requireFinite(angle);
    Bitmap holder;
    const Bitmap* readable = effects::prepareSourceAndDestination(source, destination, holder);
    if (!readable)
        return;
    const Bitmap& from = *readable;
    const double beta = -angle * std::numbers::pi / 180;
    const double cosB = std::cos(beta);
    const double sinB = std::sin(beta);
    const double px = centreX;
    const double py = centreY;
    const double ox = (destination.width() - from.width()) / 2;
    const double oy = (destination.height() - from.height()) / 2;
    for (int j = 0; j < destination.height(); ++j) {
        std::uint8_t* out = destination.scanLine(j);
        const double t = 2.0 * j - 2 * py + 1;
        for (int i = 0; i < destination.width(); ++i, out += 3) {
            const double m = 2.0 * i - 2 * px + 1;
            const double u = px + (cosB * m - sinB * t - 1) / 2 - ox;
            const double v = py + (sinB * m + cosB * t - 1) / 2 - oy;
            const int x0 = effects::roundToIndex(u, from.width());
            const int y0 = effects::roundToIndex(v, from.height());
            if (x0 < 0 || y0 < 0)
                continue;
            const int x1 = std::clamp(x0 + 1, 0, from.width() - 1);
            const int y1 = std::clamp(y0 + 1, 0, from.height() - 1);
            const double fx = u - x0;
            const double fy = v - y0;
            const std::uint8_t* upper = from.scanLine(y0);
            const std::uint8_t* lower = from.scanLine(y1);
            const std::uint8_t* tl = pixelAt(upper, x0);
            const std::uint8_t* tr = pixelAt(upper, x1);
            const std::uint8_t* bl = pixelAt(lower, x0);
            const std::uint8_t* br = pixelAt(lower, x1);
            for (int c = 0; c < 3; ++c) {
                const double top = tl[c] + fx * (tr[c] - tl[c]);
                const double bottom = bl[c] + fx * (br[c] - bl[c]);
                out[c] = effects::roundToChannel(top + fy * (bottom - top));
            }
        }
    }
}
