// Resizing: the separable filtered resampler, the zoom of a picture onto a background through it,
// and the fixed-point bilinear resize.

#include "effects/effect_arithmetic.h"
#include "effects/effect_messages.h"
#include "effects/paint_fx.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using effects::pixelAt;

namespace {

// Largest side of a zoomed picture; only the part of it on the output is ever computed.
constexpr std::int64_t kMaxZoomedSide = std::int64_t(1) << 30;

// A source index outside 0..size - 1 mirrored back: -j before the start, 2 size - 1 - j past the
// end, repeated until it lands inside (once is enough unless the window is wider than the source).
int reflect(std::int64_t j, int size)
{
    while (j < 0 || j >= size)
        j = j < 0 ? -j : 2 * std::int64_t(size) - 1 - j;
    return int(j);
}

// Scale from a source of sourceSize to a destination of size: the ends of both meet, except
// when either has one pixel, where the sizes' ratio is used.
double scaleOf(std::int64_t size, int sourceSize)
{
    if (sourceSize == 1 || size == 1)
        return double(size) / sourceSize;
    return double(size - 1) / (sourceSize - 1);
}

// The weighted source indices of destination indices first .. first + count - 1, one list each,
// laid out one after another: list k is entries begin[k] .. begin[k + 1] - 1.
struct ContributorLists {
    std::vector<std::size_t> begin;
    std::vector<int> index;
    std::vector<double> weight;
};

ContributorLists contributors(std::int64_t first, std::int64_t count, double scale, int sourceSize,
                              const TResampleFilter& filter, double support)
{
    ContributorLists lists;
    lists.begin.reserve(std::size_t(count) + 1);
    const bool enlarging = scale >= 1;
    const double width = enlarging ? support : support / scale;
    for (std::int64_t i = first; i < first + count; ++i) {
        lists.begin.push_back(lists.index.size());
        const double centre = double(i) / scale;
        // centre lies within the source and width within its filter's reach over the scale, so
        // both ends are small integers.
        const auto lo = std::int64_t(std::floor(centre - width));
        const auto hi = std::int64_t(std::ceil(centre + width));
        for (std::int64_t j = lo; j <= hi; ++j) {
            const double w = enlarging ? filter.function(centre - double(j))
                                       : filter.function((centre - double(j)) * scale) * scale;
            if (w == 0)
                continue;
            lists.index.push_back(reflect(j, sourceSize));
            lists.weight.push_back(w);
        }
    }
    lists.begin.push_back(lists.index.size());
    return lists;
}

// One output pixel: the weighted sum of the samples per channel, clamped and rounded.
template <class Sample>
void weightedPixel(const ContributorLists& lists, std::size_t k, Sample sample, std::uint8_t* out)
{
    double b = 0, g = 0, r = 0;
    for (std::size_t e = lists.begin[k]; e < lists.begin[k + 1]; ++e) {
        const std::uint8_t* p = sample(lists.index[e]);
        const double w = lists.weight[e];
        b += w * p[0];
        g += w * p[1];
        r += w * p[2];
    }
    out[0] = effects::roundToChannel(b);
    out[1] = effects::roundToChannel(g);
    out[2] = effects::roundToChannel(r);
}

// Resamples source (24-bit, with pixels) to a picture of width x height and writes the part of
// it that falls on target (24-bit) when its top-left corner lies at (left, top).
void resampleOnto(const Bitmap& source, Bitmap& target, std::int64_t left, std::int64_t top, std::int64_t width,
                  std::int64_t height, const TResampleFilter& filter, double support)
{
    const std::int64_t firstColumn = std::max<std::int64_t>(0, -left);
    const std::int64_t endColumn = std::min<std::int64_t>(width, target.width() - left);
    const std::int64_t firstRow = std::max<std::int64_t>(0, -top);
    const std::int64_t endRow = std::min<std::int64_t>(height, target.height() - top);
    if (firstColumn >= endColumn || firstRow >= endRow)
        return;
    const ContributorLists columns =
        contributors(firstColumn, endColumn - firstColumn, scaleOf(width, source.width()), source.width(), filter, support);
    const ContributorLists rows =
        contributors(firstRow, endRow - firstRow, scaleOf(height, source.height()), source.height(), filter, support);

    // Rows first: every source row a destination row draws on, at the destination's columns.
    const std::size_t workColumns = std::size_t(endColumn - firstColumn);
    std::vector<bool> used(std::size_t(source.height()), false);
    for (int index : rows.index)
        used[std::size_t(index)] = true;
    std::vector<std::uint8_t> work(std::size_t(source.height()) * workColumns * 3);
    for (int y = 0; y < source.height(); ++y) {
        if (!used[std::size_t(y)])
            continue;
        const std::uint8_t* in = source.scanLine(y);
        std::uint8_t* out = work.data() + std::size_t(y) * workColumns * 3;
        for (std::size_t k = 0; k < workColumns; ++k)
            weightedPixel(columns, k, [in](int x) { return pixelAt(in, x); }, out + 3 * k);
    }
    // Then columns, from the work rows into the target.
    for (std::size_t k = 0; k < std::size_t(endRow - firstRow); ++k) {
        std::uint8_t* out = pixelAt(target.scanLine(int(top + firstRow + std::int64_t(k))), int(left + firstColumn));
        for (std::size_t q = 0; q < workColumns; ++q)
            weightedPixel(rows, k, [&](int y) { return work.data() + (std::size_t(y) * workColumns + q) * 3; },
                          out + 3 * q);
    }
}

} // namespace

