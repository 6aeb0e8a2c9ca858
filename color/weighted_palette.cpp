/*
 * Builds a palette of at most count colours from colours that each carry a pixel count.
 * distinctPoints merges repeated colours into one weighted point per colour. If those points fit,
 * they are the palette as it stands, heaviest first. Otherwise the variance quantizer seeds the
 * entries, refine runs k-means passes on them and repeats are dropped. fillFromFarthest then hands
 * free slots to the farthest points, and coverFarColors swaps entries to reach far-off colours. A
 * last nearest-entry pass sums each entry's pixels, orders the entries by that total and drops
 * those that serve no colour.
 */
#include "color/weighted_palette.h"

#include "color/nearest_color_lookup.h"
#include "color/variance_quantizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Upper bound on k-means passes; refine stops sooner once a pass moves no entry.
constexpr int kRefinePasses = 4;

struct ColorPoint {
    std::uint8_t r, g, b;
    double w;
};

// At most 3 × 255² = 195075, so an int holds every distance, and sums of two such values fit too.
int squaredDistance(const ColorPoint& p, const PaletteEntry& e)
{
    const int dr = p.r - e.red, dg = p.g - e.green, db = p.b - e.blue;
    return dr * dr + dg * dg + db * db;
}

// Rounds to nearest and clamps into 0..255, e.g. 255.6 rounds to 256 and becomes 255.
std::uint8_t toByte(double v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// The distinct colours with their pixels added up, in colour order.
std::vector<ColorPoint> distinctPoints(const std::vector<WeightedColor24>& colors)
{
    // Each colour is packed into 24 bits as red<<16 | green<<8 | blue, so sorting puts equal
    // colours next to each other, ordered by red, then green, then blue.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> packed;
    packed.reserve(colors.size());
    for (const WeightedColor24& c : colors)
        if (c.count > 0)
            packed.emplace_back(std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 | c.blue, c.count);
    std::sort(packed.begin(), packed.end());
    std::vector<ColorPoint> points;
    // Walks runs of equal keys: j ends just past the run and the run's counts are summed, so
    // (10,20,30) given twice with counts 3 and 4 becomes one point of weight 7.
    for (std::size_t i = 0; i < packed.size();) {
        std::uint64_t n = 0;
        std::size_t j = i;
        for (; j < packed.size() && packed[j].first == packed[i].first; ++j)
            n += packed[j].second;
        const std::uint32_t rgb = packed[i].first;
        points.push_back({std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), double(n)});
        i = j;
    }
    return points;
}

// Moves every entry to the weighted mean of the points nearest to it; an entry no point is
// nearest to stays where it is.
void refine(const std::vector<ColorPoint>& points, std::vector<PaletteEntry>& entries)
{
    struct Sum {
        double r = 0, g = 0, b = 0, w = 0;
    };
    std::vector<Sum> sums(entries.size());
    // Each pass rebuilds the lookup from the entries as they now stand and gives every point to
    // the entry MapColor returns, whose result indexes sums. It then sums weight and weighted
    // channels per entry.
    for (int pass = 0; pass < kRefinePasses; ++pass) {
        TNearestColorLookup lookup{Palette(entries)};
        std::fill(sums.begin(), sums.end(), Sum{});
        for (const ColorPoint& p : points) {
            std::uint8_t r, g, b;
            Sum& s = sums[lookup.MapColor(p.r, p.g, p.b, r, g, b)];
            s.r += p.w * p.r, s.g += p.w * p.g, s.b += p.w * p.b, s.w += p.w;
        }
        bool moved = false;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            // An entry no point mapped to keeps its colour instead of dividing by a zero weight.
            if (sums[k].w <= 0)
                continue;
            // Worked example: points (0,0,0) of weight 1 and (100,0,0) of weight 3 give red 300 /
            // 4 = 75.
            const PaletteEntry e{toByte(sums[k].r / sums[k].w), toByte(sums[k].g / sums[k].w), toByte(sums[k].b / sums[k].w), 0};
            moved |= !(e == entries[k]);
            entries[k] = e;
        }
        // Nothing moved, so another pass would make the same assignment and the same means.
        if (!moved)
            break;
    }
}

