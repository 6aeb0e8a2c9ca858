/*
 * Keeps a settings file as its list of lines and answers reads from that cached copy; refresh
 * reloads it. Section and key names match case-insensitively in ASCII with surrounding spaces
 * ignored, and the first match wins. Each write reloads the file, changes or adds one line, writes
 * every line back and only then updates the cache, so comments, blank lines and order survive.
 */
#include "platform/ini_file.h"

#include "platform/ascii_case.h"
#include "platform/integer_text.h"

#include "platform/exceptions.h"
#include "platform/text_file.h"

#include <optional>

namespace {

std::string trimmed(const std::string& s)
{
    const char* ws = " \t\r\f\v";
    const auto first = s.find_first_not_of(ws);
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(ws);
    return s.substr(first, last - first + 1);
}

// The section name of a header line ("[Name]" with spaces allowed round and inside the
// brackets), or nothing when the line is not a header.
std::optional<std::string> headerName(const std::string& line)
{
    const std::string t = trimmed(line);
    if (t.size() < 2 || t.front() != '[')
        return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string::npos)
        return std::nullopt;
    // Text after ']' is ignored, so "[ A ] x" names "A"; "[]" gives an empty name.
    return trimmed(t.substr(1, close - 1));
}

bool isComment(const std::string& t) { return !t.empty() && (t.front() == ';' || t.front() == '#'); }

// Key and value of a "key=value" line; nothing for other lines.
std::optional<std::pair<std::string, std::string>> keyValue(const std::string& line)
{
    const std::string t = trimmed(line);
    if (t.empty() || isComment(t) || t.front() == '[')
        return std::nullopt;
    const auto eq = t.find('=');
    // The first '=' splits, so "a=b=c" has key "a" and value "b=c"; a line starting with '=' is
    // skipped.
    if (eq == std::string::npos || eq == 0)
        return std::nullopt;
    std::string key = trimmed(t.substr(0, eq));
    if (key.empty())
        return std::nullopt;
    return std::make_pair(std::move(key), trimmed(t.substr(eq + 1)));
}

// Index of the header line of the first section with this name. A name given is compared, as a
// name read, without the spaces round it (a write stores it so).
std::optional<std::size_t> findSection(const std::vector<std::string>& lines, const std::string& section)
{
    const std::string wanted = trimmed(section);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = headerName(lines[i]);
        if (name && equalsIgnoringAsciiCase(*name, wanted))
            return i;
    }
    return std::nullopt;
}

// One past the last line of the section whose header is at index header.
std::size_t sectionEnd(const std::vector<std::string>& lines, std::size_t header)
{
    std::size_t i = header + 1;
    // A section runs to the next header or the end of the file; a repeated header begins a new
    // section that lookups never reach.
    while (i < lines.size() && !headerName(lines[i]))
        ++i;
    return i;
}

std::optional<std::size_t> findKey(const std::vector<std::string>& lines, std::size_t header, const std::string& key)
{
    const std::size_t end = sectionEnd(lines, header);
    const std::string wanted = trimmed(key);
    for (std::size_t i = header + 1; i < end; ++i) {
        const auto kv = keyValue(lines[i]);
        if (kv && equalsIgnoringAsciiCase(kv->first, wanted))
            return i;
    }
    return std::nullopt;
}

std::vector<std::string> loadLines(const std::filesystem::path& path)
{
    return readTextFileLines(path, IniFile::kMaxFileSize, "settings file");
}

bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

} // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) { refresh(); }

void IniFile::refresh() { lines_ = loadLines(path_); }

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const
{
    const auto header = findSection(lines_, section);
    if (!header)
        return defaultValue;
    const auto line = findKey(lines_, *header, key);
    if (!line)
        return defaultValue;
    // findKey matched this line through keyValue, so the optional holds a value.
    return keyValue(lines_[*line])->second;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const
{
    // A missing entry arrives as an empty text; any text parseIntegerText rejects gives
    // defaultValue.
    return parseIntegerText(ReadString(section, key, std::string())).value_or(defaultValue);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const
{
    // Any non-zero integer is true.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::SectionExists(const std::string& section) const { return findSection(lines_, section).has_value(); }

bool IniFile::ValueExists(const std::string& section, const std::string& key) const
{
    const auto header = findSection(lines_, section);
    return header && findKey(lines_, *header, key);
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    const std::string where = " in settings file \"" + path_.string() + "\"";
    // Refuses names that would not read back: ']' would end the header early, '=' would split the
    // key, and a leading '[', ';' or '#' would make the line a header or a comment.
    if (trimmed(section).empty() || hasLineBreak(section) || section.find(']') != std::string::npos)
        throw Exception("Invalid section name \"" + section + "\"" + where);
    if (trimmed(key).empty() || hasLineBreak(key) || key.find('=') != std::string::npos || trimmed(key).front() == '[' ||
        isComment(trimmed(key)))
        throw Exception("Invalid key name \"" + key + "\"" + where);
    if (hasLineBreak(value))
        throw Exception("The value of \"" + key + "\" contains a line break and cannot be written" + where);

    // Starts from the file's current content, not from lines_.
    std::vector<std::string> lines = loadLines(path_);
    // The key is stored trimmed and the value as given; leading and trailing spaces of the value
    // are lost when it is read.
    const std::string entry = trimmed(key) + "=" + value;
    if (const auto header = findSection(lines, section)) {
        if (const auto line = findKey(lines, *header, key)) {
            lines[*line] = entry;
        } else {
            // After the last non-blank line of the section, so blank lines before the next
            // header stay where they are.
            std::size_t at = sectionEnd(lines, *header);
            while (at > *header + 1 && trimmed(lines[at - 1]).empty())
                --at;
            lines.insert(lines.begin() + std::ptrdiff_t(at), entry);
        }
    } else {
        // A new section goes at the end, after a blank line unless the last line is already blank.
        if (!lines.empty() && !trimmed(lines.back()).empty())
            lines.emplace_back();
        lines.push_back(std::string(1, '[').append(trimmed(section)).append(1, ']'));
        lines.push_back(entry);
    }

    writeTextFileLines(path_, lines, "settings file");
    // Updated only after writeTextFileLines returns, so a failed write leaves the cache unchanged.
    lines_ = std::move(lines);
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    // Written as 1 and 0, which ReadBool reads back.
    WriteString(section, key, value ? "1" : "0");
}
