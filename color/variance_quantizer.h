#pragma once
// TVarianceQuantizer: a palette of up to 256 colours for the pixels of one or many bitmaps,
// made to keep the colour error small rather than to be fast to grow.
//
// Pixels go into a histogram of 64 x 64 x 64 cells that keeps, per cell, the pixel count, the
// exact colour sums and the sum of squares, so a cell's mean is exact and any number of pixels
// costs only the histogram's fixed size. The palette is then made in two stages:
//   1. Variance split (Wu): starting from one box over the whole colour cube, the box with the
//      largest summed squared error is cut along the axis and at the plane that most reduce
//      it, until there are as many boxes as colours asked for or no box can be cut.
//   2. Refinement: a few k-means passes over the cell means, weighted by their pixel counts,
//      move every colour to the mean of the cells nearest to it.
// Distances in both stages are squared component differences with the channel weights
// kWeightRed/Green/Blue, a mild perceptual weighting (green counts most, blue least) that
// still keeps the plain RGB error, which is what PSNR measures, close to its minimum.
//
// Exact colours: as long as the pixels seen hold no more distinct colours than asked for,
// those colours are the palette, unchanged.
//
// Sampling: AddBitmap takes every step-th pixel (in row order, continued across bitmaps), so
// a caller with many large frames bounds the work (see MakeVariancePalette).
//
// Result order: most used colour first. The result holds no duplicates and may be shorter than
// the count asked for (fewer distinct colours than that, or an empty input).

#include "platform/bitmap.h"
#include "platform/palette.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class TVarianceQuantizer {
public:
    static constexpr int kWeightRed = 3;
    static constexpr int kWeightGreen = 4;
    static constexpr int kWeightBlue = 2;
    // Refinement passes of MakeColors.
    static constexpr int kRefinePasses = 6;

    TVarianceQuantizer();
    ~TVarianceQuantizer();
    TVarianceQuantizer(const TVarianceQuantizer&) = delete;
    TVarianceQuantizer& operator=(const TVarianceQuantizer&) = delete;

    // Adds every step-th pixel of the bitmap (step below 1 counts as 1), leaving out pixels of
    // the excluded colour (a transparent frame's key colour; clNone: none). A bitmap that is not
    // 24 bits per pixel is read through a 24-bit copy; the bitmap itself is not changed.
    void AddBitmap(const Bitmap& bitmap, std::int64_t step = 1, TColor excluded = clNone);
    void AddColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) { AddColor(red, green, blue, 1); }
    // count pixels of one colour (count below 1 adds nothing).
    void AddColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::int64_t count);

    // Pixels added so far.
    std::int64_t PixelCount() const { return pixels_; }

    // At most count colours (count kept within 1..256), most used first; flags 0.
    std::vector<PaletteEntry> MakeColors(int count) const;

private:
    struct Histogram;
    void addRow(const std::uint8_t* bgr, int width, std::int64_t step, TColor excluded);
    void noteExact(std::uint32_t rgb, std::int64_t count);

    std::unique_ptr<Histogram> histogram_;
    std::int64_t pixels_ = 0;
    std::int64_t skip_ = 0; // pixels still to skip before the next sample
    // Distinct colours with their counts while there are at most kExactLimit of them.
    std::unordered_map<std::uint32_t, std::int64_t> exact_;
    bool exactOverflow_ = false;
    std::uint32_t lastExact_ = 0xFFFFFFFFu;
    std::int64_t* lastExactCount_ = nullptr;
};

// Pixels sampled at most by MakeVariancePalette unless told otherwise.
constexpr std::int64_t kVarianceQuantizerSamples = std::int64_t(1) << 22;

// The step AddBitmap takes to sample about maxSamples of total pixels (1 when they are fewer).
constexpr std::int64_t VarianceSampleStep(std::int64_t total, std::int64_t maxSamples = kVarianceQuantizerSamples)
{
    maxSamples = maxSamples < 1 ? 1 : maxSamples;
    return total <= maxSamples ? 1 : (total + maxSamples - 1) / maxSamples;
}

// A palette of at most count colours (1..256) for the pixels of all the bitmaps together,
// sampled evenly down to about maxSamples pixels. Empty bitmaps are skipped.
Palette MakeVariancePalette(const std::vector<const Bitmap*>& bitmaps, int count,
                            std::int64_t maxSamples = kVarianceQuantizerSamples);