// Each point's nearest and next-nearest entry with their squared distances.
struct Neighbours {
    int first = 0, second = 0;
    int firstDistance = 0, secondDistance = std::numeric_limits<int>::max();
};

// A single pass keeps the two smallest distances; on a tie with the nearest, the earlier index
// stays first. With one entry, second stays 0 with distance INT_MAX.
Neighbours neighboursOf(const ColorPoint& p, const std::vector<PaletteEntry>& entries)
{
    Neighbours n;
    n.firstDistance = std::numeric_limits<int>::max();
    for (int k = 0; k < int(entries.size()); ++k) {
        const int d = squaredDistance(p, entries[std::size_t(k)]);
        if (d < n.firstDistance) {
            n.second = n.first, n.secondDistance = n.firstDistance;
            n.first = k, n.firstDistance = d;
        } else if (d < n.secondDistance) {
            n.second = k, n.secondDistance = d;
        }
    }
    return n;
}

// The entries left free go to the points farthest from the palette, one at a time.
void fillFromFarthest(const std::vector<ColorPoint>& points, std::vector<PaletteEntry>& entries, int count)
{
    // nearest[i] is point i's squared distance to its closest entry. With no entries yet it stays
    // INT_MAX, so the first point is taken first.
    std::vector<int> nearest(points.size(), std::numeric_limits<int>::max());
    for (const PaletteEntry& e : entries)
        for (std::size_t i = 0; i < points.size(); ++i)
            nearest[i] = std::min(nearest[i], squaredDistance(points[i], e));
    while (int(entries.size()) < count) {
        // max_element returns the first of equal maxima, so a tie goes to the point earlier in
        // colour order.
        const auto far = std::max_element(nearest.begin(), nearest.end());
        // A greatest distance of 0 means every point already sits on an entry, so another entry
        // would add nothing; no points at all gives end().
        if (far == nearest.end() || *far == 0)
            return;
        const ColorPoint& p = points[std::size_t(far - nearest.begin())];
        const PaletteEntry e{p.r, p.g, p.b, 0};
        entries.push_back(e);
        // Only the new entry can shorten a distance, so each minimum is updated against it alone
        // rather than recomputed.
        for (std::size_t i = 0; i < points.size(); ++i)
            nearest[i] = std::min(nearest[i], squaredDistance(points[i], e));
    }
}

