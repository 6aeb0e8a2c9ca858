// zoetra-cli render [--background RRGGBB] FILE DIR: the frames of an animation as the preview
// plays them, each a PNG of the whole logical screen.

#include "cli/command.h"
#include "cli/gif_input.h"
#include "cli/gui_application.h"
#include "gif/gif_animation_render.h"
#include "gif/gif_image.h"
#include "platform/stream.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

int runRender(const CliArguments& arguments)
{
    const TColor background = arguments.color("--background").value_or(clNone);
    const std::vector<std::string>& files = arguments.operands();
    if (files.size() != 2)
        throw CliUsageError("expected FILE and DIR");
    const auto app = ensureGuiApplication();

    const std::unique_ptr<TGIFImage> image = wholeImage(readGifFile(files[0]));
    const TGIFAnimationRender render = RenderAnimation(*image, background);

    const std::filesystem::path dir = files[1];
    std::filesystem::create_directories(dir);
    for (std::size_t n = 0; n < render.frames.size(); ++n) {
        const TGIFRenderedFrame& frame = render.frames[n];
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!frame.screen.toQImage().save(&buffer, "PNG"))
            throw EWriteError("Cannot encode frame " + std::to_string(n) + " as PNG");
        char name[32];
        std::snprintf(name, sizeof name, "%03zu.png", n);
        writeFileAtomically(dir / name, png.constData(), std::size_t(png.size()));
        std::printf("%03zu: image %d, delay %d (%d ms)\n", n, frame.index, frame.delayUnits, frame.delayMilliseconds);
    }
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
    "writes the screen after each frame shown as DIR/NNN.png, NNN counted from 0. Prints one line\n"
    "per frame with the wait that follows it (hundredths of a second and milliseconds at speed\n"
    "100) and the loop count.",
    {{"--background", "RRGGBB"}},
    runRender,
}};

} // namespace
