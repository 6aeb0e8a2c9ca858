#pragma once
// The names zoetra-cli gives the reduction and dither methods: their enumeration names without
// prefix, in lower case ("webpalette", "floydsteinberg", ...).

#include "color/reduction_types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The palette choice of assemble and video2gif that is no reduction method of a single frame:
// one palette made from the pixels of all frames.
inline constexpr std::string_view kAnimationPaletteName = "animation";

std::optional<TReductionMethod> reductionMethodByName(const std::string& name);
std::optional<TDitherMethod> ditherMethodByName(const std::string& name);
std::string_view reductionMethodName(TReductionMethod method);
std::string_view ditherMethodName(TDitherMethod method);

// The --palette choice of a subcommand: a reduction method, or one palette for all frames.
struct PaletteChoice {
    TReductionMethod method = rdNone;
    bool animation = false; // "animation": one palette made from all frames (method unused)
};

// What a subcommand offers for --palette: every reduction method except those refused, and
// "animation" when animationOffered.
struct PaletteChoices {
    std::vector<TReductionMethod> refused;
    bool animationOffered = false;

    std::optional<PaletteChoice> byName(const std::string& name) const;
    // "one of none, windows20, ..." for messages.
    std::string expected() const;
};

// "one of nearest, floydsteinberg, ..." for messages.
std::string ditherMethodChoices();
