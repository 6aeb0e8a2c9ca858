/*
 * Holds a GIF colour table as packed RGB triples in entries_, with count_ used entries inside
 * capacity_ reserved ones, and keeps the owner in step with it. Every edit calls the virtual
 * Changed so the owner drops its palette. The global and local subclasses differ only in that
 * owner, in where Warning goes, and in which frames' pixels CountUsage and RemapPixels visit.
 * SortByUse ties these together: it counts pixel use, orders entries most used first, renumbers
 * the pixels to match and trims unused trailing entries, while sorted_ records that order and
 * steers IndexOf.
 */
#include "gif/gif_color_map.h"

#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_header.h"
#include "gif/gif_image.h"
#include "gif/gif_messages.h"
#include "gif/gif_stream_io.h"
#include "gif/gif_sub_image.h"
#include "platform/bitmap.h"
#include "platform/palette.h"
#include "platform/stream.h"

#include <algorithm>
#include <cstring>

// Releases the storage as well, so capacity_ returns to 0 and the next GrowTo allocates afresh.
void TGIFColorMap::Clear()
{
    entries_.clear();
    entries_.shrink_to_fit();
    count_ = 0;
    capacity_ = 0;
    sorted_ = false;
}

// Capacity grows in steps: up to 16 entries it is 16, above that the next multiple of 32, capped
// at MaxColors. For example, n = 17 gives 32 and n = 40 gives (40 + 31) / 32 * 32 = 64. A request
// below the current capacity leaves it unchanged.
void TGIFColorMap::GrowTo(int n)
{
    if (n < capacity_)
        return;
    if (n <= 16)
        capacity_ = 16;
    else
        capacity_ = (n + 31) / 32 * 32;
    capacity_ = std::min(capacity_, MaxColors);
    // entries_ always holds capacity_ triples, so an index below count_ stays inside it.
    entries_.resize(std::size_t(capacity_) * 3);
}

TColor TGIFColorMap::Colors(int index)
{
    // An out-of-range read is tolerated: it warns and falls back to entry 0. Only an empty table
    // makes it fatal.
    if (index < 0 || index >= count_) {
        Warning(1, gifmsg::InvalidColorIndex);
        if (count_ == 0)
            throw GIFException(gifmsg::ColorTableEmpty);
        index = 0;
    }
    const std::uint8_t* e = &entries_[std::size_t(index) * 3];
    return rgbColor(e[0], e[1], e[2]);
}

void TGIFColorMap::SetColors(int index, TColor color)
{
    // Unlike Colors, writing out of range always throws.
    if (index < 0 || index >= count_)
        throw GIFException(gifmsg::InvalidColorIndex);
    std::uint8_t* e = &entries_[std::size_t(index) * 3];
    e[0] = redOf(color);
    e[1] = greenOf(color);
    e[2] = blueOf(color);
    Changed();
}

int TGIFColorMap::IndexOf(TColor color) const
{
    const std::uint8_t r = redOf(color), g = greenOf(color), b = blueOf(color);
    auto matches = [&](int i) {
        const std::uint8_t* e = &entries_[std::size_t(i) * 3];
        return e[0] == r && e[1] == g && e[2] == b;
    };
    // In a sorted table the first match is the most used of equal colours. Otherwise the search
    // runs from the end, so the most recently added duplicate wins.
    if (sorted_) {
        for (int i = 0; i < count_; ++i)
            if (matches(i))
                return i;
    } else {
        for (int i = count_ - 1; i >= 0; --i)
            if (matches(i))
                return i;
    }
    return -1;
}

int TGIFColorMap::Add(TColor color)
{
    if (count_ >= MaxColors)
        throw GIFException(gifmsg::ColorTableOverflow);
    // Grows first, since entries_ may have no room yet at index count_.
    GrowTo(count_ + 1);
    std::uint8_t* e = &entries_[std::size_t(count_) * 3];
    e[0] = redOf(color);
    e[1] = greenOf(color);
    e[2] = blueOf(color);
    ++count_;
    // Appending breaks any use order that SortByUse set up.
    sorted_ = false;
    Changed();
    return count_ - 1;
}

int TGIFColorMap::AddUnique(TColor color)
{
    // Returns the existing index when the exact colour is present, so repeated colours share one
    // entry.
    const int index = IndexOf(color);
    return index >= 0 ? index : Add(color);
}

void TGIFColorMap::Delete(int index)
{
    if (index < 0 || index >= count_)
        throw GIFException(gifmsg::InvalidColorIndex);
    auto first = entries_.begin() + std::ptrdiff_t(index) * 3;
    // Shifts the triples after index down by one. The last triple's old bytes stay in place but
    // fall outside count_.
    std::copy(first + 3, entries_.begin() + std::ptrdiff_t(count_) * 3, first);
    --count_;
    sorted_ = false;
    Changed();
}

// Returns the smallest n of at least 1 with 2^n not below count_. One or two colours give 1, five
// give 3, and 256 give 8; 0 means an empty table.
int TGIFColorMap::BitsPerPixel() const
{
    if (count_ == 0)
        return 0;
    int n = 1;
    while ((1 << n) < count_)
        ++n;
    return n;
}

