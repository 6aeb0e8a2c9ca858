#pragma once
// A picture size on the command line: "WxH" (or "WXH"), each side from 1 to the largest bitmap
// side and the two within the bitmap's pixel limit.

#include "cli/parse_number.h"
#include "platform/bitmap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

inline std::optional<std::pair<int, int>> parsePictureSize(const std::string& text)
{
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos)
        return std::nullopt;
    const auto width = parseWhole<int>(text.substr(0, x));
    const auto height = parseWhole<int>(text.substr(x + 1));
    if (!width || !height || *width < 1 || *height < 1 || *width > Bitmap::kMaxDimension ||
        *height > Bitmap::kMaxDimension || std::int64_t(*width) * *height > Bitmap::kMaxPixels)
        return std::nullopt;
    return std::pair{*width, *height};
}
