/*
 * Maps the command-line names of reduction and dither methods to enumeration values and back by
 * position in two name tables, so each table must follow its enumeration's order. PaletteChoices
 * filters the reduction names through its refused list and may add the animation choice. expected
 * and ditherMethodChoices build the "one of ..." texts for messages from the same tables.
 */
#include "cli/reduction_method_names.h"

#include <algorithm>
#include <array>

namespace {

// In the order of the enumerations' values.
constexpr std::array<std::string_view, 10> kReductionNames = {
    "none",      "windows20", "windows256", "windowsgray",     "monochrome",
    "grayscale", "webpalette", "quantize",  "quantizewindows", "palette",
};

constexpr std::array<std::string_view, 7> kDitherNames = {
    "nearest", "floydsteinberg", "stucki", "sierra", "jajuni", "stevearche", "burkes",
};

// Linear search with exact comparison: "WebPalette" matches nothing, and the first equal entry
// wins.
template <std::size_t N>
std::optional<int> indexOfName(const std::array<std::string_view, N>& names, const std::string& name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name)
            return int(i);
    return std::nullopt;
}

template <std::size_t N>
std::string_view nameAt(const std::array<std::string_view, N>& names, int index)
{
    // An index outside the table gives "?" instead of reading past the array, for instance for a
    // value cast from an out-of-range integer.
    return index >= 0 && std::size_t(index) < N ? names[std::size_t(index)] : std::string_view("?");
}

} // namespace

std::optional<TReductionMethod> reductionMethodByName(const std::string& name)
{
    const auto i = indexOfName(kReductionNames, name);
    return i ? std::optional<TReductionMethod>(TReductionMethod(*i)) : std::nullopt;
}

std::optional<TDitherMethod> ditherMethodByName(const std::string& name)
{
    const auto i = indexOfName(kDitherNames, name);
    return i ? std::optional<TDitherMethod>(TDitherMethod(*i)) : std::nullopt;
}

std::string_view reductionMethodName(TReductionMethod method) { return nameAt(kReductionNames, int(method)); }

std::string_view ditherMethodName(TDitherMethod method) { return nameAt(kDitherNames, int(method)); }

std::optional<PaletteChoice> PaletteChoices::byName(const std::string& name) const
{
    // The animation name is tried first, and only when offered; its method is rdNone, which the
    // caller does not use.
    if (animationOffered && name == kAnimationPaletteName)
        return PaletteChoice{rdNone, true};
    const auto method = reductionMethodByName(name);
    // A known name whose method is refused is treated exactly like an unknown name.
    if (!method || std::find(refused.begin(), refused.end(), *method) != refused.end())
        return std::nullopt;
    return PaletteChoice{*method, false};
}

std::string PaletteChoices::expected() const
{
    std::string text;
    // The loop index is cast to TReductionMethod, which again relies on the table following the
    // enumeration's order.
    for (std::size_t i = 0; i < kReductionNames.size(); ++i)
        if (std::find(refused.begin(), refused.end(), TReductionMethod(i)) == refused.end())
            text += (text.empty() ? "one of " : ", ") + std::string(kReductionNames[i]);
    if (animationOffered)
        text += ", " + std::string(kAnimationPaletteName);
    return text;
}

std::string ditherMethodChoices()
{
    std::string text;
    for (const std::string_view name : kDitherNames)
        text += (text.empty() ? "one of " : ", ") + std::string(name);
    return text;
}
