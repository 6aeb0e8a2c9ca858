/*
 * Implements the in-memory GIF image: setup from library defaults, copying, adding frames,
 * resizing the logical screen, and reading and writing the stream as header, frame list and
 * trailer in that order. Changes to frames or screen size drop the cached picture and signal the
 * graphic's change. Loading, saving and assigning report Starting and Ending progress even when
 * they fail, Ending with 0 percent before the error passes on. Add rejects frames made for another
 * image, so copies are rebuilt as new frames owned here.
 */
#include "gif/gif_image.h"

#include "gif/gif_coded_store.h"
#include "gif/gif_limits.h"
#include "gif/gif_messages.h"
#include "gif/gif_painter.h"
#include "gif/gif_sub_image.h"
#include "gif/gif_trailer.h"
#include "platform/bitmap.h"
#include "platform/palette.h"
#include "platform/stream.h"

#include <algorithm>
#include <new>

TGIFImage::TGIFImage()
    : frameCache_(GIFLimits().MaxImagePixels),
      codedStore_(std::make_shared<TGIFCodedStore>(GIFLimits().MaxCodedBytes)), images_(this),
      header_(std::make_unique<TGIFHeader>(this))
{
    const TGIFDefaults& d = GIFDefaults();
    PaintOptions = d.PaintOptions;
    ReductionMethod = DefaultReductionMethod;
    ReductionBits = DefaultReductionBits;
    DitherMethod = DefaultDitherMethod;
    Encoding = d.Encoding;
    ThreadPriority = d.ThreadPriority;
    animationSpeed_ = std::clamp(d.AnimationSpeed, 0, 1000);
    BackgroundPaintColor = clNone;
    // Runs last, so a new image goes through the same reset as a cleared one, leaving the packed
    // byte computed for an empty table.
    Clear();
}

TGIFImage::~TGIFImage()
{
    // Painters play the frames, so they are stopped and freed before the frames and header are
    // destroyed.
    StopPainters();
    {
        std::lock_guard<std::recursive_mutex> lock(PaintersLock);
        Painters.clear();
    }
    // Frames refer to the header's table, so they go first.
    images_.Clear();
    header_.reset();
}

std::unique_ptr<Graphic> TGIFImage::clone() const
{
    auto copy = std::make_unique<TGIFImage>();
    copy->Assign(*this);
    return copy;
}

void TGIFImage::Warning(const TGIFObject* sender, int severity, const std::string& message) const
{
    if (OnWarning)
        OnWarning(sender, severity, message);
}

void TGIFImage::Progress(ProgressStage stage, int percent, bool redrawNow, const std::string& message) const
{
    // The progress event names the image as its sender; reporting does not change the image.
    if (onProgress)
        onProgress(const_cast<TGIFImage&>(*this), stage, percent, redrawNow, Rect{}, message);
}

void TGIFImage::Clear()
{
    // Stops painters before freeing frames so none plays them meanwhile; UpdatePackedFields then
    // recomputes the packed byte for the emptied table.
    StopPainters();
    FreeBitmap();
    images_.Clear();
    header_->ColorMap().Clear();
    header_->ScreenWidth = 0;
    header_->ScreenHeight = 0;
    header_->UpdatePackedFields();
    SetPalette(nullptr);
}

int TGIFImage::Add(std::unique_ptr<TGIFSubImage> frame)
{
    // A frame made for another image would report to, and take colours from, that image.
    if (!frame || frame->Image() != this)
        throw GIFException(gifmsg::UnsupportedObject);
    const int index = images_.Add(std::move(frame));
    FreeBitmap();
    changed();
    return index;
}

int TGIFImage::Add(const Graphic& source)
{
    if (const auto* gif = dynamic_cast<const TGIFImage*>(&source)) {
        // Every frame of another GIF image becomes a new frame of this one; the result is the last
        // index added, or -1 when the source has no frames.
        int last = -1;
        for (int i = 0; i < gif->images_.Count(); ++i) {
            auto frame = std::make_unique<TGIFSubImage>(this);
            frame->Assign(gif->images_.Items(i));
            last = Add(std::move(frame));
        }
        return last;
    }
    auto frame = std::make_unique<TGIFSubImage>(this);
    frame->AssignGraphic(source);
    return Add(std::move(frame));
}

void TGIFImage::AssignGraphic(const Graphic& source)
{
    if (const auto* gif = dynamic_cast<const TGIFImage*>(&source)) {
        // Another GIF image replaces this one whole through Assign; any other graphic becomes a
        // single frame.
        Assign(*gif);
        return;
    }
    Clear();
    auto frame = std::make_unique<TGIFSubImage>(this);
    frame->AssignGraphic(source);
    Add(std::move(frame));
}

TGIFFormatVersion TGIFImage::RequiredVersion() const
{
    // Starts at fvUnknown, so an image without frames stays fvUnknown and the header refuses to
    // save it; the loop stops at the first frame needing 89a or more.
    TGIFFormatVersion version = fvUnknown;
    for (int i = 0; i < images_.Count(); ++i) {
        version = std::max(version, images_.Items(i).RequiredVersion());
        if (version >= fv89a)
            break;
    }
    return version;
}

int TGIFImage::BitsPerPixel() const
{
    // Example: a 4-bit global table with 8-bit frames gives 8 bits, so ColorResolution gives 7.
    int bits = header_->ColorMap().BitsPerPixel();
    for (int i = 0; i < images_.Count(); ++i)
        bits = std::max(bits, images_.Items(i).BitsPerPixel());
    return bits;
}

