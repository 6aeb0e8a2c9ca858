#include "cli/gif_input.h"

#include "platform/stream.h"

#include <cstdio>

TGIFLoadResult readGif(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    MemoryStream stream(bytes);
    TGIFLoadResult read = LoadGIF(stream);
    printReadWarnings(path, read.Warnings);
    return read;
}

void printReadWarnings(const std::string& path, const std::vector<std::string>& warnings)
{
    std::fflush(stdout);
    for (const std::string& w : warnings)
        std::fprintf(stderr, "warning: %s: %s\n", path.c_str(), w.c_str());
}

TGIFLoadResult readGifFile(const std::string& path)
{
    return readGif(path, readFileBytes(path));
}

std::unique_ptr<TGIFImage> wholeImage(TGIFLoadResult read)
{
    if (!read.Error.empty())
        throw GIFException(read.Error);
    return std::move(read.Image);
}
