// zoetra-cli edit: the editor's whole-animation commands on a GIF (resize, crop, reverse, change
// the speed, remove duplicate neighbour frames), then assembled again with one palette for the
// whole animation, as the editor's frame document does them.

#include "cli/command.h"
#include "cli/gif_input.h"
#include "cli/option_values.h"
#include "color/reduction_types.h"
#include "editor/assembly/animation_assembly.h"
#include "editor/assembly/frame_source.h"
#include "editor/frames/animation_edits.h"
#include "editor/frames/animation_open.h"
#include "editor/frames/frame_document.h"
#include "gif/gif_image.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The area to keep, in frame coordinates: parseCrop fills its third and fourth values with x +
// width and y + height, not with the width and height.
struct CropArea {
    Rect rect;
};

// "X,Y,WxH".
std::optional<CropArea> parseCrop(const std::string& text)
{
    // For "10,20,30x40", first is 2 and second is 5, so x reads "10", y reads "20" and the size
    // reads "30x40", giving the rectangle 10, 20, 40, 60.
    const std::size_t first = text.find(',');
    // A missing first comma leaves second at npos too, so the one test below rejects both "10" and
    // "10,20".
    const std::size_t second = first == std::string::npos ? first : text.find(',', first + 1);
    if (second == std::string::npos)
        return std::nullopt;
    const std::optional<std::int64_t> x = parseInteger(std::string_view(text).substr(0, first));
    const std::optional<std::int64_t> y = parseInteger(std::string_view(text).substr(first + 1, second - first - 1));
    const std::optional<CliSize> size = parseSize(std::string_view(text).substr(second + 1), Bitmap::kMaxDimension,
                                                  Bitmap::kMaxPixels);
    // The size is already bounded by parseSize; this bounds x and y to 0..kMaxDimension before
    // they are cast to int.
    if (!x || !y || !size || *x < 0 || *y < 0 || *x > Bitmap::kMaxDimension || *y > Bitmap::kMaxDimension)
        return std::nullopt;
    return CropArea{Rect{int(*x), int(*y), int(*x) + size->width, int(*y) + size->height}};
}

// Reads every option, then the two operands, then applies the edits in a fixed order: crop,
// resize, remove duplicates, reverse, speed. Resizing after cropping means --resize WxH gives
// exactly W by H frames. Assembles one GIF and returns 0; bad usage and failing reads or writes
// leave by exception.
int runEdit(const CliArguments& arguments)
{
    const std::optional<CliSize> resize = arguments.size("--resize", Bitmap::kMaxDimension, Bitmap::kMaxPixels);
    const std::optional<CropArea> crop = arguments.value("--crop", parseCrop, "X,Y,WxH");
    const bool reverse = arguments.has("--reverse");
    // The lower bound 0 and the message "a number above 0" belong together; a bad value is
    // reported by the scanner with that text.
    const std::optional<double> factor = arguments.real("--delay-factor", 0, false, "a number above 0");
    const bool removeDuplicates = arguments.has("--remove-duplicates");
    const std::vector<std::string>& files = arguments.operands();
    if (files.size() != 2)
        throw CliUsageError("expected IN.gif and OUT.gif");

    // The frames go into a frame document: compressed, beyond its budget in the cache folder.
    FrameDocument document;
    {
        // Each frame is stored as soon as it is composed, so only one screen stands in memory.
        std::vector<std::string> warnings;
        // Warnings are gathered here and printed afterwards with the file name in front, as
        // readGifFile prints its own.
        std::optional<FrameListState> opened =
            readAnimationIntoState(document, files[0], AnimationOpenOptions{},
                                   [&](const std::string& message) { warnings.push_back(message); });
        printReadWarnings(files[0], warnings);
        // Both a failed open and an animation with no frame end the command with the same error,
        // before anything is written.
        if (!opened || opened->frames.empty())
            throw Exception(fileErrorText(files[0], "holds no frame"));
        // Installs the opened frame list as the document's state; every later edit works on it.
        document.apply("Open", std::move(*opened));
    }
    // Counted before the edits, for the "before" figure in the summary line.
    const int before = document.count();
    if (crop)
        cropAnimation(document, crop->rect);
    if (resize)
        resizeAnimation(document, resize->width, resize->height);
    // Stays 0 without --remove-duplicates, so the summary then reports none removed.
    int removed = 0;
    if (removeDuplicates)
        removed = removeDuplicateFrames(document);
    if (reverse)
        reverseAnimation(document);
    if (factor)
        changeAnimationSpeed(document, *factor);

    // AssemblyFrame receives a raw pointer from get(); this vector holds the shared pointers so
    // every picture stays alive until assembleAnimation has finished.
    std::vector<std::shared_ptr<const Bitmap>> pictures;
    std::vector<AssemblyFrame> frames;
    for (int i = 0; i < document.count(); ++i) {
        pictures.push_back(document.pictureView(i));
        frames.push_back(AssemblyFrame{pictures.back().get(), false, document.delay(i)});
    }
    // These match the help text: one palette for the whole animation, Floyd-Steinberg dithering
    // that holds still, merging and cropping.
    AssemblyOptions options;
    options.animationPalette = true;
    options.stableDither = true;
    options.paletteDither = dtFloydSteinberg;
    options.merge = true;
    options.crop = true;
    TGIFImage gif;
    Bitmap work;
    assembleAnimation(gif, frames, options, work);
    // The whole GIF is encoded in memory first, so its byte count is known for the summary and the
    // file is written in one call.
    MemoryStream data;
    gif.SaveToStream(data);
    writeFileAtomically(files[1], data.memory(), std::size_t(data.size()));
    // The frame count and frame size are read after the edits, so they describe OUT, while before
    // gives the count as opened.
    std::printf("%s: %lld bytes, %d frames (%d before, %d duplicates removed), %d x %d\n", files[1].c_str(),
                static_cast<long long>(data.size()), document.count(), before, removed, document.frameSize().width(),
                document.frameSize().height());
    return 0;
}

// Constructed during static initialization, which adds "edit" to cliCommands() before main() runs.
const CommandRegistration registration(CliCommand{
    "edit",
    "edit [--crop X,Y,WxH] [--resize WxH] [--remove-duplicates] [--reverse] [--delay-factor F]\n"
    "     IN.gif OUT.gif",
    "Changes a whole animation as the editor's Edit > Whole Animation commands do and writes it\n"
    "again: every frame IN.gif shows (each image composited over the ones before) is edited in\n"
    "this order, then assembled with one palette for the whole animation (dithering that holds\n"
    "still, merge and crop). Prints OUT's size, the frames and the frame size.\n"
    "--crop X,Y,WxH: keep the part of W by H pixels at X,Y (clipped to the frames).\n"
    "--resize WxH: resample every frame to W by H pixels.\n"
    "--remove-duplicates: neighbour frames with the same pixels become one, their delays added.\n"
    "--reverse: the frames in the opposite order.\n"
    "--delay-factor F: every delay times F (0.5: twice as fast), kept within 0..65535.",
    {
        {"--crop", "X,Y,WxH"},
        {"--resize", "WxH"},
        {"--remove-duplicates", ""},
        {"--reverse", ""},
        {"--delay-factor", "F"},
    },
    runEdit,
});

} // namespace
