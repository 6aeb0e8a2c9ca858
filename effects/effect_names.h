#pragma once
// Names of effects and of their choices (filters, shapes) are looked up with the letter case
// ignored, so a command line can write them as it likes.

#include <cctype>
#include <string_view>

namespace effects {

inline bool sameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace effects
