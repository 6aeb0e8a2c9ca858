/*
 * Builds a palette of up to 256 colours from pixels that are fed in one at a time or a bitmap at a
 * time. AddColor and AddBitmap add each pixel to a 65 x 65 x 65 table of moments and, while there
 * are few distinct colours, to a map of exact colours with their counts. MakeColors returns those
 * exact colours when they fit. Otherwise it turns the table into cumulative moments, cuts boxes
 * with cutBox until it has enough, and moves the box means with k-means passes that use
 * NearestCentre. Sampling state in skip_ carries over between calls, so pixels from many bitmaps
 * form one sequence.
 */
#include "color/variance_quantizer.h"

#include "platform/clear_upper_vector_state.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kSide = 64;            // cells per axis
// Shifting right by 2 turns component values 0..255 into cells 0..63.
constexpr int kShift = 2;            // 8-bit component -> cell coordinate
// Plane 0 of each axis stays zero, so box sums with a lower bound of 0 read zeros there.
constexpr int kMoment = kSide + 1;   // cumulative arrays carry a zero plane in front
constexpr int kExactLimit = 256;     // distinct colours tracked exactly
constexpr double kWr = TVarianceQuantizer::kWeightRed;
constexpr double kWg = TVarianceQuantizer::kWeightGreen;
constexpr double kWb = TVarianceQuantizer::kWeightBlue;

// Red varies slowest. Example: (1, 1, 1) gives (65 + 1) * 65 + 1 = 4291.
constexpr int momentIndex(int r, int g, int b)
{
    return (r * kMoment + g) * kMoment + b;
}

// Pixel count, colour sums and weighted sum of squares of a set of pixels.
struct Moments {
    // w is the pixel count, r/g/b are the component sums, and q is the weighted sum of the squared
    // components.
    double w = 0, r = 0, g = 0, b = 0, q = 0;
    Moments& operator+=(const Moments& o)
    {
        w += o.w, r += o.r, g += o.g, b += o.b, q += o.q;
        return *this;
    }
    Moments& operator-=(const Moments& o)
    {
        w -= o.w, r -= o.r, g -= o.g, b -= o.b, q -= o.q;
        return *this;
    }
    friend Moments operator-(Moments a, const Moments& b) { return a -= b; }
    friend Moments operator+(Moments a, const Moments& b) { return a += b; }
    // The weighted squared length of the sum over the count: what the set's error falls short
    // of its sum of squares.
    double spread() const { return w > 0 ? (kWr * r * r + kWg * g * g + kWb * b * b) / w : 0; }
    // The weighted sum of squared distances from the mean. Example: red values 0 and 10 give w 2,
    // r 10, q 3 * 100 = 300, and spread 3 * 100 / 2 = 150, so the error is 150, which equals 3 *
    // (25 + 25).
    double error() const { return q - spread(); }
};

// A box of cells: lower bounds exclusive, upper bounds inclusive, in moment coordinates 0..64.
struct Box {
    std::array<int, 3> lo{0, 0, 0};
    std::array<int, 3> hi{kSide, kSide, kSide};
    int volume() const { return (hi[0] - lo[0]) * (hi[1] - lo[1]) * (hi[2] - lo[2]); }
};

class CumulativeMoments {
public:
    // Turns the per-cell moments into 3D prefix sums in place, by inclusion and exclusion. Cells
    // are visited in rising order, so their lower neighbours are already cumulative. Starting at 1
    // leaves the zero planes untouched.
    explicit CumulativeMoments(std::vector<Moments> cells) : m_(std::move(cells))
    {
        for (int r = 1; r < kMoment; ++r)
            for (int g = 1; g < kMoment; ++g)
                for (int b = 1; b < kMoment; ++b) {
                    Moments& c = m_[std::size_t(momentIndex(r, g, b))];
                    c += at(r - 1, g, b);
                    c += at(r, g - 1, b);
                    c += at(r, g, b - 1);
                    c -= at(r - 1, g - 1, b);
                    c -= at(r - 1, g, b - 1);
                    c -= at(r, g - 1, b - 1);
                    c += at(r - 1, g - 1, b - 1);
                }
    }

