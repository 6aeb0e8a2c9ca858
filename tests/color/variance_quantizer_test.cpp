// The variance quantizer: clusters found, exact colours kept, many bitmaps in one palette, and
// a better palette than the octree's on photos.

#include "color/color_quantizer.h"
#include "color/reduce_to_palette.h"
#include "color/variance_quantizer.h"
#include "test_images.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include <gtest/gtest.h>

namespace {

// PSNR of the picture mapped to the palette's truly nearest colours (squared RGB distance).
double nearestPsnr(const Bitmap& picture, const Palette& palette)
{
    // Each distinct colour is looked up only once: the map keys a packed colour to its palette
    // index, so repeated colours skip the nearestIndex search.
    std::unordered_map<std::uint32_t, int> cache;
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* row = picture.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            // A 24-bit scanline holds three bytes per pixel in blue, green, red order, so pixel x
            // starts at byte 3x.
            const std::uint8_t b = row[3 * x], g = row[3 * x + 1], r = row[3 * x + 2];
            // Red fills bits 16 to 23, green 8 to 15 and blue 0 to 7, so every colour gets a key
            // of its own.
            const std::uint32_t key = std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
            auto it = cache.find(key);
            if (it == cache.end())
                it = cache.emplace(key, palette.nearestIndex(rgbColor(r, g, b))).first;
            const PaletteEntry& e = palette[it->second];
            // Each channel difference lies in -255..255, so one pixel adds at most 3 × 65025 =
            // 195075, which fits an int before the conversion to double.
            sum += double((e.red - r) * (e.red - r) + (e.green - g) * (e.green - g) + (e.blue - b) * (e.blue - b));
        }
    }
    // The mean is per channel sample, hence 3 × width × height. Worked: an MSE of 9 gives
    // 10·log10(65025 / 9) = 10·log10(7225) ≈ 38.6 dB, and a perfect match gives MSE 0 and an
    // infinite PSNR.
    const double mse = sum / (3.0 * picture.width() * picture.height());
    return 10 * std::log10(255.0 * 255.0 / mse);
}

// PSNR of the picture reduced through ReduceToPalette (rdPalette, nearest colour).
double reducedPsnr(Bitmap picture, const Palette& palette)
{
    // The reduced bitmap is read as one byte per pixel, each an index into its own palette, as
    // reduced.scanLine(y)[x] below shows.
    const Bitmap reduced = ReduceToPalette(picture, rdPalette, dtNearest, 8, &palette);
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* row = picture.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            const PaletteEntry& e = reduced.palette()[reduced.scanLine(y)[x]];
            // Differences are taken against the blue, green and red bytes of the unreduced
            // picture.
            const int db = e.blue - row[3 * x], dg = e.green - row[3 * x + 1], dr = e.red - row[3 * x + 2];
            sum += double(dr * dr + dg * dg + db * db);
        }
    }
    // This is the same per-sample PSNR as nearestPsnr, so the exact and reduced figures compare
    // directly.
    const double mse = sum / (3.0 * picture.width() * picture.height());
    return 10 * std::log10(255.0 * 255.0 / mse);
}

// One band of rows in a generated bitmap. Every pixel in the band lies within 5 of the centre on
// each channel.
struct Cluster {
    Rgb centre;
    int rows; // the cluster's share of the picture, in rows of 44 pixels
};

