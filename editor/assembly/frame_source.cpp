/*
 * Turns picture files into frame pictures. A GIF is loaded into a TGIFImage and composed by
 * RenderAnimation into one full-screen bitmap per image; other accepted extensions go to
 * loadImageFile as one frame. Every reading entry point runs inside namingTheFile, so an error
 * leaves with a text naming the file, built by fileErrorText. animationFrames keeps all composed
 * screens and checks their pixel total first, while readAnimationFramesEach hands them out one at
 * a time. FitRect and fitToFrame size a picture into the frame, and FileWarnings folds repeated
 * warnings into one report.
 */
#include "editor/assembly/frame_source.h"

#include "gif/gif_animation_render.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif/gif_messages.h"
#include "gif/gif_sub_image.h"
#include "platform/ascii_case.h"
#include "platform/canvas.h"
#include "platform/exceptions.h"
#include "platform/image_file.h"
#include "platform/rounding.h"
#include "platform/stream.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// round(numerator / denominator * length), halves to even.
int roundedScale(int numerator, int denominator, int length)
{
    // Example: 200 of 300 times 100 is 66.67, rounded to 67; a value of exactly 2.5 becomes 2.
    const double value = double(numerator) / double(denominator) * double(length);
    return int(roundHalfEven(value));
}

// text with its "%s" replaced by the quoted file name.
std::string naming(const char* text, const std::filesystem::path& path)
{
    std::string result = text;
    // Only the first "%s" is replaced; a text without one comes back unchanged.
    if (const std::size_t at = result.find("%s"); at != std::string::npos)
        result.replace(at, 2, quotedFileName(path));
    return result;
}

// Runs load; its errors are raised again with texts naming the file.
template <typename Load>
auto namingTheFile(const std::filesystem::path& path, Load load) -> decltype(load())
{
    // Only std::exception is caught; anything else passes through untouched.
    try {
        return load();
    } catch (const std::exception& e) {
        const std::string text = fileErrorText(path, e.what());
        // When the message already names the file, the original exception is rethrown with its own
        // type; otherwise it becomes an Exception carrying only the new text.
        if (text == e.what())
            throw;
        throw Exception(text);
    }
}

} // namespace

Rect FitRect(const Rect& rect, int w, int h)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // A picture with no width or height takes the whole rect.
    if (w <= 0 || h <= 0)
        return rect;
    // Example: rect 100 x 50, picture 300 x 200: the scaled height is 67, d = (50 - 67) / 2 = -8
    // (truncated toward zero), so the picture spans rows -8 to 58 and is cut top and bottom. The
    // spare row of an odd margin goes to the picture when the margin is positive and is lost from
    // it when negative.
    if (h < w) {
        const int d = (height - roundedScale(h, w, width)) / 2;
        return Rect{rect.left, rect.top + d, rect.right, rect.bottom - d};
    }
    const int d = (width - roundedScale(w, h, height)) / 2;
    return Rect{rect.left + d, rect.top, rect.right - d, rect.bottom};
}

const std::vector<std::string>& framePictureExtensions()
{
    static const std::vector<std::string> extensions{".bmp", ".gif", ".jpg", ".jpeg", ".ico", ".png", ".webp"};
    return extensions;
}

bool isFramePictureFile(const std::filesystem::path& path)
{
    const auto& known = framePictureExtensions();
    // Compared in lower case, so ".PNG" counts; a path without an extension gives an empty string,
    // which is not in the list.
    return std::find(known.begin(), known.end(), asciiLowered(path.extension().string())) != known.end();
}

namespace {

// The number of images animationFrames makes frames of: every image up to the first without
// pixels, at most limit.
std::int64_t shownImageCount(TGIFImage& gif, std::size_t limit)
{
    std::int64_t count = 0;
    // Stops at the first image without pixels even when images follow it, so those later images
    // are never counted or shown.
    while (std::size_t(count) < limit && count < gif.Images().Count() && !gif.Images().Items(int(count)).Empty())
        ++count;
    return count;
}

// Reads the GIF file at path into gif, its warnings to warning (also those of later rendering).
void loadAnimation(TGIFImage& gif, const std::filesystem::path& path, const FileWarningSink& warning)
{
    // The handler is installed before loading so load warnings arrive, and it stays on gif holding
    // a copy of the sink, so warnings from later rendering arrive too.
    if (warning)
        gif.OnWarning = [warning](const TGIFObject*, int, const std::string& message) { warning(message); };
    FileStream stream(path, FileStream::Mode::Read);
    gif.LoadFromStream(stream);
}

} // namespace

std::vector<SourceFrame> animationFrames(TGIFImage& gif, std::size_t limit)
{
    std::vector<SourceFrame> frames;
    // A zero limit returns before the pixel check and before any rendering.
    if (limit == 0)
        return frames;
    const std::int64_t count = shownImageCount(gif, limit);
    const std::int64_t screen = std::int64_t(gif.GetWidth()) * gif.GetHeight();
    // Every composed frame has the logical screen's size, so frames kept times screen pixels is
    // known before any frame is made. Example: 1100 frames of 1024 x 1024 exceed 2^30 and are
    // refused.
    if (count * screen > kMaxOpenedFramePixels)
        throw Exception(std::string(gifmsg::TooManyFramePixels) + " (" + std::to_string(count) + " frames of " +
                        std::to_string(gif.GetWidth()) + " x " + std::to_string(gif.GetHeight()) + " pixels)");
    frames.reserve(std::size_t(count));
    // Each composed screen is moved into the list; returning false stops RenderAnimation once
    // limit frames are held.
    RenderAnimation(gif, clNone, [&](TGIFRenderedFrame& shown) {
        frames.push_back(SourceFrame{std::move(shown.screen), shown.delay});
        return frames.size() < limit;
    });
    return frames;
}

