#include "gif/gif_image_list.h"

#include "gif/gif_defaults.h"
#include "gif/gif_image.h"
#include "gif/gif_messages.h"
#include "gif/gif_stream_io.h"
#include "gif/gif_sub_image.h"
#include "platform/parallel_for.h"
#include "platform/stream.h"

#include <algorithm>
#include <optional>
#include <vector>

TGIFSubImage& TGIFImageList::Items(int index) const
{
    return static_cast<TGIFSubImage&>(TGIFList::Items(index));
}

int TGIFImageList::Add(std::unique_ptr<TGIFSubImage> frame)
{
    return TGIFList::Add(std::move(frame));
}

void TGIFImageList::SaveToStream(Stream& stream) const
{
    const int count = Count();
    // Frames are written in batches. When a batch holds enough pixels to be worth it, its image
    // data is coded first, the frames spread over the worker threads; the frames are then
    // written in order. A frame whose coding failed is coded again while it is written, so its
    // error and the bytes written before it are those of the plain way. A frame that holds its
    // own coding already (a changed frame its cache dropped) is copied, not coded again.
    const int workers = parallelWorkerCount();
    const int batchSize = workers > 1 ? 4 * workers : count;
    TGIFImage* image = Image();
    // A frame's coded data, empty where it was not coded ahead (coded data holds at least the
    // minimum code size and the terminator).
    std::vector<std::vector<std::uint8_t>> coded;
    for (int start = 0; start < count; start += batchSize) {
        const int end = std::min(count, start + batchSize);
        std::int64_t pixels = 0;
        for (int i = start; i < end; ++i)
            if (!Items(i).Empty() && !Items(i).writableCoding())
                pixels += Items(i).DataSize();
        const bool ahead = workers > 1 && end - start > 1 && pixels >= kPixelsWorthCodingAhead;
        coded.assign(std::size_t(end - start), {});
        if (ahead) {
            // The workers decode what they code for themselves: nothing is kept or dropped
            // meanwhile, so a batch holds at most its own frames decoded.
            std::optional<TGIFFrameCache::Deferral> deferral;
            if (image)
                deferral.emplace(image->FrameCache());
            parallelFor(end - start, [&](int k) {
                const TGIFSubImage& frame = Items(start + k);
                if (frame.Empty() || frame.DataSize() != std::int64_t(frame.Width()) * frame.Height() ||
                    frame.writableCoding())
                    return;
                try {
                    MemoryStream data;
                    frame.codeImageData(data, false);
                    coded[std::size_t(k)] = data.takeData();
                } catch (const GIFException&) {
                    // coded again, and the error raised, in order below
                }
            });
        }
        for (int i = start; i < end; ++i) {
            const std::size_t k = std::size_t(i - start);
            Items(i).saveTo(stream, coded[k].empty() ? nullptr : &coded[k]);
            coded[k] = {}; // the batch's memory goes as it is written
            if (image)
                image->Progress(ProgressStage::Running, RoundedPercent(i + 1, count), false, gifmsg::Saving);
        }
    }
}

namespace {

// Skips 0 bytes; returns the first other byte, or -1 at the end of the stream.
int readBlockByte(Stream& stream)
{
    int b;
    do
        b = stream.readByte();
    while (b == 0);
    return b;
}

} // namespace

void TGIFImageList::LoadFromStream(Stream& stream, TGIFImage* parent)
{
    int b = readBlockByte(stream);
    if (b < 0)
        return;
    const std::int64_t size = stream.size();
    while (b != 0x3B) {
        gifio::stepBack(stream);
        if (b != 0x21 && b != 0x2C) {
            Warning(1, gifmsg::UnknownBlockType);
            break;
        }
        auto frame = std::make_unique<TGIFSubImage>(parent);
        frame->LoadFromStream(stream);
        Add(std::move(frame));
        if (parent && size > 0)
            parent->Progress(ProgressStage::Running, RoundedPercent(stream.position(), size),
                             GIFDefaults().RenderOnLoad, gifmsg::Loading);
        b = readBlockByte(stream);
        if (b < 0)
            return;
    }
    gifio::stepBack(stream);
}
