// Colour reduction: throughput of every palette choice and ditherer, quality of the optimized
// palettes (octree, and the variance quantizer of the animation palette) against libimagequant,
// and time for twice the pixels.

#include "bench/benchmark_groups.h"
#include "bench/image_quality.h"
#include "bench/imagequant_reference.h"
#include "bench/sample_pictures.h"
#include "bench/timing.h"

#include "color/reduce_to_palette.h"
#include "color/variance_quantizer.h"

#include <algorithm>
#include <iostream>
#include <string>

namespace {

// Label of a reduction method in figure names; any method not listed prints "?".
const char* methodName(TReductionMethod m)
{
    switch (m) {
    case rdWindows20: return "rdWindows20";
    case rdWindows256: return "rdWindows256";
    case rdWindowsGray: return "rdWindowsGray";
    case rdMonochrome: return "rdMonochrome";
    case rdGrayScale: return "rdGrayScale";
    case rdWebPalette: return "rdWebPalette";
    case rdQuantize: return "rdQuantize 8 bits";
    case rdQuantizeWindows: return "rdQuantizeWindows";
    case rdPalette: return "rdPalette (256 entries)";
    default: return "?";
    }
}

// Label of a ditherer in figure names; a value outside the listed ones falls through to "?".
const char* ditherName(TDitherMethod d)
{
    switch (d) {
    case dtNearest: return "dtNearest";
    case dtFloydSteinberg: return "dtFloydSteinberg";
    case dtStucki: return "dtStucki";
    case dtSierra: return "dtSierra";
    case dtJaJuNi: return "dtJaJuNi";
    case dtSteveArche: return "dtSteveArche";
    case dtBurkes: return "dtBurkes";
    }
    return "?";
}

// Copies the photo before starting the clock, so the copy is not timed and every run starts from
// the same pixels. Only the ReduceToPalette call is timed. A result of the wrong size throws, so
// the caller records a note instead of a value. When result is given, it receives the reduced
// picture.
double reduceSeconds(const Bitmap& photo, TReductionMethod method, TDitherMethod dither, const Palette* custom,
                     Bitmap* result = nullptr)
{
    Bitmap source(photo);
    const Stopwatch clock;
    Bitmap reduced = ReduceToPalette(source, method, dither, 8, custom);
    const double seconds = clock.seconds();
    if (reduced.width() != photo.width() || reduced.height() != photo.height())
        throw std::runtime_error("the reduction gave no picture");
    if (result != nullptr)
        *result = std::move(reduced);
    return seconds;
}

void measureThroughput(const BenchOptions& options, FigureTable& table, const Bitmap& photo, const Palette& custom)
{
    // Figures are megapixels divided by the median seconds. Example: a 1000 x 750 photo is 0.75
    // Mpx, and 0.05 s gives 15 Mpx/s, which just meets the Floyd-Steinberg goal.
    const double megapixels = double(photo.width()) * photo.height() / 1e6;
    const int reps = options.reps(5);
    struct Case {
        TReductionMethod method;
        TDitherMethod dither;
        // A goal of 0 gives the figure neither goal text nor goalMet.
        double goal; // 0: none
    };
    std::vector<Case> cases;
    // The fixed palettes and rdPalette run only without dithering, each with a goal of 50 Mpx/s.
    for (TReductionMethod m : {rdWindows20, rdWindows256, rdWindowsGray, rdMonochrome, rdGrayScale, rdWebPalette,
                               rdPalette})
        cases.push_back({m, dtNearest, 50});
    for (TReductionMethod m : {rdQuantize, rdQuantizeWindows}) {
        cases.push_back({m, dtNearest, 0});
        for (TDitherMethod d : {dtFloydSteinberg, dtStucki, dtSierra, dtJaJuNi, dtSteveArche, dtBurkes}) {
            // With --quick, each quantizing method keeps only nearest-colour and Floyd-Steinberg,
            // which gives 11 cases instead of 21.
            if (options.quick && d != dtFloydSteinberg)
                continue;
            cases.push_back({m, d, d == dtFloydSteinberg ? 15.0 : 0.0});
        }
    }
    char size[64];
    std::snprintf(size, sizeof size, " (%dx%d)", photo.width(), photo.height());
    for (const Case& c : cases) {
        Figure f;
        f.section = "Colour reduction throughput (ReduceToPalette, one core)";
        f.name = std::string(methodName(c.method)) + " + " + ditherName(c.dither) + size;
        f.unit = "Mpx/s";
        if (c.goal > 0)
            f.goal = ">= " + formatNumber(c.goal);
        try {
            const double t = medianSeconds(reps, [&] { return reduceSeconds(photo, c.method, c.dither, &custom); });
            f.value = megapixels / t;
            if (c.goal > 0)
                f.goalMet = f.value >= c.goal;
        } catch (const std::exception& e) {
            f.note = e.what();
        }
        table.add(f);
    }
}

void measureQuality(const BenchOptions& options, FigureTable& table, const Bitmap& photo, const std::string& photoName)
{
    // libimagequant is timed once for each dithering mode, before the loop. Both rdQuantize and
    // rdQuantizeWindows are compared with the same two results.
    const std::vector<std::uint8_t> original = rgbPixels(photo);
    const double megapixels = double(photo.width()) * photo.height() / 1e6;
    std::vector<std::uint8_t> liqPlain, liqDither;
    // NAN marks a reference time that was never measured.
    double liqPlainSeconds = NAN, liqDitherSeconds = NAN;
    std::string liqError;
    try {
        liqPlainSeconds = medianSeconds(options.reps(3), [&] {
            double s = 0;
            liqPlain = quantizeWithImagequant(original, photo.width(), photo.height(), false, s);
            return s;
        });
        liqDitherSeconds = medianSeconds(options.reps(3), [&] {
            double s = 0;
            liqDither = quantizeWithImagequant(original, photo.width(), photo.height(), true, s);
            return s;
        });
    } catch (const std::exception& e) {
        liqError = e.what();
    }
    for (TReductionMethod m : {rdQuantize, rdQuantizeWindows}) {
        for (TDitherMethod d : {dtNearest, dtFloydSteinberg}) {
            const bool dithered = d == dtFloydSteinberg;
            const std::vector<std::uint8_t>& ref = dithered ? liqDither : liqPlain;
            const std::string refName = dithered ? "libimagequant dithered" : "libimagequant";
            const std::string name = std::string(methodName(m)) + " + " + ditherName(d);
            Figure p, e, speed;
            p.section = "Colour reduction quality at 256 colours, " + photoName + " (vs libimagequant, default speed)";
            p.name = "PSNR " + name;
            p.unit = "dB";
            p.reference = refName;
            // The dE and speed figures copy p to share its section and reference, then change
            // their own name and unit.
            e = p;
            e.name = "mean dE76 " + name;
            e.unit = "dE";
            e.higherIsBetter = false;
            speed = p;
            speed.name = "speed " + name;
            speed.unit = "Mpx/s";
            try {
                Bitmap reduced;
                // reduced keeps the picture from the last run, which the quality figures are
                // computed from.
                const double t = medianSeconds(options.reps(3), [&] { return reduceSeconds(photo, m, d, nullptr, &reduced); });
                const std::vector<std::uint8_t> rgb = rgbPixels(reduced);
                p.value = psnr(original, rgb);
                e.value = meanDeltaE76(original, rgb);
                speed.value = megapixels / t;
            } catch (const std::exception& ex) {
                p.note = e.note = speed.note = ex.what();
            }
            if (liqError.empty()) {
                p.referenceValue = psnr(original, ref);
                e.referenceValue = meanDeltaE76(original, ref);
                speed.referenceValue = megapixels / (dithered ? liqDitherSeconds : liqPlainSeconds);
            } else {
                // When libimagequant failed, its error replaces any note left by a failure of our
                // own reduction, and the reference values stay unset.
                p.note = e.note = speed.note = liqError;
            }
            table.add(p);
            table.add(e);
            table.add(speed);
        }
    }
}

// The variance quantizer's palette with every pixel mapped to its truly nearest entry (no
// dithering), as frames are reduced to the animation palette, against libimagequant without
// dithering; the two timed alternately, each from the pixels to the remapped picture.
void measureVarianceQuantizer(const BenchOptions& options, FigureTable& table, const Bitmap& photo,
                              const std::string& photoName)
{
    const std::vector<std::uint8_t> original = rgbPixels(photo);
    const double megapixels = double(photo.width()) * photo.height() / 1e6;
    const std::string name = "MakeVariancePalette 256 + exact nearest colour";
    Figure p, e, speed;
    p.section = "Colour reduction quality at 256 colours, " + photoName + " (vs libimagequant, default speed)";
    p.name = "PSNR " + name;
    p.unit = "dB";
    p.reference = "libimagequant";
    p.goal = ">= 38.5 dB";
    e = p;
    e.name = "mean dE76 " + name;
    e.unit = "dE";
    e.higherIsBetter = false;
    // Clears the PSNR goal copied from p; mean dE has no goal.
    e.goal = "";
    speed = p;
    speed.name = "speed " + name;
    speed.unit = "Mpx/s";
    speed.goal = "ratio >= 5";
    try {
        Bitmap reduced;
        std::vector<std::uint8_t> liq;
        double ours = NAN, theirs = NAN;
        // medianPair runs the two timed bodies alternately and gives each one's median. Our time
        // covers building the palette and mapping every pixel; theirs is the time
        // quantizeWithImagequant reports.
        medianPair(
            options.reps(3),
            [&] {
                Bitmap source(photo);
                const Stopwatch clock;
                const Palette palette = MakeVariancePalette({&source}, 256);
                // The Exact lookup with no dithering maps each pixel to its nearest palette entry.
                reduced = ReduceToPalette(source, rdPalette, dtNearest, 8, &palette, nullptr, TPaletteLookup::Exact);
                return clock.seconds();
            },
            [&] {
                double s = NAN;
                liq = quantizeWithImagequant(original, photo.width(), photo.height(), false, s);
                return s;
            },
            ours, theirs);
        const std::vector<std::uint8_t> rgb = rgbPixels(reduced);
        p.value = psnr(original, rgb);
        p.referenceValue = psnr(original, liq);
        p.goalMet = p.value >= 38.5;
        e.value = meanDeltaE76(original, rgb);
        e.referenceValue = meanDeltaE76(original, liq);
        speed.value = megapixels / ours;
        speed.referenceValue = megapixels / theirs;
        // The speed goal compares the figure's ratio() with 5, as the goal text "ratio >= 5" says.
        speed.goalMet = speed.ratio() >= 5;
    } catch (const std::exception& ex) {
        p.note = e.note = speed.note = ex.what();
    }
    table.add(p);
    table.add(e);
    table.add(speed);
}

void measureScaling(const BenchOptions& options, FigureTable& table, const std::filesystem::path& photoPath)
{
    // The large picture has the same width and twice the height, so it has exactly twice the
    // pixels.
    const int w = options.quick ? 400 : 1000;
    const int h = options.quick ? 300 : 750;
    const Bitmap small = loadPhoto(photoPath, w, h);
    const Bitmap large = loadPhoto(photoPath, w, 2 * h);
    // At least five runs, even when reps scales the count down.
    const int reps = std::max(5, options.reps(7));
    for (auto [m, d] : {std::pair{rdQuantize, dtFloydSteinberg}, std::pair{rdWebPalette, dtNearest}}) {
        Figure f;
        f.section = "Scaling (fastest time for twice the work / for the work)";
        f.name = std::string("reduce ") + methodName(m) + " + " + ditherName(d) + ", " + std::to_string(w) + "x" +
                 std::to_string(h) + " -> " + std::to_string(w) + "x" + std::to_string(2 * h);
        f.unit = "x";
        f.higherIsBetter = false;
        f.goal = "<= 2 (+10%)";
        try {
            // A value of 2 means time grows in step with pixels. Example: 0.10 s for the small
            // picture and 0.21 s for the large one gives 2.1, which is then checked against
            // linearScalingLimit.
            f.value = fastestRatio(reps, [&] { return reduceSeconds(small, m, d, nullptr); },
                                  [&] { return reduceSeconds(large, m, d, nullptr); });
            f.goalMet = f.value <= linearScalingLimit;
        } catch (const std::exception& e) {
            f.note = e.what();
        }
        table.add(f);
    }
}

} // namespace