std::vector<SourceFrame> readAnimationFrames(const std::filesystem::path& path, const FileWarningSink& warning,
                                             std::size_t limit)
{
    return namingTheFile(path, [&] {
        TGIFImage gif;
        loadAnimation(gif, path, warning);
        return animationFrames(gif, limit);
    });
}

bool readAnimationFramesEach(const std::filesystem::path& path, const FileWarningSink& warning,
                             const SourceFrameSink& take)
{
    return namingTheFile(path, [&] {
        TGIFImage gif;
        loadAnimation(gif, path, warning);
        // The count is taken before rendering so take receives it with the first frame; no pixel
        // limit applies since nothing is kept here.
        const std::size_t count = std::size_t(shownImageCount(gif, std::numeric_limits<std::size_t>::max()));
        std::size_t index = 0;
        bool completed = true;
        RenderAnimation(gif, clNone, [&](TGIFRenderedFrame& shown) {
            // Guards against being called for more images than were counted.
            if (index >= count)
                return false;
            completed = take(SourceFrame{std::move(shown.screen), shown.delay}, index, count);
            ++index;
            // Stops after the counted images or as soon as take refuses; if take is never called,
            // completed stays true.
            return completed && index < count;
        });
        return completed;
    });
}

void readAnimationFile(TGIFImage& gif, const std::filesystem::path& path, const FileWarningSink& warning)
{
    namingTheFile(path, [&] { loadAnimation(gif, path, warning); });
}

bool isGifFile(const std::filesystem::path& path)
{
    return asciiLowered(path.extension().string()) == ".gif";
}

std::optional<std::vector<SourceFrame>> loadFrameImages(const std::filesystem::path& path,
                                                        const FileWarningSink& warning)
{
    if (isGifFile(path))
        return readAnimationFrames(path, warning);
    if (!isFramePictureFile(path))
        return std::nullopt;
    std::vector<SourceFrame> frames;
    // Delay -1 marks a picture whose file gives no delay.
    frames.push_back(SourceFrame{namingTheFile(path, [&] { return loadImageFile(path, warning); }), -1});
    return frames;
}

std::optional<Bitmap> loadActorPicture(const std::filesystem::path& path)
{
    Bitmap picture;
    // A GIF is read with limit 1, so only its first composed screen is made; an animation with no
    // images leaves picture empty, yet it is still marked transparent below.
    if (asciiLowered(path.extension().string()) == ".gif") {
        std::vector<SourceFrame> first = readAnimationFrames(path, {}, 1);
        if (!first.empty())
            picture = std::move(first.front().picture);
    } else {
        std::optional<std::vector<SourceFrame>> frames = loadFrameImages(path);
        if (!frames)
            return std::nullopt;
        // loadFrameImages returns exactly one frame for every non-GIF picture it accepts, so
        // front() exists.
        picture = std::move(frames->front().picture);
    }
    picture.setTransparent(true);
    return picture;
}

void fitToFrame(Bitmap& picture, int frameWidth, int frameHeight)
{
    // Already the frame's size: kept as it is, transparent mark included.
    if (picture.width() == frameWidth && picture.height() == frameHeight)
        return;
    Bitmap fitted(frameWidth, frameHeight, pf24bit);
    fitted.fill(clWhite);
    const Rect target = FitRect(Rect{0, 0, frameWidth, frameHeight}, picture.width(), picture.height());
    // An empty picture or a target with no area leaves the all-white frame.
    if (picture.width() > 0 && picture.height() > 0 && target.right > target.left && target.bottom > target.top) {
        Bitmap source = picture;
        // The copy drawn from has its transparent mark cleared; the fitted bitmap receives the
        // picture's mark afterwards.
        source.setTransparent(false);
        fitted.canvas().copyRect(target, source, Rect{0, 0, source.width(), source.height()});
    }
    fitted.setTransparent(picture.transparent());
    picture = std::move(fitted);
}

std::string fileErrorText(const std::filesystem::path& path, const std::string& message)
{
    // Looks for the file name exactly as quotedFileName quotes it; a match returns the message
    // unchanged, which namingTheFile takes as the sign to rethrow the original exception.
    if (message.find(quotedFileName(path)) != std::string::npos)
        return message;
    return naming(gifmsg::CannotReadFile, path) + " " + message;
}

void FileWarnings::add(const std::string& message)
{
    // Linear search: a repeated text only raises the count of its first entry, so the
    // first-reported order is kept.
    for (Entry& entry : entries_)
        if (entry.message == message) {
            ++entry.count;
            return;
        }
    entries_.push_back(Entry{message, 1});
}

std::string FileWarnings::report(const std::filesystem::path& path) const
{
    std::string text = naming(gifmsg::FileReadWithWarnings, path);
    for (const Entry& entry : entries_) {
        text += "\n" + entry.message;
        // A warning seen once gets no count; one seen three times ends in " (3 " followed by the
        // repeat text.
        if (entry.count > 1)
            text += " (" + std::to_string(entry.count) + " " + gifmsg::WarningRepeats + ")";
    }
    return text;
}
