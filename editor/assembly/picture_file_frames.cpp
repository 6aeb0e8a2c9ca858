/*
 * Builds a frame source from a list of picture files without holding their frames. The constructor
 * reads each GIF once into a TGIFImage kept per file, and fixes the frame size from the first file
 * that yields a picture. forEachFrame composes or loads every frame again on each pass. The first
 * frame passed is given as it is, every later one is fitted to width_ by height_, and each gets
 * the chosen delay.
 */
#include "editor/assembly/picture_file_frames.h"

#include "gif/gif_animation_render.h"
#include "gif/gif_image.h"
#include "platform/stream.h"

PictureFileFrames::PictureFileFrames(
    const std::vector<std::filesystem::path>& files, bool transparent, std::optional<int> delay,
    const std::function<void(const std::filesystem::path& file, const std::string& message)>& warning)
    : transparent_(transparent), delay_(delay)
{
    bool sized = false;
    for (const std::filesystem::path& path : files) {
        File file{path, nullptr, 1};
        if (isGifFile(path)) {
            std::vector<std::string> warnings;
            file.gif = std::make_unique<TGIFImage>();
            // Composed in order, once a pass: no decoded frame is worth keeping for later.
            file.gif->FrameCache().SetBudget(0);
            readAnimationFile(*file.gif, path, [&](const std::string& message) { warnings.push_back(message); });
            // The handler captured warnings, a local of this iteration, by reference; clearing it
            // keeps later renders in forEachFrame from reaching that vector.
            file.gif->OnWarning = nullptr;
            file.frames = RenderedFrameCount(*file.gif);
            for (const std::string& message : warnings)
                if (warning)
                    warning(path, message);
            if (!sized && file.frames > 0) {
                width_ = file.gif->GetWidth();
                height_ = file.gif->GetHeight();
                sized = true;
            }
        } else if (!sized) {
            const std::optional<std::vector<SourceFrame>> first = loadFrameImages(path);
            if (first && !first->empty()) {
                width_ = first->front().picture.width();
                height_ = first->front().picture.height();
                sized = true;
            }
        }
        files_.push_back(std::move(file));
    }
}

PictureFileFrames::~PictureFileFrames() = default;

int PictureFileFrames::frameCount() const
{
    int count = 0;
    for (const File& file : files_)
        count += file.frames;
    return count;
}

std::int64_t PictureFileFrames::totalPixels()
{
    // Computed from the counts and the fixed size, without composing any frame.
    return std::int64_t(frameCount()) * width_ * height_;
}

void PictureFileFrames::forEachFrame(const std::function<void(const AssemblyFrame& frame)>& visit)
{
    bool first = true;
    const auto pass = [&](Bitmap& picture, int fileDelay) {
        if (!first)
            fitToFrame(picture, width_, height_);
        first = false;
        // Delay order: the given delay, else the file's delay, else 10 for a picture without one
        // (fileDelay -1); a GIF delay of 0 stays 0.
        visit(AssemblyFrame{&picture, transparent_, delay_ ? *delay_ : fileDelay < 0 ? 10 : fileDelay});
    };
    for (File& file : files_) {
        if (file.gif) {
            if (file.frames == 0)
                continue;
            RenderAnimation(*file.gif, clNone, [&](TGIFRenderedFrame& shown) {
                pass(shown.screen, shown.delay);
                // Stops once the images RenderedFrameCount counted for this file have been given.
                return shown.index + 1 < file.frames;
            });
        } else if (std::optional<std::vector<SourceFrame>> loaded = loadFrameImages(file.path)) {
            for (SourceFrame& frame : *loaded)
                pass(frame.picture, frame.delay);
        }
    }
}
