/*
 * Counts how many pixels of the registered frames use each entry of one colour table, then sorts
 * the used entries and rewrites the frames' pixels through their new indexes. Every frame goes
 * through ProcessSubImage before Prune and MapImages. list_ points into entries_, which is sized
 * once at construction, so those pointers stay valid. Each frame is first counted in bulk with
 * four per-value tables over its pixels, and pixel by pixel only when some count would reach the
 * 32-bit limit.
 */
#include "gif/gif_histogram.h"

#include "gif/gif_color_map.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_messages.h"
#include "gif/gif_sub_image.h"

#include <algorithm>
#include <array>
#include <limits>

// entries_ is never resized after this, since list_ keeps pointers to its elements.
THistogram::THistogram(TGIFColorMap& map) : map_(&map), count_(map.Count()), entries_(std::size_t(map.Count()))
{
    const std::uint8_t* colors = map.Data();
    list_.reserve(entries_.size());
    for (int i = 0; i < count_; ++i) {
        THistogramEntry& e = entries_[std::size_t(i)];
        e.OldIndex = i;
        e.Red = colors[3 * i];
        e.Green = colors[3 * i + 1];
        e.Blue = colors[3 * i + 2];
        list_.push_back(&e);
    }
}

bool THistogram::ProcessSubImage(TGIFSubImage& frame)
{
    images_.push_back(&frame);
    const int t = frame.TransparentIndex();
    const bool transparent = t != TGIFSubImage::NoTransparentIndex;
    // Pushed before counting so countWhole can mark strays on back(); counted_ stays index-aligned
    // with images_.
    counted_.push_back(Counted{t, false});
    bool usesTransparency = false;
    if (!countWhole(frame, t, usesTransparency))
        usesTransparency = countEachPixel(frame, t);
    // Example: a frame with transparent index 5 whose pixels never hold 5 loses both the index and
    // the flag.
    if (transparent && !usesTransparency) {
        frame.GraphicControl->SetTransparentColorIndex(0);
        frame.GraphicControl->SetTransparent(false);
    }
    return usesTransparency;
}

bool THistogram::countEachPixel(TGIFSubImage& frame, int transparentIndex)
{
    bool usesTransparency = false;
    bool warned = false;
    for (std::uint8_t& pixel : frame.EditPixels()) {
        // The transparent index is checked first, so a transparent index beyond the table is
        // neither counted nor rewritten.
        if (pixel == transparentIndex) {
            usesTransparency = true;
            continue;
        }
        if (pixel >= count_) {
            pixel = 0;
            if (!warned) // one warning per frame is enough to tell
                frame.Warning(1, gifmsg::ColorNotInTable);
            warned = true;
            // With an empty table there is no entry 0 to count the rewritten pixel into.
            if (count_ == 0)
                continue;
        }
        THistogramEntry& e = entries_[pixel];
        // Stops at the first full count; later pixels are neither counted nor checked for strays
        // or transparency.
        if (e.Count == std::numeric_limits<std::uint32_t>::max())
            break;
        ++e.Count;
    }
    return usesTransparency;
}

bool THistogram::countWhole(TGIFSubImage& frame, int transparentIndex, bool& usesTransparency)
{
    const TGIFPixels data = frame.ReadPixels();
    // Four tables, so that runs of one index do not wait on their own count.
    std::array<std::array<std::uint32_t, 256>, 4> counts{};
    const std::size_t n = data.size();
    const std::uint8_t* p = data.data();
    std::size_t i = 0;
    // For 10 pixels the loop takes 0..7 in two rounds and the tail loop adds 8 and 9 to the first
    // table.
    for (; i + 4 <= n; i += 4) {
        ++counts[0][p[i]];
        ++counts[1][p[i + 1]];
        ++counts[2][p[i + 2]];
        ++counts[3][p[i + 3]];
    }
    for (; i < n; ++i)
        ++counts[0][p[i]];
    std::array<std::uint64_t, 256> total{};
    std::uint64_t strays = 0;
    for (std::size_t v = 0; v < 256; ++v) {
        total[v] = std::uint64_t(counts[0][v]) + counts[1][v] + counts[2][v] + counts[3][v];
        // A stray is a value at or beyond the table size other than the transparent index.
        if (int(v) != transparentIndex && int(v) >= count_)
            strays += total[v];
    }
    // Stray pixels count as index 0, which they become.
    if (count_ > 0)
        total[0] += strays;
    std::uint64_t largest = 0;
    // Example: entry 0 at 4,294,967,000 plus 400 new pixels would reach 4,294,967,400, above
    // 4,294,967,295, so this frame falls back to the pixel walk.
    for (std::size_t v = 0; v < 256 && int(v) < count_; ++v)
        if (int(v) != transparentIndex)
            largest = std::max<std::uint64_t>(largest, entries_[v].Count + total[v]);
    if (largest >= std::numeric_limits<std::uint32_t>::max())
        return false; // a count would reach its limit: the pixel walk stops there
    if (strays > 0) {
        frame.Warning(1, gifmsg::ColorNotInTable);
        // Unlike the pixel walk, the frame's pixels stay unchanged here; MapImages later sends
        // these values where index 0 goes because of this flag.
        counted_.back().strays = true;
    }
    for (std::size_t v = 0; v < entries_.size() && v < 256; ++v)
        if (int(v) != transparentIndex)
            entries_[v].Count += std::uint32_t(total[v]);
    // An index outside 0..255 reports no transparent pixels.
    usesTransparency = transparentIndex >= 0 && transparentIndex < 256 && total[std::size_t(transparentIndex)] > 0;
    return true;
}

void THistogram::Prune()
{
    if (list_.empty())
        return;
    // Highest count first, so the zero counts gather at the end and the scan below cuts them off.
    GIFQuickSort(list_, 0, int(list_.size()) - 1,
                 [](const THistogramEntry* a, const THistogramEntry* b) { return a->Count > b->Count; });
    std::size_t kept = 0;
    while (kept < list_.size() && list_[kept]->Count > 0)
        ++kept;
    list_.resize(kept);
}

void THistogram::MapImages(bool useTransparency, int newTransparent)
{
    std::uint8_t translation[256];
    // Starts as identity, so values of entries not in list_ keep their value unless overridden
    // below.
    for (int i = 0; i < 256; ++i)
        translation[i] = std::uint8_t(i);
    for (const THistogramEntry* e : list_)
        translation[e->OldIndex] = std::uint8_t(e->NewIndex);
    for (std::size_t k = 0; k < images_.size(); ++k) {
        TGIFSubImage* frame = images_[k];
        // With useTransparency false, no frame's transparent index is changed or given its own
        // mapping.
        const int t = useTransparency ? frame->TransparentIndex() : TGIFSubImage::NoTransparentIndex;
        if (t != TGIFSubImage::NoTransparentIndex)
            frame->GraphicControl->SetTransparentColorIndex(newTransparent);
        // The frame's transparent index goes to the new one, every other index through the table;
        // stray indexes as index 0.
        std::uint8_t frameTranslation[256];
        std::copy(translation, translation + 256, frameTranslation);
        if (t >= 0 && t < 256)
            frameTranslation[t] = std::uint8_t(newTransparent);
        // Example: with 16 entries and old index 0 now at 3, values 16..255 other than the
        // transparent index recorded at counting map to 3.
        if (counted_[k].strays)
            for (int v = count_; v < 256; ++v)
                if (v != counted_[k].transparentIndex)
                    frameTranslation[v] = frameTranslation[0];
        frame->RemapPixels(frameTranslation);
    }
}