// Rows of pixels scattered evenly by up to 5 around each cluster's centre (mean: the centre).
Bitmap clusterBitmap(const std::vector<Cluster>& clusters)
{
    // The clusters' rows stack from top to bottom. The bitmap is 44 wide, which is four runs of 11
    // columns.
    int height = 0;
    for (const Cluster& c : clusters)
        height += c.rows;
    return makeBitmap(44, height, [&clusters](int x, int y) {
        std::size_t i = 0;
        // Finds the cluster that owns row y by subtracting cluster heights. Worked with warm (30,
        // 5, 12 rows): y = 32 is not below 30, so row becomes 2 and i becomes 1; 2 < 5 stops the
        // loop at the (240,200,40) cluster. y must be below the total height.
        for (int row = y; row >= clusters[i].rows;)
            row -= clusters[i++].rows;
        const Rgb c = clusters[i].centre;
        // d is never negative here, so d % 11 - 5 gives offsets -5..5. No centre in these tests
        // lies within 5 of 0 or 255, so the clamp never cuts an offset short.
        auto spread = [](int v, int d) { return std::uint8_t(std::clamp(v + d % 11 - 5, 0, 255)); };
        // Red depends on the column alone and runs through all eleven offsets four times per row.
        // Green and blue mix the column's run number x / 11 with the row, so they also vary down
        // the band.
        return Rgb{spread(c.r, x), spread(c.g, x / 11 + 3 * y), spread(c.b, x / 11 * 7 + y)};
    });
}

} // namespace

