/*
 * Gives the subcommands one way to read a GIF: readGifFile loads the file and prints the library's
 * warnings at once, then hands back the image together with any read error. Tools that still show
 * a partial read report that error themselves through printReadError. wholeImage and drawableImage
 * turn the error, or a file with no pixels, into a GIFException. Both printers flush standard
 * output before writing to standard error, so their lines come after anything already printed.
 */
#include "cli/gif_input.h"

#include "cli/cli_messages.h"
#include "editor/assembly/frame_source.h"
#include "gif/gif_image.h"
#include "gif/gif_sub_image.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

#include <cstdio>


void printReadWarnings(const std::string& path, const std::vector<std::string>& warnings)
{
    // Flushing first keeps these lines after the output already printed when both streams go to
    // one terminal.
    std::fflush(stdout);
    for (const std::string& w : warnings)
        std::fprintf(stderr, "warning: %s: %s\n", path.c_str(), w.c_str());
}

TGIFLoadResult readGifFile(const std::string& path)
{
    TGIFLoadResult read = LoadGIFFile(path);
    printReadWarnings(path, read.Warnings);
    return read;
}

std::string readErrorText(const std::string& path, const std::string& error) { return fileErrorText(path, error); }

void printReadError(const std::string& path, const std::string& error)
{
    std::fflush(stdout);
    std::fprintf(stderr, "error: %s\n", readErrorText(path, error).c_str());
}

std::unique_ptr<TGIFImage> wholeImage(const std::string& path, TGIFLoadResult read)
{
    // Any read error, even one after several good images, throws; the images read before it are
    // dropped.
    if (!read.Error.empty())
        throw GIFException(readErrorText(path, read.Error));
    return std::move(read.Image);
}

std::unique_ptr<TGIFImage> drawableImage(const std::string& path, TGIFLoadResult read)
{
    std::unique_ptr<TGIFImage> image = wholeImage(path, std::move(read));
    // The first image with pixels is enough; only a file whose images are all empty reaches the
    // throw.
    for (int i = 0; i < image->Images().Count(); ++i)
        if (!image->Images().Items(i).Empty())
            return image;
    throw GIFException(cliText(climsg::HoldsNoImage, quotedFileName(path).c_str()));
}