    const Moments& at(int r, int g, int b) const { return m_[std::size_t(momentIndex(r, g, b))]; }

    Moments of(const Box& x) const
    {
        // The eight corners, added and subtracted by inclusion and exclusion, leave the moments of
        // cells lo+1..hi on each axis.
        return at(x.hi[0], x.hi[1], x.hi[2]) - at(x.hi[0], x.hi[1], x.lo[2]) - at(x.hi[0], x.lo[1], x.hi[2]) +
               at(x.hi[0], x.lo[1], x.lo[2]) - at(x.lo[0], x.hi[1], x.hi[2]) + at(x.lo[0], x.hi[1], x.lo[2]) +
               at(x.lo[0], x.lo[1], x.hi[2]) - at(x.lo[0], x.lo[1], x.lo[2]);
    }

    // Moments of the part of the box up to and including plane cut of the axis.
    Moments below(Box x, int axis, int cut) const
    {
        x.hi[std::size_t(axis)] = cut;
        return of(x);
    }

private:
    std::vector<Moments> m_;
};

// Cuts the box where the two halves lose the most error; false when no cut leaves both halves
// with pixels.
bool cutBox(const CumulativeMoments& m, Box& box, Box& other)
{
    const Moments whole = m.of(box);
    // A cut has to beat the uncut spread. Because q adds up across the halves, a larger total
    // spread means a smaller summed error.
    double best = whole.spread();
    int bestAxis = -1;
    int bestCut = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const std::size_t a = std::size_t(axis);
        for (int cut = box.lo[a] + 1; cut < box.hi[a]; ++cut) {
            const Moments low = m.below(box, axis, cut);
            if (low.w <= 0)
                continue;
            const Moments high = whole - low;
            // low only grows as cut rises, so once high is empty, every later cut leaves it empty
            // too.
            if (high.w <= 0)
                break;
            const double gain = low.spread() + high.spread();
            if (gain > best) {
                best = gain;
                bestAxis = axis;
                bestCut = cut;
            }
        }
    }
    if (bestAxis < 0)
        return false;
    // The box keeps the part up to the cut, and other takes the part above it.
    other = box;
    box.hi[std::size_t(bestAxis)] = bestCut;
    other.lo[std::size_t(bestAxis)] = bestCut;
    return true;
}

struct WeightedColor {
    double r, g, b, w;
};

double distance(double r1, double g1, double b1, double r2, double g2, double b2)
{
    const double dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
    return kWr * dr * dr + kWg * dg * dg + kWb * db * db;
}

// Nearest centre by weighted distance. Centres are kept sorted by green, the heaviest axis, and
// the search walks outward from the query's green until the green difference alone is too far.
class NearestCentre {
public:
    // Each entry keeps its position in centres, so find answers with an index into the caller's
    // vector.
    explicit NearestCentre(const std::vector<WeightedColor>& centres)
    {
        order_.resize(centres.size());
        for (std::size_t i = 0; i < centres.size(); ++i)
            order_[i] = {centres[i], int(i)};
        std::sort(order_.begin(), order_.end(), [](const Entry& a, const Entry& b) { return a.c.g < b.c.g; });
    }

    int find(const WeightedColor& p) const
    {
        const auto start = std::lower_bound(order_.begin(), order_.end(), p.g,
                                            [](const Entry& e, double g) { return e.c.g < g; });
        double best = 1e300;
        int bestIndex = 0;
        auto consider = [&](const Entry& e) {
            const double dg = e.c.g - p.g;
            // The green term alone is a lower bound on the distance, and entries further out only
            // differ more in green, so the scan in this direction stops.
            if (kWg * dg * dg >= best)
                return false;
            const double d = distance(p.r, p.g, p.b, e.c.r, e.c.g, e.c.b);
            // Ties go to the lowest original index, so the answer does not depend on where equal
            // greens fall in the sorted order.
            if (d < best || (d == best && e.index < bestIndex)) {
                best = d;
                bestIndex = e.index;
            }
            return true;
        };
        for (auto it = start; it != order_.end() && consider(*it); ++it) {
        }
        // The backward scan begins just before start, so no entry is seen twice.
        for (auto it = start; it != order_.begin() && consider(*(it - 1)); --it) {
        }
        return bestIndex;
    }

private:
    struct Entry {
        WeightedColor c;
        int index;
    };
    std::vector<Entry> order_;
};

