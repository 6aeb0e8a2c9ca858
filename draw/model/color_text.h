#pragma once
// Colours written as text, the way the array button's colour lists hold them: a colour
// constant name ("clRed", "clBtnFace"; letter case ignored) or an integer in the settings
// files' integer form (decimal, "$" or "0x" hexadecimal, e.g. "$00FF00" for lime).
//
// System colour names and their numbers ($80000000 + index) stand for the classic fixed
// values of those colours (button face silver, highlight navy, ...), since a Qt style's
// palette would make the buttons look different from machine to machine. "clNone",
// "clDefault" and numbers that are neither 0x00BBGGRR values nor known system colours are not
// colours: nothing is returned, and callers use their own default.

#include "platform/color.h"

#include <optional>
#include <string>

std::optional<TColor> colorFromText(const std::string& text);

// The classic values of the system colours the controls paint with.
constexpr TColor clBtnFace = clSilver;
constexpr TColor clBtnHighlight = clWhite;
constexpr TColor clBtnShadow = clGray;
