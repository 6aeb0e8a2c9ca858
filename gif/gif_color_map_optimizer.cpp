/*
 * Replaces the global table and every local table with one global table and rewrites the frames to
 * use it, in four steps that Optimize runs in order. processImage builds one histogram for the
 * frames that use the global table and one for each frame with its own table, prunes them and
 * pools their entries in list_. mergeEqualColors folds entries of equal colour into one.
 * chooseColors gives each entry a NewIndex into newMap_, and applyTable installs newMap_ as the
 * global table and has the histograms rewrite the pixels. transparencyUsed_ records whether any
 * frame needs a transparent entry.
 */
#include "gif/gif_color_map_optimizer.h"

#include "color/nearest_color_lookup.h"
#include "color/weighted_palette.h"
#include "gif/gif_color_map.h"
#include "gif/gif_image.h"
#include "gif/gif_sub_image.h"

TColorMapOptimizer::TColorMapOptimizer(TGIFImage& image, bool keepFreeEntry) : image_(&image), keepFreeEntry_(keepFreeEntry)
{
}

void TColorMapOptimizer::processImage()
{
    TGIFImageList& frames = image_->Images();
    TGIFGlobalColorMap& global = image_->GlobalColorMap();
    // Frames with no local table draw with the global one, so they share one histogram over it.
    // That histogram is discarded when no frame uses it.
    if (global.Count() > 0) {
        auto histogram = std::make_unique<THistogram>(global);
        for (int i = 0; i < frames.Count(); ++i) {
            TGIFSubImage& frame = frames.Items(i);
            if (!frame.Empty() && frame.ColorMap().Count() == 0)
                transparencyUsed_ |= histogram->ProcessSubImage(frame);
        }
        if (!histogram->Images().empty())
            histograms_.push_back(std::move(histogram));
    }
    for (int i = 0; i < frames.Count(); ++i) {
        TGIFSubImage& frame = frames.Items(i);
        // Skips empty frames and frames already covered by the global histogram.
        if (frame.Empty() || frame.ColorMap().Count() == 0)
            continue;
        auto histogram = std::make_unique<THistogram>(frame.ColorMap());
        transparencyUsed_ |= histogram->ProcessSubImage(frame);
        histograms_.push_back(std::move(histogram));
    }
    for (auto& histogram : histograms_) {
        // Prune runs before pooling, so list_ holds only what each histogram keeps. list_ points
        // into histograms_, which must outlive it.
        histogram->Prune();
        list_.insert(list_.end(), histogram->List().begin(), histogram->List().end());
    }
}

void TColorMapOptimizer::mergeEqualColors()
{
    if (list_.empty())
        return;
    // Sorting by packed colour puts equal colours next to each other, so one pass can merge them.
    GIFQuickSort(list_, 0, int(list_.size()) - 1,
                 [](const THistogramEntry* a, const THistogramEntry* b) { return a->Packed() > b->Packed(); });
    THistogramEntry* first = list_[0];
    for (std::size_t i = 1; i < list_.size(); ++i) {
        THistogramEntry* e = list_[i];
        // Each duplicate hands its count to the first entry of its run and points Mapped at it.
        // For example, three entries of one colour with counts 4, 2 and 1 leave 7 on the first and
        // 0 on the others.
        if (e->Packed() == first->Packed()) {
            first->Count += e->Count;
            e->Count = 0;
            e->Mapped = first;
        } else {
            first = e;
        }
    }
}

void TColorMapOptimizer::chooseColors()
{
    if (list_.empty())
        return;
    GIFQuickSort(list_, 0, int(list_.size()) - 1,
                 [](const THistogramEntry* a, const THistogramEntry* b) { return a->Count > b->Count; });
    // One slot is held back for the transparent entry that applyTable appends, or when
    // keepFreeEntry asks for it.
    const int limit = transparencyUsed_ || keepFreeEntry_ ? 255 : 256;
    int count = 0;
    // After the sort by count, the entries with pixels form a prefix of list_, and count is its
    // length.
    while (count < int(list_.size()) && list_[std::size_t(count)]->Count > 0)
        ++count;
    if (count <= limit) {
        // Every colour fits: the table holds them, most used first.
        colorCount_ = count;
        for (int i = 0; i < count; ++i) {
            THistogramEntry* e = list_[std::size_t(i)];
            e->NewIndex = i;
            newMap_[i][0] = e->Red;
            newMap_[i][1] = e->Green;
            newMap_[i][2] = e->Blue;
        }
    } else {
        // Too many colours: the table is a reduction of all of them, weighted by their pixels,
        // so that no colour ends far from it, and each colour goes to its nearest entry.
        std::vector<WeightedColor24> colors;
        colors.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            const THistogramEntry* e = list_[std::size_t(i)];
            colors.push_back({e->Red, e->Green, e->Blue, e->Count});
        }
        const std::vector<PaletteEntry> table = MakeWeightedPalette(colors, limit);
        colorCount_ = int(table.size());
        for (int i = 0; i < colorCount_; ++i) {
            newMap_[i][0] = table[std::size_t(i)].red;
            newMap_[i][1] = table[std::size_t(i)].green;
            newMap_[i][2] = table[std::size_t(i)].blue;
        }
        // Each used colour goes to its nearest entry in the reduced table; the returned colour
        // itself (r, g, b) is not needed.
        TNearestColorLookup nearest{Palette(table)};
        for (int i = 0; i < count; ++i) {
            THistogramEntry* e = list_[std::size_t(i)];
            std::uint8_t r, g, b;
            e->NewIndex = nearest.MapColor(e->Red, e->Green, e->Blue, r, g, b);
        }
    }
    // Duplicates take the index their colour ended up with.
    for (std::size_t i = std::size_t(count); i < list_.size(); ++i) {
        THistogramEntry* e = list_[i];
        // Entries outside the prefix get a NewIndex only through Mapped, which points at the entry
        // holding their merged count.
        if (e->Count == 0 && e->Mapped)
            e->NewIndex = e->Mapped->NewIndex;
    }
}

void TColorMapOptimizer::applyTable()
{
    if (transparencyUsed_) {
        // The transparent entry goes after the chosen colours, as black. With 200 colours it lands
        // at index 200 and the table holds 201; the 255 limit keeps the total at most 256.
        transparentIndex_ = colorCount_;
        newMap_[colorCount_][0] = newMap_[colorCount_][1] = newMap_[colorCount_][2] = 0;
        ++colorCount_;
    }
    TGIFImageList& frames = image_->Images();
    // Local tables are cleared so that every frame falls back to the new global table.
    for (int i = 0; i < frames.Count(); ++i)
        frames.Items(i).ColorMap().Clear();
    TGIFGlobalColorMap& global = image_->GlobalColorMap();
    global.Clear();
    global.ImportRGB(&newMap_[0][0], colorCount_);
    // The sorted flag makes IndexOf search from the front.
    global.SetSorted(true);
    for (auto& histogram : histograms_)
        histogram->MapImages(transparencyUsed_, transparentIndex_);
    for (int i = 0; i < frames.Count(); ++i) {
        TGIFSubImage& frame = frames.Items(i);
        // The frames' cached bitmaps, masks and palettes reflect the old indices, so they are
        // dropped.
        frame.FreeBitmap();
        frame.FreeMask();
        frame.ResetPalette();
    }
}

void TColorMapOptimizer::Optimize()
{
    // Each step reads the state the one before it left. list_ and histograms_ are never reset, so
    // an optimizer is meant to run once.
    processImage();
    mergeEqualColors();
    chooseColors();
    applyTable();
}
