/*
 * Turns command-line text into integers, finite reals, WxH sizes and RRGGBB colours, each parser
 * returning an empty optional unless the whole text is one valid value. parseAll does the
 * whole-text conversion behind the integer and real parsers. parseSize checks both sides with
 * allDigits before handing them to parseInteger. parseColor checks its hex digits itself before
 * converting.
 */
#include "cli/option_values.h"

#include <charconv>
#include <cmath>

namespace {

template <class Number>
std::optional<Number> parseAll(std::string_view text)
{
    Number value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The ptr check refuses trailing text: for "12ab" the conversion stops at 'a'. ec is set when
    // there are no digits at all or when the value is out of the type's range.
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

bool allDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

std::optional<std::int64_t> parseInteger(std::string_view text) { return parseAll<std::int64_t>(text); }

std::optional<double> parseReal(std::string_view text)
{
    const auto value = parseAll<double>(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::optional<CliSize> parseSize(std::string_view text, int maxSide, std::int64_t maxPixels)
{
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    const std::string_view widthText = text.substr(0, x), heightText = text.substr(x + 1);
    // allDigits refuses '-', so "-3x4" fails here rather than as a negative width; an empty side,
    // as in "x240", fails here too.
    if (!allDigits(widthText) || !allDigits(heightText))
        return std::nullopt;
    const auto width = parseInteger(widthText), height = parseInteger(heightText);
    // Each side is at most maxSide by now, so the 64-bit product cannot overflow; "320x240" gives
    // 76800, which must not exceed maxPixels.
    if (!width || !height || *width < 1 || *height < 1 || *width > maxSide || *height > maxSide ||
        *width * *height > maxPixels)
        return std::nullopt;
    return CliSize{int(*width), int(*height)};
}

std::optional<TColor> parseColor(std::string_view text)
{
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
        return std::nullopt;
    std::uint32_t value = 0;
    // Six checked hex digits fit in 24 bits, so this conversion cannot fail; "FF8000" gives
    // 0xFF8000, split below into 255, 128 and 0.
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return rgbColor(std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value));
}
