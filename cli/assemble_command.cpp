// zoetra-cli assemble: picture files as the frames of one animated GIF, assembled the way the
// editor assembles its frames.

#include "cli/command.h"
#include "cli/same_file_check.h"
#include "cli/gif_input.h"
#include "cli/reduction_method_names.h"
#include "color/reduction_types.h"
#include "editor/assembly/animation_assembly.h"
#include "editor/assembly/frame_source.h"
#include "editor/assembly/picture_file_frames.h"
#include "gif/gif_frame_reduction.h"
#include "gif/gif_image.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

int runAssemble(const CliArguments& arguments)
{
    // Checked only after the other options have been parsed, so their errors are reported first.
    const std::optional<std::string> output = arguments.text("--output");
    // Unset: the delay the file gives, else 10.
    const std::optional<std::int64_t> delay =
        arguments.integer("--delay", 0, 65535, "hundredths of a second from 0 to 65535");
    // An unset loop count gives 0, which loops forever.
    const int loop = int(arguments.integer("--loop", 0, 65535, "a count from 0 (forever) to 65535").value_or(0));
    const bool transparent = arguments.has("--transparent");
    const bool merge = arguments.has("--merge");
    const bool crop = arguments.has("--crop");
    const bool stable = arguments.has("--stable");
    // rdPalette needs a palette of the caller's and is not offered.
    const PaletteChoices palettes{{rdPalette}, true};
    // Unset gives a palette per frame made by rdQuantizeWindows.
    const PaletteChoice palette =
        arguments.value("--palette", [&](const std::string& name) { return palettes.byName(name); }, palettes.expected())
            .value_or(PaletteChoice{rdQuantizeWindows, false});
    // With one palette for all frames the method of a single frame stays the default.
    const TReductionMethod method = palette.animation ? rdQuantizeWindows : palette.method;
    const bool animationPalette = palette.animation;
    const int bits = int(arguments.integer("--bits", 1, 8).value_or(8));
    const TDitherMethod dither =
        arguments.value("--dither", ditherMethodByName, ditherMethodChoices()).value_or(dtFloydSteinberg);
    const std::vector<std::string>& files = arguments.operands();
    // An empty OUT is refused as well as a missing one.
    if (!output || output->empty())
        throw CliUsageError("-o OUT is required");
    // Refused before any input is read, so that writing OUT cannot overwrite an input.
    refuseOutputAmongInputs(std::vector<std::filesystem::path>(files.begin(), files.end()), *output);
    // --stable only affects the shared animation palette, so it is refused without it.
    if (stable && !animationPalette)
        throw CliUsageError("--stable needs --palette animation");
    if (files.empty())
        throw CliUsageError("expected at least one picture file");

    // The frames: the first picture fixes the frame size; the others are fitted into it. A GIF
    // gives every frame its animation shows, with the delays of its images. They are made as the
    // assembly reads them, so that a long GIF never lies decoded in memory.
    std::vector<std::filesystem::path> paths;
    // Every file's type is checked before any is decoded; the first unsupported file throws.
    for (const std::string& file : files) {
        if (!isFramePictureFile(file))
            throw Exception(fileErrorText(file, "pictures are .bmp, .gif, .jpg, .jpeg, .ico, .png or .webp files"));
        paths.emplace_back(file);
    }
    // An unset --delay passes nullopt, so each picture keeps its own delay. Every read warning is
    // printed as a one-message list naming its file.
    PictureFileFrames frames(paths, transparent, delay ? std::optional<int>(int(*delay)) : std::nullopt,
                             [](const std::filesystem::path& file, const std::string& message) {
                                 printReadWarnings(file.string(), {message});
                             });

    AssemblyOptions options;
    options.loopCount = loop;
    options.merge = merge;
    options.crop = crop;
    // The lambdas capture the locals by reference; they are only called during assembleAnimation,
    // while those locals live.
    options.reduce = [&](Bitmap& work) { reduceFrameBitmap(work, method, bits, dither); };
    options.animationPalette = animationPalette;
    options.paletteDither = dither;
    options.stableDither = stable;
    options.chosenPaletteMethod = [&] { return method; };
    options.chosenDitherMethod = [&] { return dither; };

    TGIFImage gif;
    Bitmap work;
    // work is scratch space that the assembly reuses for every frame.
    assembleAnimation(gif, frames, options, work);
    // Written frame by frame into the temporary file that replaces OUT.
    FileStream out(*output, FileStream::Mode::Write);
    gif.SaveToStream(out);
    // The size is read before commit, from the stream that was just written.
    const std::int64_t bytes = out.size();
    out.commit();
    // frameCount is read after the assembly, once every frame has been made.
    std::printf("%s: %lld bytes, %d frames\n", output->c_str(), static_cast<long long>(bytes), frames.frameCount());
    return 0;
}

// A static object that registers the command with its usage, help, options and handler when the
// program starts.
const CommandRegistration registration(CliCommand{
    "assemble",
    "assemble -o OUT [--delay N] [--loop N] [--transparent] [--palette METHOD] [--bits N]\n"
    "         [--dither METHOD] [--stable] [--merge] [--crop] IMAGE...",
    "Assembles BMP, GIF, JPEG, ICO, PNG and WebP pictures into one animated GIF, as the editor\n"
    "does: a GIF gives every frame its animation shows (each image composited over the ones\n"
    "before, as render shows it) with the delays of its images, so 'assemble -o OUT IN.gif'\n"
    "re-encodes an animation; a PNG or WebP picture with an alpha channel is composited over\n"
    "white. The first frame fixes the frame size and the others are stretched into it keeping\n"
    "their proportions; every frame is reduced to at most 256 colours; the colour tables are\n"
    "merged. Prints the size of OUT in bytes; warnings of damaged GIF inputs go to standard error.\n"
    "-o OUT, --output OUT: the GIF file to write (required).\n"
    "--delay N: delay of every frame in hundredths of a second (default: a GIF image's own\n"
    "  delay, 10 for the other pictures).\n"
    "--loop N: loop count, 0 = forever (default 0).\n"
    "--transparent: the colour of each frame's bottom-left pixel is transparent.\n"
    "--palette: none, windows20, windows256, windowsgray, monochrome, grayscale, webpalette,\n"
    "  quantize, quantizewindows (default): each frame gets its own palette; animation: one\n"
    "  palette of 256 colours (255 with --transparent or --merge) made from all frames.\n"
    "--bits N: colours of quantize as 2^N, N from 1 to 8 (default 8).\n"
    "--dither: nearest, floydsteinberg (default), stucki, sierra, jajuni, stevearche, burkes.\n"
    "--stable: with --palette animation, pixels that do not change from one frame to the next\n"
    "  keep their colour and only changed pixels are dithered, spreading three quarters of each\n"
    "  error, so --merge and --crop can leave unchanged areas out.\n"
    "--merge, --crop: leave out what repeats between frames.",
    {
        {"--output", "OUT", "-o"},
        {"--delay", "N"},
        {"--loop", "N"},
        {"--transparent", ""},
        {"--palette", "METHOD"},
        {"--bits", "N"},
        {"--dither", "METHOD"},
        {"--stable", ""},
        {"--merge", ""},
        {"--crop", ""},
    },
    runAssemble,
});

} // namespace
