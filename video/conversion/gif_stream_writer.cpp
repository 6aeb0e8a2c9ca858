/*
 * Writes an animated GIF one frame at a time. addFrame checks the frame, optionally crops it to
 * the changed rectangle and marks unchanged pixels transparent against a screen of packed colours,
 * then hands the frame held before it to writePending. writePending saves that frame through the
 * image model: the header and global table with the first frame, each later one on its own. finish
 * must come last: it writes the frame still held and the trailer, and any later addFrame throws.
 */
#include "video/conversion/gif_stream_writer.h"

#include "gif/gif_application_extension.h"
#include "gif/gif_extension_list.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_header.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif/gif_sub_image.h"
#include "gif/gif_types.h"
#include "video/conversion/frame_delay.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::uint8_t kTrailer = 0x3B;
constexpr int kDisposalLeave = 1;

std::uint32_t colorOf(const PaletteEntry& entry)
{
    // Red in the low byte, blue in bits 16..23; the top byte is always 0, so no packed colour
    // equals the 0xFFFFFFFF that fills a screen not yet painted.
    return std::uint32_t(entry.red) | std::uint32_t(entry.green) << 8 | std::uint32_t(entry.blue) << 16;
}

} // namespace

// A frame held back until the next one is known, so that an unchanged next frame can still
// lengthen its delay.
struct GifStreamWriter::Pending {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indexes;
    Palette palette;
    int transparentIndex = -1;
    int delay = 10;
};

GifStreamWriter::GifStreamWriter(Stream& out, int width, int height, bool optimize, int loopCount)
    : out_(out), width_(width), height_(height), optimize_(optimize), loopCount_(loopCount),
      image_(std::make_unique<TGIFImage>())
{
    // GIF sizes are 16-bit, so anything outside 1..65535 is refused before the header fields are
    // set.
    if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF)
        throw GIFException("Invalid image dimensions");
    image_->Header().ScreenWidth = std::uint16_t(width);
    image_->Header().ScreenHeight = std::uint16_t(height);
}

GifStreamWriter::~GifStreamWriter() = default;

void GifStreamWriter::addFrame(const Bitmap& frame, int delay)
{
    if (finished_)
        throw GIFException("Invalid stream operation");
    if (frame.width() != width_ || frame.height() != height_ || frame.pixelFormat() != pf8bit)
        throw GIFException("Invalid image dimensions");
    delay = clampFrameDelay(delay);
    const Palette& palette = frame.palette();
    // Indexes beyond the palette's count map to 0 (black), the same colour the screen comparison
    // then sees.
    std::vector<std::uint32_t> colors(256, 0);
    for (int i = 0; i < std::min(palette.count(), 256); ++i)
        colors[std::size_t(i)] = colorOf(palette[i]);

    auto next = std::make_unique<Pending>();
    next->delay = delay;
    next->palette = palette;
    if (next->palette.count() > 256)
        next->palette.resize(256);

    // The first frame is never compared; it is written whole and paints the screen.
    const bool compare = optimize_ && pending_ != nullptr;
    int left = 0, top = 0, right = width_, bottom = height_;
    if (compare) {
        // The rectangle round the pixels whose colour differs from the screen.
        left = width_;
        top = height_;
        right = 0;
        bottom = 0;
        // Rows are walked top to bottom, so the last row with a change sets bottom. A change only
        // at x 3..5 of row 2 gives left 3, right 6, top 2, bottom 3, a rectangle 3 wide and 1
        // high.
        for (int y = 0; y < height_; ++y) {
            const std::uint8_t* row = frame.scanLine(y);
            const std::uint32_t* shown = screen_.data() + std::size_t(y) * std::size_t(width_);
            int first = -1, last = -1;
            for (int x = 0; x < width_; ++x)
                if (colors[row[x]] != shown[x]) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
            if (first >= 0) {
                left = std::min(left, first);
                right = std::max(right, last + 1);
                top = std::min(top, y);
                bottom = y + 1;
            }
        }
        if (right <= left) {
            // Nothing changes: the frame before simply stays longer.
            pending_->delay = clampFrameDelay(std::int64_t(pending_->delay) + delay);
            return;
        }
    }
    next->left = left;
    next->top = top;
    next->width = right - left;
    next->height = bottom - top;

    // An entry no pixel of the frame uses, for the pixels that stay as they were.
    int spare = -1;
    if (compare) {
        int highest = 0;
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* row = frame.scanLine(y);
            for (int x = left; x < right; ++x)
                highest = std::max<int>(highest, row[x]);
        }
        // Only the rectangle's pixels are written, so the entry after the highest index used there
        // is free. With 16 entries and a highest index of 9 the spare is 10; with a highest index
        // of 15 there is none, and no pixel becomes transparent.
        if (highest + 1 < std::min(next->palette.count(), 256))
            spare = highest + 1;
    }
    next->transparentIndex = spare;
    next->indexes.resize(std::size_t(next->width) * std::size_t(next->height));
    // Filled on the first optimized frame only; later frames update it in place.
    if (optimize_ && screen_.empty())
        screen_.assign(std::size_t(width_) * std::size_t(height_), 0xFFFFFFFFu);
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* row = frame.scanLine(y);
        std::uint8_t* target = next->indexes.data() + std::size_t(y - top) * std::size_t(next->width);
        std::uint32_t* shown = optimize_ ? screen_.data() + std::size_t(y) * std::size_t(width_) : nullptr;
        for (int x = left; x < right; ++x) {
            const std::uint8_t index = row[x];
            // Pixels made transparent leave the screen as it is, which matches what disposal 1
            // shows.
            if (spare >= 0 && colors[index] == shown[x]) {
                target[x - left] = std::uint8_t(spare);
                continue;
            }
            target[x - left] = index;
            if (shown)
                shown[x] = colors[index];
        }
    }
    // The frame before is written only now, once this frame is known to change something.
    if (pending_)
        writePending();
    pending_ = std::move(next);
    ++frames_;
}