// Each case asks for exactly as many colours as there are clusters. The palette must therefore
// spend one entry per cluster and land within 2 of each centre on every channel.
TEST(VarianceQuantizer, FindsTheClustersOfOneOrManyBitmaps)
{
    // Row totals are warm 47, cool 31 and grey 40.
    const std::vector<Cluster> warm{{{200, 30, 30}, 30}, {{240, 200, 40}, 5}, {{120, 60, 20}, 12}};
    const std::vector<Cluster> cool{{{20, 40, 200}, 8}, {{30, 160, 60}, 20}, {{60, 200, 220}, 3}};
    const std::vector<Cluster> grey{{{10, 10, 10}, 25}, {{128, 128, 128}, 6}, {{245, 245, 245}, 9}};
    struct Case {
        const char* name;
        std::vector<std::vector<Cluster>> bitmaps;
        std::int64_t maxSamples;
    };
    // The cases are: warm and cool joined in one bitmap (78 rows, six clusters); the three lists
    // as separate bitmaps (nine clusters); and the same three with a cap of 2000 samples, below
    // their 118 × 44 = 5192 pixels.
    const Case cases[] = {
        {"one bitmap", {[&] {
             auto all = warm;
             all.insert(all.end(), cool.begin(), cool.end());
             return all;
         }()},
         kVarianceQuantizerSamples},
        {"three bitmaps", {warm, cool, grey}, kVarianceQuantizerSamples},
        {"three bitmaps sampled", {warm, cool, grey}, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Bitmap> bitmaps;
        std::vector<Rgb> centres;
        for (const auto& clusters : c.bitmaps) {
            bitmaps.push_back(clusterBitmap(clusters));
            for (const Cluster& k : clusters)
                centres.push_back(k.centre);
        }
        // Pointers are taken only after the bitmap vector stops growing, since a reallocating
        // push_back would leave earlier pointers dangling.
        std::vector<const Bitmap*> inputs;
        for (const Bitmap& b : bitmaps)
            inputs.push_back(&b);
        const Palette palette = MakeVariancePalette(inputs, int(centres.size()), c.maxSamples);
        // ASSERT ends the case here, so centres are never checked against a palette of the wrong
        // size.
        ASSERT_EQ(palette.count(), int(centres.size()));
        for (const Rgb& centre : centres) {
            SCOPED_TRACE(testing::Message() << int(centre.r) << "," << int(centre.g) << "," << int(centre.b));
            const PaletteEntry& e = palette[palette.nearestIndex(rgbColor(centre.r, centre.g, centre.b))];
            EXPECT_LE(std::abs(e.red - centre.r), 2);
            EXPECT_LE(std::abs(e.green - centre.g), 2);
            EXPECT_LE(std::abs(e.blue - centre.b), 2);
        }
    }
}

// Five colours are used 5, 4, 3, 2 and 1 times. With room for all five, the palette keeps them
// exactly and orders them by use; with room for four, only the closest pair merges.
TEST(VarianceQuantizer, FewColoursAreKeptExactlyMostUsedFirst)
{
    // Neighbouring colours share a histogram cell and must still stay apart.
    const Rgb colors[] = {{100, 100, 100}, {101, 100, 100}, {255, 0, 0}, {0, 0, 255}, {3, 2, 1}};
    // The column ranges give the counts: x 0–4 is colour 0, 5–8 colour 1, 9–11 colour 2, 12–13
    // colour 3, and 14 colour 4.
    Bitmap picture = makeBitmap(15, 1, [&colors](int x, int) { return colors[x < 5 ? 0 : x < 9 ? 1 : x < 12 ? 2 : x < 14 ? 3 : 4]; });
    // A count equal to the number of colours and one far above it must both yield just the five
    // used colours, each with a fourth byte of 0.
    for (int count : {5, 256}) {
        SCOPED_TRACE(count);
        const Palette palette = MakeVariancePalette({&picture}, count);
        ASSERT_EQ(palette.count(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(palette[i], (PaletteEntry{colors[i].r, colors[i].g, colors[i].b, 0})) << i;
    }
    // One colour fewer than there are: the two neighbours merge, the rest stay.
    const Palette four = MakeVariancePalette({&picture}, 4);
    ASSERT_EQ(four.count(), 4);
    // The two greys differ by 1 in red only, the closest pair here, so they resolve to one entry.
    EXPECT_EQ(four.nearestIndex(rgbColor(100, 100, 100)), four.nearestIndex(rgbColor(101, 100, 100)));
    // Entries 2 to 4 (red, blue and 3,2,1) must still be found exactly.
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(four[four.nearestIndex(rgbColor(colors[i].r, colors[i].g, colors[i].b))].color(),
                  rgbColor(colors[i].r, colors[i].g, colors[i].b));
}

// An empty list and a default-constructed Bitmap each give an empty palette. An 8-bit input of one
// colour gives that single colour.
TEST(VarianceQuantizer, EmptyInputAndIndexedBitmaps)
{
    EXPECT_TRUE(MakeVariancePalette({}, 256).empty());
    Bitmap none;
    EXPECT_TRUE(MakeVariancePalette({&none}, 256).empty());

    Bitmap indexed = uniformBitmap(4, 4, {255, 0, 0});
    indexed.setPixelFormat(pf8bit);
    const Palette palette = MakeVariancePalette({&indexed}, 16);
    ASSERT_EQ(palette.count(), 1);
    EXPECT_EQ(palette[0].color(), rgbColor(255, 0, 0));
    // Building the palette leaves the caller's bitmap as it was, still 8-bit.
    EXPECT_EQ(indexed.pixelFormat(), pf8bit);
}

// At 256 colours without dithering the palette beats the octree's clearly, mapped exactly and
// through the reduction's cached lookup alike.
TEST(VarianceQuantizer, PhotosBeatTheOctree)
{
    // For each sample photo, the variance palette must beat the octree palette by at least 1 dB,
    // both with exact nearest-colour mapping and through ReduceToPalette.
    for (const char* name : {"harvesters.png", "hibiscus.regular.png", "bricks-color.png", "hat.png"}) {
        SCOPED_TRACE(name);
        Bitmap photo = loadSample(name);
        // ASSERT ends the test if a sample fails to load, before an empty bitmap reaches the PSNR
        // helpers, whose mean would then divide by zero.
        ASSERT_GT(photo.width(), 0);
        const Palette octree = MakeOptimizedPaletteOfBitmap(photo, 256, 8, false);
        const Palette variance = MakeVariancePalette({&photo}, 256);
        EXPECT_EQ(variance.count(), 256);
        const double exact = nearestPsnr(photo, variance);
        EXPECT_GE(exact, nearestPsnr(photo, octree) + 1.0);
        EXPECT_GE(reducedPsnr(photo, variance), reducedPsnr(photo, octree) + 1.0);
        if (std::string(name) == "harvesters.png") {
            // 38.5 dB means an MSE per sample below about 9.2, that is 65025 / 10^3.85.
            EXPECT_GE(exact, 38.5);
        }
    }
}