void TvelPaintFX::Resample(const Bitmap& source, Bitmap& destination, const TResampleFilter& filter, float support) const
{
    if (source.empty())
        throw EEffectError(kSourceTooSmall);
    effects::requireFinite(support);
    Bitmap holder;
    const Bitmap* readable = effects::prepareSourceAndDestination(source, destination, holder);
    if (!readable)
        return;
    // Weights beyond the filter's own support are all 0, so a wider window adds nothing.
    const double reach = std::clamp(double(support), 0.0, filter.support);
    resampleOnto(*readable, destination, 0, 0, destination.width(), destination.height(), filter, reach);
}

void TvelPaintFX::ZoomOnto(const Bitmap& background, const Bitmap& image, Bitmap& output, double scale, int left,
                           int top) const
{
    effects::requireFinite(scale);
    const std::int64_t width = effects::roundLimited(scale * background.width(), 0, kMaxZoomedSide);
    const std::int64_t height = effects::roundLimited(scale * background.height(), 0, kMaxZoomedSide);
    const bool draws = width > 0 && height > 0;
    if (draws && image.empty())
        throw EEffectError(kSourceTooSmall);
    Bitmap holder;
    const Bitmap& readable = effects::readable24Bit(image, output, holder);
    if (&output != &background)
        output = background;
    if (!effects::prepare24Bit(output) || !draws)
        return;
    const TResampleFilter& bSpline = *findResampleFilter("B-Spline");
    resampleOnto(readable, output, left, top, width, height, bSpline, 2.0);
}

void TvelPaintFX::SmoothResize(const Bitmap& source, Bitmap& destination) const
{
    Bitmap holder;
    const Bitmap* readable = effects::prepareSourceAndDestination(source, destination, holder);
    if (!readable)
        return;
    const Bitmap& from = *readable;
    const int sourceWidth = from.width();
    const int sourceHeight = from.height();
    const int width = destination.width();
    const int height = destination.height();
    const std::int64_t xStep = (std::int64_t(sourceWidth - 1) << 15) / width;
    const std::int64_t yStep = (std::int64_t(sourceHeight - 1) << 15) / height;
    // Column positions: x0 and its fraction. x0 + 1 stays inside for sources of two or more
    // columns; a one-column source has step 0, so its right-hand samples weigh 0 and are not read.
    const auto columns = static_cast<std::size_t>(width);
    std::vector<int> x0(columns), x1(columns), fraction(columns);
    for (int q = 0; q < width; ++q) {
        const std::int64_t fx = q * xStep;
        x0[std::size_t(q)] = int(fx >> 15);
        x1[std::size_t(q)] = sourceWidth == 1 ? x0[std::size_t(q)] : x0[std::size_t(q)] + 1;
        fraction[std::size_t(q)] = int(fx & 0x7FFF);
    }
    for (int r = 0; r < height; ++r) {
        const std::int64_t fyFull = r * yStep;
        const int y0 = int(fyFull >> 15);
        const int y1 = sourceHeight == 1 ? y0 : y0 + 1;
        const int fy = int(fyFull & 0x7FFF);
        const std::uint8_t* upper = from.scanLine(y0);
        const std::uint8_t* lower = from.scanLine(y1);
        std::uint8_t* out = destination.scanLine(r);
        for (int q = 0; q < width; ++q, out += 3) {
            const int fx = fraction[std::size_t(q)];
            const int wTR = (fx * (0x8000 - fy)) >> 15;
            const int wTL = (0x8000 - fy) - wTR;
            const int wBR = (fx * fy) >> 15;
            const int wBL = fy - wBR;
            const std::uint8_t* tl = pixelAt(upper, x0[std::size_t(q)]);
            const std::uint8_t* tr = pixelAt(upper, x1[std::size_t(q)]);
            const std::uint8_t* bl = pixelAt(lower, x0[std::size_t(q)]);
            const std::uint8_t* br = pixelAt(lower, x1[std::size_t(q)]);
            for (int c = 0; c < 3; ++c)
                out[c] = std::uint8_t((tl[c] * wTL + tr[c] * wTR + bl[c] * wBL + br[c] * wBR) >> 15);
        }
    }
}
