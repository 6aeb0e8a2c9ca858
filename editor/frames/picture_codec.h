#pragma once
// Compression of frame pixels for the frame store. Two fast general-purpose codecs from Debian's
// archive are offered side by side so that the benchmark can measure both on the same frames:
// LZ4 (fastest, weaker on dithered or noisy pictures) and Zstandard at its fastest level (about
// twice the ratio on dithered frames for a third of LZ4's speed). The store uses one of them per
// picture and remembers which, so a setting can switch without making old pictures unreadable.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

enum class FrameCodec : std::uint8_t {
    Lz4 = 1,
    Zstd = 2,
};

// "lz4" or "zstd".
std::string_view frameCodecName(FrameCodec codec);

// The compressed form of size bytes at data.
std::vector<std::uint8_t> compressFrameBytes(FrameCodec codec, const std::uint8_t* data, std::size_t size);

// Decompresses size bytes at data into exactly outSize bytes at out. Throws Exception when the
// data is damaged or does not give exactly outSize bytes.
void decompressFrameBytes(FrameCodec codec, const std::uint8_t* data, std::size_t size, std::uint8_t* out,
                          std::size_t outSize);
