#pragma once
// Numbers in command-line arguments: the whole text must be the number, nothing before or after
// it, and it must fit the type; otherwise there is none.

#include <charconv>
#include <optional>
#include <string>

template <class Number>
std::optional<Number> parseWhole(const std::string& text)
{
    Number value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}