std::uint8_t toByte(double v)
{
    // Rounds first, then clamps into 0..255.
    return std::uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

struct TVarianceQuantizer::Histogram {
    std::vector<Moments> cells = std::vector<Moments>(std::size_t(kMoment) * kMoment * kMoment);
};

TVarianceQuantizer::TVarianceQuantizer() : histogram_(std::make_unique<Histogram>()) {}

TVarianceQuantizer::~TVarianceQuantizer() = default;

void TVarianceQuantizer::noteExact(std::uint32_t rgb, std::int64_t count)
{
    // A run of one colour reuses the cached counter and skips the hash lookup. The counter's
    // address stays valid because unordered_map does not move its elements when it rehashes. The
    // starting key has bits above 24 set, so no colour matches it.
    if (rgb == lastExact_) {
        *lastExactCount_ += count;
        return;
    }
    auto [it, added] = exact_.try_emplace(rgb, 0);
    // At the 257th distinct colour the map is dropped for good, and from then on MakeColors always
    // builds its palette from the moments.
    if (added && int(exact_.size()) > kExactLimit) {
        exactOverflow_ = true;
        exact_.clear();
        lastExactCount_ = nullptr;
        return;
    }
    it->second += count;
    lastExact_ = rgb;
    lastExactCount_ = &it->second;
}

void TVarianceQuantizer::AddColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::int64_t count)
{
    if (count < 1)
        return;
    // Adding 1 skips the zero plane. Example: red 200 gives 200 >> 2 = 50, which is plane 51.
    Moments& c = histogram_->cells[std::size_t(
        momentIndex((red >> kShift) + 1, (green >> kShift) + 1, (blue >> kShift) + 1))];
    const double n = double(count);
    c.w += n;
    c.r += n * red;
    c.g += n * green;
    c.b += n * blue;
    // q uses the exact components, not the cell, so a cell's error includes the spread of the
    // colours inside it.
    c.q += n * (kWr * red * red + kWg * green * green + kWb * blue * blue);
    pixels_ += count;
    if (!exactOverflow_)
        noteExact(std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | blue, count);
}

void TVarianceQuantizer::addRow(const std::uint8_t* bgr, int width, std::int64_t step, TColor excluded)
{
    // Example: width 10, step 4 and skip 0 sample 0, 4 and 8. x ends at 12, so skip_ becomes 2,
    // and the next row starts at its column 2.
    std::int64_t x = skip_;
    for (; x < width; x += step) {
        const std::uint8_t* p = bgr + 3 * x;
        if (rgbColor(p[2], p[1], p[0]) != excluded)
            AddColor(p[2], p[1], p[0]);
    }
    skip_ = x - width;
}

void TVarianceQuantizer::AddBitmap(const Bitmap& bitmap, std::int64_t step, TColor excluded)
{
    step = std::max<std::int64_t>(step, 1);
    if (bitmap.width() <= 0 || bitmap.height() <= 0)
        return;
    // The recursion happens only once, because the copy is already 24-bit.
    if (bitmap.pixelFormat() != pf24bit) {
        Bitmap copy(bitmap);
        copy.setPixelFormat(pf24bit);
        AddBitmap(copy, step, excluded);
        return;
    }
    for (int y = 0; y < bitmap.height(); ++y)
        addRow(bitmap.scanLine(y), bitmap.width(), step, excluded);
}

