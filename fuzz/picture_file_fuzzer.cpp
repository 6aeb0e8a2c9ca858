// Fuzz target of the picture files a person adds as frames: the bytes are written to a file of
// the extension this target is built for (ZOETRA_FUZZ_EXTENSION: ".bmp", ".ico", ".jpg",
// ".png" or ".webp") and read by loadFrameImages, the function the editor's Files page and
// zoetra-cli assemble use. Only our Exception classes may come out; a picture read must lie
// within the bitmap limits and come back unchanged from a BMP file of our own.

#include "editor/assembly/frame_source.h"
#include "platform/bmp_file.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path inputPath;

// Writes the bytes as they are (no temporary file, no sync: thousands of runs a second).
bool writeInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(inputPath.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

void checkPicture(const Bitmap& picture)
{
    if (picture.width() <= 0 || picture.height() <= 0 || picture.width() > Bitmap::kMaxDimension ||
        picture.height() > Bitmap::kMaxDimension ||
        std::int64_t(picture.width()) * picture.height() > Bitmap::kMaxPixels)
        std::abort();
    MemoryStream stream;
    writeBmp(picture, stream);
    stream.setPosition(0);
    const Bitmap again = readBmp(stream);
    if (!again.samePixels(picture))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt's image readers (PNG, WebP, PNG icons) need an application object.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static const auto app = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
    const std::filesystem::path folder = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    inputPath = folder / ("zoetra-fuzz-" + std::to_string(::getpid()) + ZOETRA_FUZZ_EXTENSION);
    std::atexit([] { std::remove(inputPath.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!writeInput(data, size))
        std::abort();
    try {
        const auto frames = loadFrameImages(inputPath);
        if (!frames || frames->size() != 1)
            std::abort();
        checkPicture(frames->front().picture);
    } catch (const Exception&) {
        // A damaged file: refused with a message, which is what must happen.
    }
    return 0;
}
