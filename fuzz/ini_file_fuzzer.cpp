// Fuzz target of the settings files: both INI readers the editor uses (IniFile for the main
// window's settings, TIniFile32 for the windows' placements) read arbitrary file contents, and a
// value written must read back while another stays as it was.
//
// Input: SECTION NUL KEY NUL OTHER-SECTION NUL OTHER-KEY NUL VALUE NUL FILE-CONTENTS. VALUE is
// written as KEY in SECTION and must read back (when it has no blanks at its ends, which both
// readers remove, and is not empty); the value of OTHER-KEY in OTHER-SECTION must not change
// unless the names
// are the same by the reader's own rules: IniFile compares names without the spaces round them
// and without letter case, TIniFile32 sections without letter case and keys exactly.
// Only our Exception classes may come out (names a file cannot hold are refused with one).

#include "editor/controls/ini_file32.h"
#include "platform/exceptions.h"
#include "platform/ini_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path settingsPath;

bool writeFile(const std::string& contents)
{
    std::FILE* file = std::fopen(settingsPath.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    return std::fclose(file) == 0 && ok;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

std::string trimmed(const std::string& s)
{
    const char* blanks = " \t\r\f\v";
    const auto first = s.find_first_not_of(blanks);
    return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

struct IniFileNames {
    static bool sameSection(const std::string& a, const std::string& b) { return sameIgnoringCase(trimmed(a), trimmed(b)); }
    static bool sameKey(const std::string& a, const std::string& b) { return sameIgnoringCase(trimmed(a), trimmed(b)); }
};

struct IniFile32Names {
    static bool sameSection(const std::string& a, const std::string& b) { return sameIgnoringCase(a, b); }
    static bool sameKey(const std::string& a, const std::string& b) { return a == b; }
};

struct Names {
    std::string section, key, otherSection, otherKey, value, contents;
};

Names split(const std::uint8_t* data, std::size_t size)
{
    Names names;
    std::string* fields[] = {&names.section, &names.key, &names.otherSection, &names.otherKey, &names.value};
    std::size_t at = 0;
    for (std::string* field : fields) {
        while (at < size && data[at] != 0)
            field->push_back(char(data[at++]));
        if (at < size)
            ++at;
    }
    names.contents.assign(reinterpret_cast<const char*>(data) + at, size - at);
    return names;
}

// Writes the value through a reader of type Ini and checks both values read back afterwards.
template <typename Ini, typename SameNames>
void writeAndReadBack(const Names& n)
{
    if (!writeFile(n.contents))
        std::abort();
    const Ini before(settingsPath);
    const std::string other = before.ReadString(n.otherSection, n.otherKey, "(none)");
    before.ReadInteger(n.otherSection, n.otherKey, 7);
    before.ReadBool(n.section, n.key, true);
    Ini ini(settingsPath);
    try {
        ini.WriteString(n.section, n.key, n.value);
    } catch (const Exception&) {
        return; // names or a value this file cannot hold
    }
    const Ini after(settingsPath);
    const bool comesBackAsIs = !n.value.empty() && (unsigned char)n.value.front() > 0x20 && (unsigned char)n.value.back() > 0x20;
    if (!n.key.empty() && comesBackAsIs && after.ReadString(n.section, n.key, "(none)") != n.value)
        std::abort();
    if (!(SameNames::sameSection(n.section, n.otherSection) && SameNames::sameKey(n.key, n.otherKey)) &&
        after.ReadString(n.otherSection, n.otherKey, "(none)") != other)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::filesystem::path folder = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    settingsPath = folder / ("zoetra-fuzz-" + std::to_string(::getpid()) + ".ini");
    std::atexit([] { std::remove(settingsPath.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Names names = split(data, size);
    writeAndReadBack<IniFile, IniFileNames>(names);
    writeAndReadBack<TIniFile32, IniFile32Names>(names);
    return 0;
}
