// zoetra-cli frames FILE DIR: every image of a GIF file that has pixels, on its own, as a PNG.

#include "cli/command.h"
#include "cli/gif_input.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_sub_image.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

#include <QBuffer>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The frame as 8-bit RGBA: each pixel the colour of its index in the frame's active colour
// table (opaque black for an index the table does not hold), alpha 0 for the transparent index.
QImage frameImage(TGIFSubImage& frame)
{
    QImage out(frame.Width(), frame.Height(), QImage::Format_RGBA8888);
    TGIFColorMap& map = frame.ActiveColorMap();
    const std::uint8_t* table = map.Data();
    const int count = map.Count();
    const int transparentIndex = frame.TransparentIndex();
    const TGIFPixels view = frame.ReadPixels();
    const std::uint8_t* pixels = view.data();
    for (int y = 0; y < frame.Height(); ++y) {
        std::uint8_t* row = out.scanLine(y);
        for (int x = 0; x < frame.Width(); ++x) {
            const int index = pixels[std::size_t(y) * std::size_t(frame.Width()) + std::size_t(x)];
            std::uint8_t* p = row + x * 4;
            if (index < count) {
                p[0] = table[index * 3];
                p[1] = table[index * 3 + 1];
                p[2] = table[index * 3 + 2];
            } else {
                p[0] = p[1] = p[2] = 0;
            }
            p[3] = index == transparentIndex ? 0 : 255;
        }
    }
    return out;
}

int runFrames(const CliArguments& arguments)
{
    const std::vector<std::string>& args = arguments.operands();
    if (args.size() != 2)
        throw CliUsageError("expected FILE and DIR");
    const std::filesystem::path file = args[0];
    const std::filesystem::path dir = args[1];

    // The images read before an error are still written.
    const TGIFLoadResult read = readGifFile(file.string());
    TGIFImage& image = *read.Image;
    const std::string& error = read.Error;

    std::filesystem::create_directories(dir);
    for (int i = 0; i < image.Images().Count(); ++i) {
        TGIFSubImage& frame = image.Images().Items(i);
        if (frame.Empty())
            continue;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        char name[32];
        std::snprintf(name, sizeof name, "%03d.png", i);
        if (!frameImage(frame).save(&buffer, "PNG"))
            throw EWriteError("Cannot write file " + quotedFileName(dir / name) + ". The image cannot be encoded as PNG.");
        writeFileAtomically(dir / name, png.constData(), std::size_t(png.size()));
    }
    if (!error.empty()) {
        printReadError(file.string(), error);
        return 1;
    }
    return 0;
}

const CommandRegistration registration{CliCommand{
    "frames",
    "frames FILE DIR",
    "Writes every image of the GIF file FILE that has pixels, on its own (not composed with the\n"
    "images before it), as DIR/NNN.png: NNN is the image's index in the file counted from 0,\n"
    "8-bit RGBA, alpha 0 where a transparent image has its transparent index.",
    {},
    runFrames,
}};

} // namespace
