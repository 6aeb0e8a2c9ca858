/*
 * Drives RenderAnimation with a callback that encodes each rendered screen as PNG in memory and
 * writes it as the next numbered file in dir. It then passes the frame to the optional written
 * callback. Only one screen is held at a time, and a screen that cannot be encoded throws an error
 * naming its file.
 */
#include "cli/rendered_frames.h"

#include "platform/exceptions.h"
#include "platform/stream.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdio>

TGIFAnimationRender writeRenderedFrames(TGIFImage& image, TColor background, const std::filesystem::path& dir,
                                        const TRenderedFrameWritten& written)
{
    std::filesystem::create_directories(dir);
    int number = 0;
    return RenderAnimation(image, background, [&](TGIFRenderedFrame& frame) {
        char name[32];
        // Pads to three digits, so frame 7 is written as 007.png; 32 bytes hold any int with the
        // suffix.
        std::snprintf(name, sizeof name, "%03d.png", number);
        const std::filesystem::path file = dir / name;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!frame.screen.toQImage().save(&buffer, "PNG"))
            throw EWriteError("Cannot write file " + quotedFileName(file) + ". The frame cannot be encoded as PNG.");
        writeFileAtomically(file, png.constData(), std::size_t(png.size()));
        if (written)
            written(frame, number);
        ++number;
        return true;
    });
}
