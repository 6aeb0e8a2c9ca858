/*
 * Wraps the one-shot LZ4 and Zstandard calls: compression sizes a buffer to the codec's worst-case
 * bound, compresses into it and trims it to the bytes written, and decompression demands output of
 * exactly the expected size. Every failure becomes an exception, and damaged data is reported
 * through one helper that names the codec.
 */
#include "editor/frames/picture_codec.h"

#include "platform/exceptions.h"

#include <lz4.h>
#include <zstd.h>

#include <limits>

namespace {

// Zstandard's fastest regular level: frames are compressed while a recording opens.
constexpr int kZstdLevel = 1;

[[noreturn]] void damaged(std::string_view codec)
{
    throw Exception("A stored frame could not be decompressed (" + std::string(codec) + " data damaged)");
}

} // namespace

// Every value other than Lz4 is named zstd, as compressFrameBytes treats every non-Lz4 codec as
// Zstandard.
std::string_view frameCodecName(FrameCodec codec) { return codec == FrameCodec::Lz4 ? "lz4" : "zstd"; }

std::vector<std::uint8_t> compressFrameBytes(FrameCodec codec, const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> out;
    if (codec == FrameCodec::Lz4) {
        // LZ4 takes int sizes, so larger input is refused before the casts.
        if (size > std::size_t(LZ4_MAX_INPUT_SIZE))
            throw EOutOfMemory("A frame is too large to be stored");
        out.resize(std::size_t(LZ4_compressBound(int(size))));
        const int written = LZ4_compress_default(reinterpret_cast<const char*>(data), reinterpret_cast<char*>(out.data()),
                                                 int(size), int(out.size()));
        if (written <= 0)
            throw Exception("A frame could not be compressed");
        out.resize(std::size_t(written));
    } else {
        out.resize(ZSTD_compressBound(size));
        const std::size_t written = ZSTD_compress(out.data(), out.size(), data, size, kZstdLevel);
        if (ZSTD_isError(written))
            throw Exception("A frame could not be compressed");
        out.resize(written);
    }
    // Drops the unused part of the worst-case buffer, since the store keeps the vector as long as
    // the picture.
    out.shrink_to_fit();
    return out;
}

void decompressFrameBytes(FrameCodec codec, const std::uint8_t* data, std::size_t size, std::uint8_t* out,
                          std::size_t outSize)
{
    if (codec == FrameCodec::Lz4) {
        // Sizes beyond int cannot be passed to LZ4, so they are reported as damage.
        if (size > std::size_t(std::numeric_limits<int>::max()) || outSize > std::size_t(std::numeric_limits<int>::max()))
            damaged("lz4");
        const int read = LZ4_decompress_safe(reinterpret_cast<const char*>(data), reinterpret_cast<char*>(out), int(size),
                                             int(outSize));
        // A short result is damage too, since the caller's buffer must be filled completely.
        if (read < 0 || std::size_t(read) != outSize)
            damaged("lz4");
        return;
    }
    const std::size_t read = ZSTD_decompress(out, outSize, data, size);
    if (ZSTD_isError(read) || read != outSize)
        damaged("zstd");
}
