/*
 * Streams a file through a 1 MB buffer into a FileStream target that takes effect only at commit.
 */
#include "platform/file_copy.h"

#include "platform/stream.h"

#include <algorithm>
#include <cstdint>
#include <vector>

void copyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to)
{
    FileStream in(from, FileStream::Mode::Read);
    FileStream out(to, FileStream::Mode::Write);
    std::vector<std::uint8_t> block(std::size_t(1) << 20);
    // An empty source skips the loop and still commits an empty target.
    for (std::int64_t left = in.size(); left > 0;) {
        const std::int64_t n = std::min<std::int64_t>(left, std::int64_t(block.size()));
        in.readBuffer(block.data(), n);
        out.writeBuffer(block.data(), n);
        left -= n;
    }
    out.commit();
}