std::vector<PaletteEntry> TVarianceQuantizer::MakeColors(int count) const
{
    clearUpperVectorState();
    count = std::clamp(count, 1, 256);
    std::vector<PaletteEntry> colors;
    if (pixels_ == 0)
        return colors;

    // The colours are sorted by count, highest first, and equal counts by ascending RGB value.
    if (!exactOverflow_ && int(exact_.size()) <= count) {
        std::vector<std::pair<std::uint32_t, std::int64_t>> exact(exact_.begin(), exact_.end());
        std::sort(exact.begin(), exact.end(),
                  [](const auto& a, const auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
        for (const auto& [rgb, n] : exact)
            colors.push_back({std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 0});
        return colors;
    }

    // The occupied cells, each at the mean of its pixels.
    std::vector<WeightedColor> points;
    // Refinement works on cell means weighted by their counts, not on single pixels.
    for (const Moments& c : histogram_->cells)
        if (c.w > 0)
            points.push_back({c.r / c.w, c.g / c.w, c.b / c.w, c.w});

    // Stage 1: split the box of largest error until there are count boxes.
    const CumulativeMoments moments(histogram_->cells);
    std::vector<Box> boxes(1);
    std::vector<double> errors(1, moments.of(boxes[0]).error());
    while (int(boxes.size()) < count) {
        const auto worst = std::max_element(errors.begin(), errors.end());
        // If even the worst box has no error left, no cut can lower it further.
        if (*worst <= 0)
            break;
        const std::size_t i = std::size_t(worst - errors.begin());
        Box other;
        // A box that cannot be cut gets error 0, so it is never chosen again. Each pass either
        // adds a box or zeroes an error, so the loop ends.
        if (!cutBox(moments, boxes[i], other)) {
            errors[i] = 0;
            continue;
        }
        boxes.push_back(other);
        // A one-cell box has no plane to cut at, so it counts as having no error.
        errors[i] = boxes[i].volume() > 1 ? moments.of(boxes[i]).error() : 0;
        errors.push_back(other.volume() > 1 ? moments.of(other).error() : 0);
    }
    std::vector<WeightedColor> centres;
    for (const Box& box : boxes) {
        const Moments m = moments.of(box);
        // Boxes without pixels give no centre, so there can be fewer centres than boxes.
        if (m.w > 0)
            centres.push_back({m.r / m.w, m.g / m.w, m.b / m.w, m.w});
    }

    // Stage 2: k-means over the cell means.
    std::vector<WeightedColor> sums(centres.size());
    for (int pass = 0; pass < kRefinePasses; ++pass) {
        const NearestCentre nearest(centres);
        std::fill(sums.begin(), sums.end(), WeightedColor{0, 0, 0, 0});
        for (const WeightedColor& p : points) {
            WeightedColor& s = sums[std::size_t(nearest.find(p))];
            s.r += p.r * p.w, s.g += p.g * p.w, s.b += p.b * p.w, s.w += p.w;
        }
        for (std::size_t k = 0; k < centres.size(); ++k)
            centres[k] = sums[k].w > 0 ? WeightedColor{sums[k].r / sums[k].w, sums[k].g / sums[k].w, sums[k].b / sums[k].w, sums[k].w}
                                       : WeightedColor{centres[k].r, centres[k].g, centres[k].b, 0};
    }

    // Equal weights keep their box order.
    std::stable_sort(centres.begin(), centres.end(), [](const WeightedColor& a, const WeightedColor& b) { return a.w > b.w; });
    for (const WeightedColor& c : centres) {
        if (c.w <= 0)
            continue;
        const PaletteEntry e{toByte(c.r), toByte(c.g), toByte(c.b), 0};
        // Centres that round to the same byte colour give a single entry.
        if (std::find(colors.begin(), colors.end(), e) == colors.end())
            colors.push_back(e);
    }
    return colors;
}

Palette MakeVariancePalette(const std::vector<const Bitmap*>& bitmaps, int count, std::int64_t maxSamples)
{
    std::int64_t total = 0;
    for (const Bitmap* b : bitmaps)
        if (b)
            total += std::int64_t(std::max(b->width(), 0)) * std::max(b->height(), 0);
    // Example: 10,000,000 pixels with the default 4,194,304 give step (10,000,000 + 4,194,303) /
    // 4,194,304 = 3.
    const std::int64_t step = VarianceSampleStep(total, maxSamples);
    TVarianceQuantizer quantizer;
    // A single quantizer carries the sampling offset from one bitmap into the next.
    for (const Bitmap* b : bitmaps)
        if (b)
            quantizer.AddBitmap(*b, step);
    return Palette(quantizer.MakeColors(count));
}