void GifStreamWriter::writePending()
{
    Pending& frame = *pending_;
    const bool first = !headerWritten_;
    if (first) {
        // The first frame written sets the global table; later frames equal to it carry no local
        // table.
        global_ = frame.palette;
        image_->GlobalColorMap().ImportPalette(global_);
    }
    auto sub = std::make_unique<TGIFSubImage>(image_.get());
    sub->SetBounds(frame.left, frame.top, frame.width, frame.height);
    sub->AssignData(std::move(frame.indexes));
    if (!(frame.palette == global_))
        sub->ColorMap().ImportPalette(frame.palette);
    if (first) {
        auto loop = std::make_unique<TGIFAppExtNSLoop>(sub.get());
        // Only the low 16 bits of the loop count are kept; 0 loops forever.
        loop->Loops = std::uint16_t(unsigned(loopCount_) & 0xFFFFu);
        sub->Extensions().Add(std::move(loop));
    }
    auto control = std::make_unique<TGIFGraphicControlExtension>(sub.get());
    control->SetDelay(std::uint16_t(frame.delay));
    // Disposal 1 is set only when optimizing, since only then does each frame rely on the picture
    // left by the ones before.
    if (optimize_)
        control->SetDisposal(kDisposalLeave);
    if (frame.transparentIndex >= 0) {
        control->SetTransparent(true);
        control->SetTransparentColorIndex(frame.transparentIndex);
    }
    sub->Extensions().Add(std::move(control));
    if (first) {
        // The header's version follows the frames the image holds: the first frame is in the
        // image while the header is written, then passes out again.
        image_->Images().Add(std::move(sub));
        image_->Header().SaveToStream(out_);
        image_->Images().SaveToStream(out_);
        // Only the first frame is held in the image's list; later frames are saved directly and
        // are never added, so the model never holds more than one frame.
        image_->Images().Clear();
        headerWritten_ = true;
    } else {
        sub->SaveToStream(out_);
    }
    pending_.reset();
}

void GifStreamWriter::finish()
{
    // A second call writes nothing more.
    if (finished_)
        return;
    finished_ = true;
    if (pending_)
        writePending();
    // Without a header nothing was written, so no trailer either and the stream stays empty.
    if (headerWritten_)
        out_.writeByte(kTrailer);
}
