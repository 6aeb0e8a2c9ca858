// zoetra-cli video2gif: a video file (AVI, MP4, MKV, WebM, MOV, ...) as an animated GIF, reduced
// frame by frame and written as it goes, so any length converts in the memory of a few frames.

#include "cli/command.h"
#include "cli/method_names.h"
#include "cli/same_file_check.h"
#include "cli/terminal_progress.h"
#include "video/conversion/video_to_gif.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// A number of seconds or frames a second: a finite decimal number of at least 0.
std::optional<double> parseSeconds(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int runVideo2Gif(const std::vector<std::string>& args)
{
    VideoToGifOptions options;
    // The best palette there is: one made from the whole video.
    options.animationPalette = true;
    options.dither = dtFloydSteinberg;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--optimize") {
            options.optimize = true;
            continue;
        }
        std::string value;
        if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        } else if (arg == "--palette" || arg == "--dither" || arg == "--start" || arg == "--duration" ||
                   arg == "--fps" || arg == "--width" || arg == "--bits") {
            if (i + 1 >= args.size())
                return cliUsageError("video2gif: " + arg + " needs a value");
            value = args[++i];
        } else {
            return cliUsageError("video2gif: unknown option '" + arg + "'");
        }
        if (arg == "--palette") {
            options.animationPalette = value == kAnimationPaletteName;
            const auto method = reductionMethodByName(value);
            if (!options.animationPalette && (!method || *method == rdPalette))
                return cliUsageError("video2gif: unknown palette method '" + value + "'");
            if (method)
                options.method = *method;
        } else if (arg == "--dither") {
            const auto dither = ditherMethodByName(value);
            if (!dither)
                return cliUsageError("video2gif: unknown dither method '" + value + "'");
            options.dither = *dither;
        } else if (arg == "--bits") {
            const auto bits = parseCliNumber(value, 8);
            if (!bits || *bits < 1)
                return cliUsageError("video2gif: --bits takes a number from 1 to 8");
            options.bits = *bits;
        } else if (arg == "--width") {
            const auto width = parseCliNumber(value, 65535);
            if (!width || *width < 1)
                return cliUsageError("video2gif: --width takes a number of pixels from 1 to 65535");
            options.width = *width;
        } else {
            const auto number = parseSeconds(value);
            if (!number || (arg != "--start" && *number <= 0))
                return cliUsageError("video2gif: " + arg +
                                     (arg == "--start" ? " takes a number of seconds, 0 or more" : " takes a number above 0"));
            (arg == "--start" ? options.startSeconds : arg == "--duration" ? options.durationSeconds
                                                                           : options.framesPerSecond) = *number;
        }
    }
    if (files.size() != 2)
        return cliUsageError("video2gif: expected IN and OUT.gif");
    refuseOutputAmongInputs({files[0]}, files[1]);

    TerminalProgress terminal("video2gif");
    int frames = 0;
    const bool done = convertVideoToGifFile(files[0], files[1], options, [&](const VideoProgress& progress) {
        if (progress.reduced)
            frames = int(progress.frame);
        terminal.show(progress.pass < progress.passes ? "sampling frame" : "frame", progress.frame, progress.frames);
        return true;
    });
    if (!done)
        return 1;
    // A device or a named pipe written into has no size to tell.
    std::error_code noSize;
    const auto bytes = std::filesystem::file_size(files[1], noSize);
    if (noSize)
        std::printf("%s: %d frames\n", files[1].c_str(), frames);
    else
        std::printf("%s: %llu bytes, %d frames\n", files[1].c_str(), static_cast<unsigned long long>(bytes), frames);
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
    "frame rate. Prints the size of OUT in bytes and the number of frames.\n"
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
    runVideo2Gif,
});

} // namespace
