#pragma once
// The values written on zoetra-cli's command line: whole numbers, real numbers, sizes and colours.
// Every subcommand reads them through these parsers, so "5", "0.5", "320x240" and "FF8000" mean
// the same wherever they are given. Each parser takes the whole text or nothing: no spaces, no
// '+', nothing before or after the value.

#include "platform/color.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Decimal digits with an optional leading '-', within the 64-bit range.
std::optional<std::int64_t> parseInteger(std::string_view text);

// A decimal real number ("2", "-0.5", ".5", "1e-1"); "nan", "inf" and the like are refused.
std::optional<double> parseReal(std::string_view text);

struct CliSize {
    int width = 0;
    int height = 0;
};

// "WxH" (or "WXH"): two runs of decimal digits, each from 1 to maxSide, with at most maxPixels
// pixels in all.
std::optional<CliSize> parseSize(std::string_view text, int maxSide, std::int64_t maxPixels);

// Six hexadecimal digits RRGGBB, either letter case.
std::optional<TColor> parseColor(std::string_view text);
