// zoetra-cli render [--background RRGGBB] FILE DIR: the frames of an animation as the preview
// plays them, each a PNG of the whole logical screen.

#include "cli/cli_messages.h"
#include "cli/command.h"
#include "cli/gif_input.h"
#include "cli/gui_application.h"
#include "cli/rendered_frames.h"
#include "gif/gif_image.h"
#include "platform/exceptions.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reads the background option and the operands, and starts a GUI application if none runs. It then
// loads the GIF, refuses one with no images or with a 0-pixel screen, writes each rendered frame
// as a PNG while printing a line for it, and ends with the loop figures.
int runRender(const CliArguments& arguments)
{
    // clNone when absent leaves the colour to the renderer, as the help text describes.
    const TColor background = arguments.color("--background").value_or(clNone);
    const std::vector<std::string>& files = arguments.operands();
    if (files.size() != 2)
        throw CliUsageError("expected FILE and DIR");
    // Held until the function returns, so it outlives all PNG encoding; it is null when an
    // application already runs.
    const auto app = ensureGuiApplication();

    const std::string& file = files[0];
    const std::unique_ptr<TGIFImage> image = wholeImage(file, readGifFile(file));
    // Nothing to show is an error rather than an empty folder and status 0.
    if (image->GetEmpty())
        throw Exception(cliText(climsg::HoldsNoImage, quotedFileName(file).c_str()));
    // Checked apart from emptiness: a file can hold images yet declare a logical screen of 0
    // pixels, and both figures go into the message.
    if (image->GetWidth() <= 0 || image->GetHeight() <= 0)
        throw Exception(cliText(climsg::EmptyScreen, quotedFileName(file).c_str(), image->GetWidth(), image->GetHeight()));
    const TGIFAnimationRender render =
        writeRenderedFrames(*image, background, files[1], [](const TGIFRenderedFrame& frame, int number) {
            std::printf("%03d: image %d, delay %d (%d ms)\n", number, frame.index, frame.delayUnits,
                        frame.delayMilliseconds);
        });
    // A negative count is printed as no loops, 0 as endless, and any other count with the image
    // the loop starts from.
    if (render.loops < 0)
        std::printf("loops: none\n");
    else if (render.loops == 0)
        std::printf("loops: 0 (without end), from image %d\n", render.loopStart);
    else
        std::printf("loops: %d, from image %d\n", render.loops, render.loopStart);
    return 0;
}

const CommandRegistration registration{CliCommand{
    "render",
    "render [--background RRGGBB] FILE DIR",
    "Plays the GIF file FILE once as the preview does (disposal, transparency, placement) onto a\n"
    "canvas of the logical screen's size filled with the background colour (by default the one\n"
    "the player chooses: the GIF's background colour, white without a global colour table), and\n"
    "writes the screen after each frame shown as DIR/NNN.png, NNN counted from 0, each as soon as\n"
    "it is shown (one screen in memory at a time). Prints one line per frame with the wait that\n"
    "follows it (hundredths of a second and milliseconds at speed 100) and the loop count. A file\n"
    "without images, or with a logical screen of 0 pixels, is an error (exit status 1).",
    {{"--background", "RRGGBB"}},
    runRender,
}};

} // namespace
