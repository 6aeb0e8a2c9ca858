#pragma once
// The letter case of ASCII text: names, file extensions, INI keys and signatures compared or
// lowered with A..Z folded onto a..z and every other byte left as it is.
//
// Why not std::tolower: it follows the C locale, which a Qt application takes from the
// environment, so a byte above 127 could fold one way on one machine and another way on the
// next. Everything folded here is ASCII by definition (extensions, keys, colour, effect and font
// names, the GIF signature), and an unchanged byte is the answer for everything else.

#include <string>
#include <string_view>

constexpr char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// text with A..Z lowered.
inline std::string asciiLowered(std::string text)
{
    for (char& c : text)
        c = asciiLower(c);
    return text;
}

// Whether a and b are the same text once A..Z are lowered.
constexpr bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}
