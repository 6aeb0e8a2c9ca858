#pragma once
// Small text files the program keeps for its user (settings, presets), read and written whole as
// lines.
//
// Reading refuses a folder and a file above the given size (such a file is not one of ours) and
// drops a UTF-8 byte order mark; lines end with "\n" or "\r\n". Writing goes through a temporary
// file renamed over the target, so the old file stays whole when a write fails. Errors name the
// file with what it is ("settings file", "presets file").

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The lines of the file at path; no lines when it does not exist. Throws EFOpenError (a folder,
// too large, cannot be opened) or EReadError, each naming the file.
std::vector<std::string> readTextFileLines(const std::filesystem::path& path, std::uintmax_t maxSize,
                                           const std::string& what);

// Replaces the file at path by lines, each ended by "\n". Throws EFCreateError naming the file.
void writeTextFileLines(const std::filesystem::path& path, const std::vector<std::string>& lines,
                        const std::string& what);
