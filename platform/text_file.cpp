/*
 * Reads a small text file whole, with its size limit checked before and during reading, and splits
 * it into lines. Writing joins the lines with newlines and saves them through writeFileAtomically,
 * turning any failure into one error naming the file.
 */
#include "platform/text_file.h"

#include "platform/exceptions.h"
#include "platform/stream.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace {

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A UTF-8 byte order mark is not part of the first line.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
        start = 3;
    // A final newline adds no empty line: "a\nb\n" gives "a" and "b", while "a\n\nb" keeps the
    // empty middle line.
    while (start < text.size()) {
        auto nl = text.find('\n', start);
        if (nl == std::string::npos)
            nl = text.size();
        std::string line = text.substr(start, nl - start);
        // One carriage return before the newline is dropped, so CRLF files read like LF files.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = nl + 1;
    }
    return lines;
}

} // namespace

std::vector<std::string> readTextFileLines(const std::filesystem::path& path, std::uintmax_t maxSize,
                                           const std::string& what)
{
    const std::string named = what + " \"" + path.string() + "\"";
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A missing file, or one whose status cannot be read, gives no lines rather than an error.
    if (!std::filesystem::exists(status))
        return {};
    if (std::filesystem::is_directory(status))
        throw EFOpenError("Cannot open " + named + ": it is a folder");
    const auto size = std::filesystem::file_size(path, ec);
    // The size on disk is only a first check; a file that grows during reading is caught in the
    // loop below.
    if (!ec && size > maxSize)
        throw EFOpenError("Cannot read " + named + ": the file is too large");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EFOpenError("Cannot open " + named + ": " + std::strerror(errno));
    std::string text;
    char buffer[8192];
    // The gcount test keeps the last partial block, which makes read() fail while still delivering
    // bytes.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, std::size_t(in.gcount()));
        if (text.size() > maxSize)
            throw EFOpenError("Cannot read " + named + ": the file is too large");
    }
    // Only bad() marks a real read error; reaching the end sets just eof and fail.
    if (in.bad())
        throw EReadError("Cannot read " + named);
    return splitLines(text);
}

void writeTextFileLines(const std::filesystem::path& path, const std::vector<std::string>& lines,
                        const std::string& what)
{
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += '\n';
    }
    try {
        writeFileAtomically(path, text.data(), text.size());
    } catch (const std::exception& e) {
        throw EFCreateError("Cannot write " + what + " \"" + path.string() + "\": " + e.what());
    }
}
