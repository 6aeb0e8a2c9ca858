#pragma once
// printf-style filling of the explorer's message patterns ("Image %d", "%d mS"), so that the
// texts stay whole in explorer_messages.h instead of being cut around their numbers.

#include <cstdio>
#include <string>

template <class... Args>
std::string formatText(const char* pattern, Args... args)
{
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, pattern, args...);
    if (n < 0)
        return pattern;
    if (std::size_t(n) < sizeof buffer)
        return std::string(buffer, std::size_t(n));
    std::string text(std::size_t(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, args...);
    text.resize(std::size_t(n));
    return text;
}
