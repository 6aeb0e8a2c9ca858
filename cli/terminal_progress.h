#pragma once
// Progress of a long subcommand on standard error, when standard error is a terminal: one line
// rewritten in place ("video2gif: frame 120 of about 250"), cleared when the object goes. Nothing
// is printed into a pipe or a file, so scripts see only the result and the errors.

#include <cstdint>
#include <string>

class TerminalProgress {
public:
    explicit TerminalProgress(std::string command);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // what: "frame", "sampling frame", ...; total 0 when unknown.
    void show(const std::string& what, std::int64_t done, std::int64_t total);
    // Clears the line now (before a message of the result is printed).
    void finish();

private:
    std::string command_;
    bool terminal_;
    bool shown_ = false;
};