void runReductionBenchmarks(const BenchOptions& options, FigureTable& table)
{
    const std::filesystem::path photoPath = options.dataDir / "harvesters.png";
    Bitmap photo;
    try {
        // If the photo cannot be loaded, no reduction figures are produced at all. --quick uses
        // 583 x 430.
        photo = options.quick ? loadPhoto(photoPath, 583, 430) : loadPhoto(photoPath);
    } catch (const std::exception& e) {
        std::cerr << "zoetra-bench: no colour reduction figures: " << e.what() << "\n";
        return;
    }
    // rdPalette gets the photo's own optimized palette as the caller's palette.
    Palette custom;
    {
        Bitmap source(photo);
        // The palette comes from an untimed rdQuantize reduction of a copy of the photo, and is
        // passed to every throughput case.
        custom = ReduceToPalette(source, rdQuantize, dtNearest, 8).palette();
    }
    std::cerr << "zoetra-bench: colour reduction throughput\n";
    measureThroughput(options, table, photo, custom);
    std::cerr << "zoetra-bench: colour reduction quality\n";
    const std::string photoName = options.quick ? "harvesters.png at half size" : "harvesters.png";
    measureQuality(options, table, photo, photoName);
    measureVarianceQuantizer(options, table, photo, photoName);
    std::cerr << "zoetra-bench: colour reduction scaling\n";
    // Scaling loads the photo again from its path, at its own two sizes.
    measureScaling(options, table, photoPath);
}