void TGIFColorMap::ImportPalette(const Palette& palette)
{
    Clear();
    // Palette entries beyond MaxColors are dropped.
    const int n = std::min(palette.count(), MaxColors);
    if (n == 0)
        return;
    GrowTo(n);
    for (int i = 0; i < n; ++i) {
        entries_[std::size_t(i) * 3] = palette[i].red;
        entries_[std::size_t(i) * 3 + 1] = palette[i].green;
        entries_[std::size_t(i) * 3 + 2] = palette[i].blue;
    }
    count_ = n;
    Changed();
}

void TGIFColorMap::ImportRGB(const std::uint8_t* triples, int n)
{
    Clear();
    n = std::min(n, MaxColors);
    if (n <= 0)
        return;
    GrowTo(n);
    // triples must hold at least n RGB triples in red, green, blue order.
    std::memcpy(entries_.data(), triples, std::size_t(n) * 3);
    count_ = n;
    Changed();
}

void TGIFColorMap::ImportQuads(const std::uint8_t* quads, int n)
{
    Clear();
    n = std::min(n, MaxColors);
    if (n <= 0)
        return;
    GrowTo(n);
    // Each quad is blue, green, red and an ignored fourth byte, so the bytes are swapped into RGB
    // order.
    for (int i = 0; i < n; ++i) {
        entries_[std::size_t(i) * 3] = quads[i * 4 + 2];
        entries_[std::size_t(i) * 3 + 1] = quads[i * 4 + 1];
        entries_[std::size_t(i) * 3 + 2] = quads[i * 4];
    }
    count_ = n;
    Changed();
}

void TGIFColorMap::ImportDIBColors(const Bitmap& bitmap)
{
    Clear();
    const Palette& palette = bitmap.palette();
    const int n = std::min(palette.count(), MaxColors);
    // The palette is packed into a full-size quad buffer in blue, green, red order, so that
    // ImportQuads can unpack it.
    std::vector<std::uint8_t> quads(std::size_t(MaxColors) * 4);
    for (int i = 0; i < n; ++i) {
        quads[std::size_t(i) * 4] = palette[i].blue;
        quads[std::size_t(i) * 4 + 1] = palette[i].green;
        quads[std::size_t(i) * 4 + 2] = palette[i].red;
    }
    ImportQuads(quads.data(), n);
    Changed();
}

std::unique_ptr<Palette> TGIFColorMap::ExportPalette() const
{
    // An empty table yields null rather than an empty palette.
    if (count_ == 0)
        return nullptr;
    auto palette = std::make_unique<Palette>();
    palette->resize(count_);
    for (int i = 0; i < count_; ++i)
        (*palette)[i] = PaletteEntry{entries_[std::size_t(i) * 3], entries_[std::size_t(i) * 3 + 1],
                                     entries_[std::size_t(i) * 3 + 2], 4};
    return palette;
}

void TGIFColorMap::SaveToStream(Stream& stream) const
{
    if (count_ == 0)
        return;
    // The table is padded with zero triples to a power-of-two length. For example, five colours
    // give 3 bits, so 24 bytes are written: 15 of colour and 9 of zeros.
    std::vector<std::uint8_t> bytes(std::size_t(3) << BitsPerPixel(), 0);
    std::memcpy(bytes.data(), entries_.data(), std::size_t(count_) * 3);
    stream.writeBuffer(bytes.data(), std::int64_t(bytes.size()));
}

void TGIFColorMap::LoadFromStream(Stream& stream, int count)
{
    Clear();
    // A negative count reads nothing, and a larger one reads at most MaxColors triples. Unlike the
    // imports, this does not call Changed.
    count = std::clamp(count, 0, MaxColors);
    GrowTo(count);
    gifio::readExact(stream, entries_.data(), std::int64_t(count) * 3);
    count_ = count;
}

void TGIFColorMap::Assign(const TGIFColorMap& source)
{
    // Self-assignment returns early. Otherwise entries, count, capacity and the sort flag are
    // copied and the owner is told.
    if (&source == this)
        return;
    entries_ = source.entries_;
    count_ = source.count_;
    capacity_ = source.capacity_;
    sorted_ = source.sorted_;
    Changed();
}

void TGIFColorMap::Destroyed()
{
    // The owner (header or frame) is being destroyed itself, so nobody is left to be told of
    // the change.
    Clear();
}

