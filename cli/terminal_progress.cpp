/*
 * Writes a single self-overwriting progress line to standard error when it is a terminal, using a
 * carriage return and the erase-line sequence. finish, which the destructor calls again, erases
 * the line only if something was shown, so repeated calls print nothing more.
 */
#include "cli/terminal_progress.h"

#include <cstdio>
#include <unistd.h>

TerminalProgress::TerminalProgress(std::string command)
    : command_(std::move(command)), terminal_(isatty(fileno(stderr)) != 0)
{
}

TerminalProgress::~TerminalProgress() { finish(); }

void TerminalProgress::finish()
{
    if (shown_)
        std::fprintf(stderr, "\r\033[K");
    shown_ = false;
}

void TerminalProgress::show(const std::string& what, std::int64_t done, std::int64_t total)
{
    if (!terminal_)
        return;
    shown_ = true;
    // With the total unknown (0 or less), only the count is printed.
    if (total > 0)
        std::fprintf(stderr, "\r\033[K%s: %s %lld of about %lld", command_.c_str(), what.c_str(),
                     static_cast<long long>(done), static_cast<long long>(total));
    else
        std::fprintf(stderr, "\r\033[K%s: %s %lld", command_.c_str(), what.c_str(), static_cast<long long>(done));
    std::fflush(stderr);
}
