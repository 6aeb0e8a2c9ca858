// zoetra-cli video2gif: a video file (AVI, MP4, MKV, WebM, MOV, ...) as an animated GIF, reduced
// frame by frame and written as it goes, so any length converts in the memory of a few frames.

#include "cli/cli_messages.h"
#include "cli/command.h"
#include "cli/same_file_check.h"
#include "cli/reduction_method_names.h"
#include "cli/terminal_progress.h"
#include "video/conversion/video_to_gif.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds VideoToGifOptions from the arguments, keeping the structure's own defaults for anything
// absent, and requires IN and OUT. It then converts with a progress line on standard error and
// prints the output's size and frame count.
int runVideo2Gif(const CliArguments& arguments)
{
    VideoToGifOptions options;
    options.optimize = arguments.has("--optimize");
    // A GIF holds at most 256 colours: every frame goes through a palette. "palette" needs a
    // palette of the caller's.
    const PaletteChoices palettes{{rdNone, rdPalette}, true};
    // Every --palette given is scanned for "none" so that it gets its own message rather than the
    // unknown-name error byName's refusal would lead to.
    for (const std::string& name : arguments.values("--palette"))
        if (name == reductionMethodName(rdNone))
            throw CliUsageError(cliText(climsg::PaletteNoneRefused, palettes.expected().c_str()));
    // The best palette there is by default: one made from the whole video.
    const PaletteChoice palette =
        arguments.value("--palette", [&](const std::string& name) { return palettes.byName(name); }, palettes.expected())
            .value_or(PaletteChoice{options.method, true});
    options.animationPalette = palette.animation;
    // For animation, options.method stays as it is, since the chosen entry only carries rdNone.
    if (!palette.animation)
        options.method = palette.method;
    // Floyd-Steinberg is this command's own default, as its help text gives.
    options.dither = arguments.value("--dither", ditherMethodByName, ditherMethodChoices()).value_or(dtFloydSteinberg);
    options.bits = int(arguments.integer("--bits", 1, 8).value_or(options.bits));
    options.width = int(arguments.integer("--width", 1, 65535, "a number of pixels from 1 to 65535").value_or(options.width));
    // The second and third arguments give the lower bound and whether it is allowed, so a start
    // may be 0 while a duration or fps must be above 0.
    options.startSeconds =
        arguments.real("--start", 0, true, "a number of seconds, 0 or more").value_or(options.startSeconds);
    options.durationSeconds =
        arguments.real("--duration", 0, false, "a number above 0").value_or(options.durationSeconds);
    options.framesPerSecond = arguments.real("--fps", 0, false, "a number above 0").value_or(options.framesPerSecond);
    const std::vector<std::string>& files = arguments.operands();
    if (files.size() != 2)
        throw CliUsageError("expected IN and OUT.gif");
    // Checked before any frame is read, because the conversion writes OUT while still reading IN.
    refuseOutputAmongInputs({files[0]}, files[1]);

    // Its destructor clears the line on every way out of this function, including the early return
    // and exceptions.
    TerminalProgress terminal("video2gif");
    const VideoConversion done = convertVideoToGifFile(files[0], files[1], options, [&](const VideoProgress& progress) {
        // A pass before the last is the extra reading of the whole video, labelled "sampling
        // frame"; the total is shown as "of about".
        terminal.show(progress.pass < progress.passes ? "sampling frame" : "frame", progress.frame, progress.frames);
        return true;
    });
    // A failed conversion ends with status 1 and no message of this function's own.
    if (!done)
        return 1;
    // Cleared first so that the warning and the result lines do not land on the progress line.
    terminal.finish();
    if (const std::string warning = done.warning(); !warning.empty())
        std::fprintf(stderr, "warning: %s: %s\n", files[0].c_str(), warning.c_str());
    // A device or a named pipe written into has no size to tell.
    std::error_code noSize;
    const auto bytes = std::filesystem::file_size(files[1], noSize);
    // When the size cannot be read, bytes is not used and only the frame count is printed.
    if (noSize)
        std::printf("%s: %lld frames\n", files[1].c_str(), static_cast<long long>(done.frames));
    else
        std::printf("%s: %llu bytes, %lld frames\n", files[1].c_str(), static_cast<unsigned long long>(bytes),
                    static_cast<long long>(done.frames));
    return 0;
}

const CommandRegistration registration(CliCommand{
    "video2gif",
    "video2gif [--optimize] [--palette METHOD] [--dither METHOD] [--start SECONDS]\n"
    "          [--duration SECONDS] [--fps N] [--width N] IN OUT.gif",
    "Converts the first video stream of IN (any file FFmpeg's libraries open: AVI, MP4, MKV,\n"
    "WebM, MOV, ...) into the animated GIF OUT, which is replaced only when the conversion is\n"
    "complete. Every frame is reduced to at most 256 colours and written at once, so a video of\n"
    "any length converts in the memory of a few frames. Each frame's delay follows the video's\n"
    "frame rate. Prints the size of OUT in bytes and the number of frames. A video that stops\n"
    "before the length its header gives (a file cut short) converts the frames it holds, with\n"
    "\"warning: IN: the video ends early: N of M frames\" on standard error (exit status 0).\n"
    "--palette: animation (default): one palette of 256 colours made from the whole video (it\n"
    "  is read twice); or a palette for each frame: webpalette (as the editor's converter\n"
    "  window makes it), quantize, quantizewindows, windows20, windows256, windowsgray,\n"
    "  monochrome, grayscale.\n"
    "--dither: floydsteinberg (default), nearest, stucki, sierra, jajuni, stevearche, burkes.\n"
    "--start SECONDS, --duration SECONDS: convert only that part of the video.\n"
    "--fps N: at most N frames a second (frames are left out; the GIF lasts as long).\n"
    "--width N: scale the frames to N pixels wide, keeping the proportions.\n"
    "--optimize: leave out what repeats between frames: a frame that changes nothing lengthens\n"
    "  the one before, others keep only the rectangle that changed, with unchanged pixels\n"
    "  transparent.",
    {
        {"--optimize", ""},
        {"--palette", "METHOD"},
        {"--dither", "METHOD"},
        {"--bits", "N"},
        {"--start", "SECONDS"},
        {"--duration", "SECONDS"},
        {"--fps", "N"},
        {"--width", "N"},
    },
    runVideo2Gif,
});

} // namespace