// While a point lies farther than kFarDistance from the palette, it takes the place of the entry
// whose pixels lose least by going to their next-nearest entry, as long as that leaves every
// point nearer than the farthest one was.
void coverFarColors(const std::vector<ColorPoint>& points, std::vector<PaletteEntry>& entries)
{
    // A swap needs a second-nearest entry to send the removed entry's pixels to.
    if (entries.size() < 2)
        return;
    // Compared with squared distances, so 40 becomes 1600.
    const int far = kFarDistance * kFarDistance;
    std::vector<Neighbours> near(points.size());
    int worst = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        near[i] = neighboursOf(points[i], entries);
        worst = std::max(worst, near[i].firstDistance);
    }
    if (worst <= far)
        return;
    std::vector<double> cost(entries.size());
    std::vector<int> newWorst(entries.size());
    for (int swap = 0; swap < kMaxSwaps; ++swap) {
        std::size_t farthest = 0;
        // The farthest point; on equal distance the heavier one wins, and on full ties the
        // earliest.
        for (std::size_t i = 1; i < points.size(); ++i)
            if (near[i].firstDistance > near[farthest].firstDistance ||
                (near[i].firstDistance == near[farthest].firstDistance && points[i].w > points[farthest].w))
                farthest = i;
        const int limit = near[farthest].firstDistance;
        if (limit <= far)
            return;
        const ColorPoint& f = points[farthest];
        const PaletteEntry added{f.r, f.g, f.b, 0};
        // What removing each entry costs its points, and how far they would then lie.
        std::fill(cost.begin(), cost.end(), 0.0);
        std::fill(newWorst.begin(), newWorst.end(), 0);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Neighbours& n = near[i];
            // Were this point's nearest entry replaced, the point would go to its second entry or
            // to added, whichever is nearer; for the farthest point itself added lies at 0.
            const int moved = std::min(n.secondDistance, squaredDistance(points[i], added));
            // Cost is the weighted rise in squared distance. An entry no point is nearest to costs
            // 0 and has newWorst 0, so it is replaced first.
            cost[std::size_t(n.first)] += points[i].w * double(moved - n.firstDistance);
            newWorst[std::size_t(n.first)] = std::max(newWorst[std::size_t(n.first)], moved);
        }
        int removed = -1;
        // Only entries whose points would all end nearer than limit qualify; among them the
        // cheapest wins, the earliest on ties. With limit 2500, an entry whose points would move
        // to 2600 is skipped.
        for (std::size_t k = 0; k < entries.size(); ++k)
            if (newWorst[k] < limit && (removed < 0 || cost[k] < cost[std::size_t(removed)]))
                removed = int(k);
        if (removed < 0)
            return;
        entries[std::size_t(removed)] = added;
        for (std::size_t i = 0; i < points.size(); ++i) {
            Neighbours& n = near[i];
            // A point whose first or second entry was the replaced one needs a full rescan. The
            // others only compare the new colour, which now sits at index removed.
            if (n.first == removed || n.second == removed) {
                n = neighboursOf(points[i], entries);
                continue;
            }
            const int d = squaredDistance(points[i], added);
            if (d < n.firstDistance) {
                n.second = n.first, n.secondDistance = n.firstDistance;
                n.first = removed, n.firstDistance = d;
            } else if (d < n.secondDistance) {
                n.second = removed, n.secondDistance = d;
            }
        }
    }
}

} // namespace

std::vector<PaletteEntry> MakeWeightedPalette(const std::vector<WeightedColor24>& colors, int count)
{
    // Out-of-range counts are clamped, e.g. 0 becomes 1 and 300 becomes 256.
    count = std::clamp(count, 1, 256);
    const std::vector<ColorPoint> points = distinctPoints(colors);
    std::vector<PaletteEntry> entries;
    // Few enough distinct colours make up the palette directly: heaviest first, equal weights in
    // colour order. No colours gives an empty result.
    if (int(points.size()) <= count) {
        std::vector<ColorPoint> sorted = points;
        std::stable_sort(sorted.begin(), sorted.end(), [](const ColorPoint& a, const ColorPoint& b) { return a.w > b.w; });
        for (const ColorPoint& p : sorted)
            entries.push_back({p.r, p.g, p.b, 0});
        return entries;
    }

    TVarianceQuantizer quantizer;
    for (const ColorPoint& p : points)
        quantizer.AddColor(p.r, p.g, p.b, std::int64_t(std::min(p.w, 9.0e18)));
    entries = quantizer.MakeColors(count);
    refine(points, entries);
    // Refined entries may meet; a repeat is a free entry.
    std::vector<PaletteEntry> distinct;
    for (const PaletteEntry& e : entries)
        if (std::find(distinct.begin(), distinct.end(), e) == distinct.end())
            distinct.push_back(e);
    entries = std::move(distinct);
    // Coverage runs after the fill, so its swaps work on the full set of entries.
    fillFromFarthest(points, entries, count);
    coverFarColors(points, entries);

    // Most used first; entries no colour is nearest to are dropped.
    std::vector<double> use(entries.size(), 0.0);
    TNearestColorLookup lookup{Palette(entries)};
    for (const ColorPoint& p : points) {
        std::uint8_t r, g, b;
        use[lookup.MapColor(p.r, p.g, p.b, r, g, b)] += p.w;
    }
    std::vector<int> order(entries.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = int(k);
    // Stable sort: entries of equal use keep their current order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return use[std::size_t(a)] > use[std::size_t(b)]; });
    std::vector<PaletteEntry> result;
    for (int k : order)
        if (use[std::size_t(k)] > 0)
            result.push_back(entries[std::size_t(k)]);
    return result;
}
