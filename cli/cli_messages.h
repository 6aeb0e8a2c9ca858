#pragma once
// The texts zoetra-cli itself says about the files it is given (the libraries' own texts are in
// their messages headers). %s stands for the quoted file name.

#include <string>

namespace climsg {

// A GIF without a single image that has pixels: nothing to show, convert or optimize.
inline constexpr const char* HoldsNoImage = "%s holds no image";
// A logical screen without pixels, on which no frame can be shown.
inline constexpr const char* EmptyScreen = "%s has a logical screen of %d x %d pixels: no frame can be shown";
// What --crop left of an animation whose frames are all transparent.
inline constexpr const char* NothingVisibleLeft = "%s shows nothing: every frame is transparent and --crop removes them all";
// video2gif --palette none: a GIF frame needs a palette.
inline constexpr const char* PaletteNoneRefused =
    "--palette none keeps every colour, and a GIF holds at most 256: choose %s";

} // namespace climsg

// The text of format (printf-style) with its values filled in.
std::string cliText(const char* format, ...) __attribute__((format(printf, 1, 2)));