bool TGIFColorMap::SortByUse()
{
    // Zero or one entry has nothing to reorder, and false then reports that no sort happened.
    if (count_ <= 1)
        return false;
    // sorted_ is set even when no entry moves.
    sorted_ = true;
    std::vector<TUsageCount> usage;
    CountUsage(usage);
    // Sorts descending by pixel count, so usage[i] names the entry that should become index i.
    GIFQuickSort(usage, 0, int(usage.size()) - 1,
                 [](const TUsageCount& a, const TUsageCount& b) { return a.Count > b.Count; });
    bool moved = false;
    for (std::size_t i = 0; i < usage.size(); ++i)
        if (usage[i].Index != int(i))
            moved = true;
    if (moved) {
        std::uint8_t translation[256];
        // Indices with no usage entry, those at or above count_, map to themselves.
        for (int i = 0; i < 256; ++i)
            translation[i] = std::uint8_t(i);
        // Example: counts 10, 0, 5, 0 sort the entries to 0, 2, then 1 and 3 in some order.
        // Translation then sends 0 to 0 and 2 to 1, and the trim below leaves count_ at 2.
        for (std::size_t i = 0; i < usage.size(); ++i)
            translation[usage[i].Index] = std::uint8_t(i);
        // Pixels are renumbered before the entries are permuted, through the subclass that knows
        // which frames use this table.
        RemapPixels(translation);
        // A copy is needed because the permutation reads entries it may already have overwritten.
        std::vector<std::uint8_t> old = entries_;
        int used = count_;
        for (std::size_t i = 0; i < usage.size(); ++i) {
            std::memcpy(&entries_[i * 3], &old[std::size_t(usage[i].Index) * 3], 3);
            // used becomes the first position whose count is zero. Since counts descend, every
            // later entry is unused too and is cut off.
            if (usage[i].Count == 0 && used == count_)
                used = int(i);
        }
        count_ = used;
    }
    Changed();
    return true;
}

namespace {

// Counts the pixels of one frame into the table.
void countFramePixels(const TGIFSubImage& frame, std::vector<TUsageCount>& table)
{
    // Sized for every byte value, so a pixel beyond the table is counted here but never added to
    // the table.
    std::int64_t counts[256] = {};
    for (std::uint8_t p : frame.ReadPixels())
        ++counts[p];
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i].Count += counts[i];
}

// Renumbers the pixels of one frame and its transparent index.
void remapFramePixels(TGIFSubImage& frame, const std::uint8_t (&translation)[256])
{
    frame.RemapPixels(translation);
    // The transparent index is renumbered with the pixels, so it keeps naming the same colour.
    if (const int t = frame.TransparentIndex(); t != TGIFSubImage::NoTransparentIndex)
        frame.GraphicControl->SetTransparentColorIndex(translation[t]);
}

void initUsage(std::vector<TUsageCount>& table, int count)
{
    table.assign(std::size_t(count), TUsageCount{});
    for (int i = 0; i < count; ++i)
        table[std::size_t(i)].Index = i;
}

} // namespace

// Global table -----------------------------------------------------------------------------

TGIFGlobalColorMap::~TGIFGlobalColorMap()
{
    // Destroyed clears the entries without calling Changed.
    Destroyed();
}

void TGIFGlobalColorMap::Warning(int severity, const std::string& message) const
{
    // Warnings are dropped when the header has no image.
    if (header_ && header_->Image())
        header_->Image()->Warning(this, severity, message);
}

void TGIFGlobalColorMap::CountUsage(std::vector<TUsageCount>& table)
{
    initUsage(table, Count());
    if (!header_ || !header_->Image())
        return;
    TGIFImageList& frames = header_->Image()->Images();
    for (int i = 0; i < frames.Count(); ++i)
        if (&frames.Items(i).ActiveColorMap() == this)
            countFramePixels(frames.Items(i), table);
}

void TGIFGlobalColorMap::RemapPixels(const std::uint8_t (&translation)[256])
{
    if (!header_ || !header_->Image())
        return;
    TGIFImageList& frames = header_->Image()->Images();
    for (int i = 0; i < frames.Count(); ++i) {
        TGIFSubImage& frame = frames.Items(i);
        if (&frame.ActiveColorMap() != this)
            continue;
        remapFramePixels(frame, translation);
    }
}

bool TGIFGlobalColorMap::Optimize()
{
    if (!header_ || !header_->Image() || header_->Image()->Images().Count() == 0)
        return false;
    return SortByUse();
}

void TGIFGlobalColorMap::Changed()
{
    // Resets the image's palette to null, so it no longer reflects the old entries.
    if (header_ && header_->Image())
        header_->Image()->SetPalette(nullptr);
}

// Local table ------------------------------------------------------------------------------

TGIFLocalColorMap::~TGIFLocalColorMap()
{
    Destroyed();
}

void TGIFLocalColorMap::Warning(int severity, const std::string& message) const
{
    if (subImage_ && subImage_->Image())
        subImage_->Image()->Warning(this, severity, message);
}

void TGIFLocalColorMap::CountUsage(std::vector<TUsageCount>& table)
{
    initUsage(table, Count());
    // A local table counts only its own frame's pixels.
    if (subImage_)
        countFramePixels(*subImage_, table);
}

void TGIFLocalColorMap::RemapPixels(const std::uint8_t (&translation)[256])
{
    if (!subImage_)
        return;
    remapFramePixels(*subImage_, translation);
}

bool TGIFLocalColorMap::Optimize()
{
    return SortByUse();
}

void TGIFLocalColorMap::Changed()
{
    // Resets the owning frame's palette after any edit.
    if (subImage_)
        subImage_->ResetPalette();
}