int TGIFImage::ColorResolution() const
{
    return BitsPerPixel() - 1;
}

TColor TGIFImage::BackgroundColor()
{
    return header_->ColorMap().Colors(header_->BackgroundIndex);
}

void TGIFImage::SetWidth(int value)
{
    for (int i = 0; i < images_.Count(); ++i) {
        const TGIFSubImage& frame = images_.Items(i);
        // Checked against the requested value before clamping; e.g. a frame at left 10 with width
        // 50 rejects any width below 60.
        if (frame.Left() + frame.Width() > value)
            throw GIFException(gifmsg::WidthTooSmall);
    }
    // Clamped to the descriptor's 16-bit field; an unchanged value frees nothing and signals no
    // change.
    value = std::clamp(value, 0, 0xFFFF);
    if (value == header_->ScreenWidth)
        return;
    header_->ScreenWidth = std::uint16_t(value);
    FreeBitmap();
    changed();
}

void TGIFImage::SetHeight(int value)
{
    for (int i = 0; i < images_.Count(); ++i) {
        const TGIFSubImage& frame = images_.Items(i);
        if (frame.Top() + frame.Height() > value)
            throw GIFException(gifmsg::HeightTooSmall);
    }
    value = std::clamp(value, 0, 0xFFFF);
    if (value == header_->ScreenHeight)
        return;
    header_->ScreenHeight = std::uint16_t(value);
    FreeBitmap();
    changed();
}

void TGIFImage::Assign(const TGIFImage& source)
{
    if (&source == this)
        return;
    Clear();
    onProgress = source.onProgress;
    OnWarning = source.OnWarning;
    // The source's progress and warning handlers serve the copy, so its events reach the caller;
    // the guard clears them on every exit, including an exception, leaving this image with no
    // handlers.
    struct Restore {
        TGIFImage& image;
        ~Restore()
        {
            image.onProgress = nullptr;
            image.OnWarning = nullptr;
        }
    } restore{*this};
    Progress(ProgressStage::Starting, 0, false, gifmsg::Copying);
    try {
        header_->Assign(*source.header_);
        ThreadPriority = source.ThreadPriority;
        BackgroundPaintColor = source.BackgroundPaintColor;
        PaintOptions = source.PaintOptions;
        ReductionMethod = source.ReductionMethod;
        DitherMethod = source.DitherMethod;
        const int count = source.images_.Count();
        for (int i = 0; i < count; ++i) {
            auto frame = std::make_unique<TGIFSubImage>(this);
            frame->Assign(source.images_.Items(i));
            images_.Add(std::move(frame));
            Progress(ProgressStage::Running, RoundedPercent(i + 1, count), false,
                     gifmsg::Copying);
        }
    } catch (...) {
        Progress(ProgressStage::Ending, 0, false, gifmsg::Copying);
        throw;
    }
    Progress(ProgressStage::Ending, 100, false, gifmsg::Copying);
    FreeBitmap();
    changed();
}

void TGIFImage::LoadFromStream(Stream& stream)
{
    Progress(ProgressStage::Starting, 0, false, gifmsg::Loading);
    try {
        Clear();
        // Kept so a failed read rewinds the stream; frames read completely before the error stay
        // in the image.
        const std::int64_t start = stream.position();
        struct ReleaseBuffer {
            std::vector<std::uint8_t>& buffer;
            // Swapping with an empty vector frees the buffer's storage on every exit, which clear
            // would keep as capacity.
            ~ReleaseBuffer() { std::vector<std::uint8_t>().swap(buffer); }
        } release{readBuffer_};
        try {
            header_->LoadFromStream(stream);
            images_.LoadFromStream(stream, this);
            TGIFTrailer trailer(this);
            trailer.LoadFromStream(stream);
        } catch (...) {
            stream.setPosition(start);
            throw;
        }
    } catch (...) {
        Progress(ProgressStage::Ending, 0, false, gifmsg::Loading);
        throw;
    }
    Progress(ProgressStage::Ending, 100, false, gifmsg::Loading);
}

std::uint8_t* TGIFImage::readBuffer(std::size_t size, std::uint8_t fill)
{
    try {
        readBuffer_.assign(size, fill);
    } catch (const std::bad_alloc&) {
        throw GIFException(gifmsg::FrameTooLarge);
    }
    return readBuffer_.data();
}

void TGIFImage::SaveToStream(Stream& stream) const
{
    Progress(ProgressStage::Starting, 0, false, gifmsg::Saving);
    try {
        header_->SaveToStream(stream);
        images_.SaveToStream(stream);
        // The trailer takes a non-const image pointer, hence the cast from this const method.
        TGIFTrailer trailer(const_cast<TGIFImage*>(this));
        trailer.SaveToStream(stream);
    } catch (...) {
        Progress(ProgressStage::Ending, 0, false, gifmsg::Saving);
        throw;
    }
    Progress(ProgressStage::Ending, 100, false, gifmsg::Saving);
}

void RegisterGIFFormat()
{
    static bool registered = false;
    // Later calls return at once, so the format is registered only by the first call.
    if (registered)
        return;
    registered = true;
    GraphicFormats::instance().registerFormat(
        GraphicFormat{"gif", gifmsg::FormatName, [] { return std::unique_ptr<Graphic>(std::make_unique<TGIFImage>()); }});
}
