/*
 * Reads, writes and parses the QuickBack presets file. quickBackPresetLine builds a preset's line,
 * and readQuickBackPreset parses it back value by value, with decimal checking each number.
 * TQuickBackPresets keeps its lines sorted by listOrder after every load and change. Each change
 * re-reads the file, applies an edit to the fresh lines, re-sorts, writes, and only then takes the
 * new lines.
 */
#include "effects/model/quick_back_presets.h"

#include "effects/model/effect_tool_messages.h"
#include "platform/program_files.h"
#include "platform/text_file.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

QString quickBackPresetsPathFor(const QString& exePath, const QProcessEnvironment& environment,
                                const std::function<bool(const QString& folder)>& folderWritable)
{
    return programFilePathFor(exePath, kQuickBackPresetsFileName, kQuickBackPresetsFileName, environment,
                              folderWritable);
}

QString quickBackPresetsPath()
{
    // Locates the file from the running executable's path and the process environment.
    return quickBackPresetsPathFor(QCoreApplication::applicationFilePath(), QProcessEnvironment::systemEnvironment(),
                                   isFolderWritable);
}

std::string quickBackPresetLine(const std::string& name, const TQuickBackSettings& settings)
{
    // Name Tiles with formulas 3, 3, 28, offsets 0, 64, 128 and factor 32 gives
    // Tiles=3,3,28,0,64,128,32.
    std::string line = name + "=";
    for (int formula : settings.formulas)
        line += std::to_string(formula) + ",";
    for (int offset : settings.offsets)
        line += std::to_string(offset) + ",";
    return line + std::to_string(settings.factor);
}

// find gives npos when there is no "=", and substr(0, npos) is then the whole line.
std::string quickBackPresetName(const std::string& line) { return line.substr(0, line.find('=')); }

bool storablePresetName(const std::string& name) { return name.find_first_of("=\r\n") == std::string::npos; }

namespace {

// A decimal integer with an optional sign, spaces round it allowed.
std::optional<int> decimal(std::string_view text)
{
    // Trims spaces and tabs at both ends; text made only of them, or empty, gives no value.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // from_chars accepts no leading "+", so one is dropped first. "+-5" keeps its "+" and then
    // fails, as does a lone "+".
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters such as "3x", and values beyond int, give no value.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Case-insensitive order of the list, then the exact text, so equal-looking lines keep one order.
bool listOrder(const std::string& a, const std::string& b)
{
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); };
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                   [&](char x, char y) { return lower(x) < lower(y); });
    const bool greater = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                                      [&](char x, char y) { return lower(x) < lower(y); });
    // Ties under case-insensitive order are broken by byte order, so "Tiles" sorts before "tiles"
    // and the sort gets a strict order.
    return less || (!greater && a < b);
}

std::vector<std::string> listed(std::vector<std::string> lines)
{
    std::erase_if(lines, [](const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; });
    std::sort(lines.begin(), lines.end(), listOrder);
    return lines;
}

} // namespace

TPresetReading readQuickBackPreset(const std::string& line, TQuickBackSettings& settings)
{
    const auto equals = line.find('=');
    if (equals == std::string::npos)
        return TPresetReading::Ignored;
    // The seven values in file order, each with its range.
    struct Value {
        int* target;
        int lo, hi;
    };
    // Pointers into settings, so each value is stored as soon as it is read, and earlier values
    // stay when a later one fails.
    const Value values[] = {
        {&settings.formulas[qbRed], 0, kQuickBackFormulaCount - 1},
        {&settings.formulas[qbGreen], 0, kQuickBackFormulaCount - 1},
        {&settings.formulas[qbBlue], 0, kQuickBackFormulaCount - 1},
        {&settings.offsets[qbRed], 0, 255},
        {&settings.offsets[qbGreen], 0, 255},
        {&settings.offsets[qbBlue], 0, 255},
        {&settings.factor, kQuickBackMinFactor, kQuickBackMaxFactor},
    };
    std::string_view rest = std::string_view(line).substr(equals + 1);
    for (const Value& value : values) {
        const auto comma = rest.find(',');
        // With no comma left, substr(0, npos) takes the rest, and after the last value rest is
        // empty. A line with fewer than seven values therefore fails on empty text: Tiles=3,3 sets
        // two formulas and returns Error.
        const auto number = decimal(rest.substr(0, comma));
        if (!number || *number < value.lo || *number > value.hi)
            return TPresetReading::Error;
        *value.target = *number;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return TPresetReading::Applied;
}

TQuickBackPresets::TQuickBackPresets(std::filesystem::path file) : file_(std::move(file)) {}

const std::string* TQuickBackPresets::find(const std::string& name) const
{
    for (const std::string& line : lines_)
        if (line.find('=') != std::string::npos && quickBackPresetName(line) == name)
            return &line;
    return nullptr;
}

void TQuickBackPresets::load() { lines_ = listed(readTextFileLines(file_, kMaxFileSize, toolmsg::PresetsFileWhat)); }

void TQuickBackPresets::change(const std::function<void(std::vector<std::string>& lines)>& edit)
{
    std::vector<std::string> lines = listed(readTextFileLines(file_, kMaxFileSize, toolmsg::PresetsFileWhat));
    edit(lines);
    lines = listed(std::move(lines));
    writeTextFileLines(file_, lines, toolmsg::PresetsFileWhat);
    // Assigned last, so an exception from reading or writing leaves lines_ unchanged.
    lines_ = std::move(lines);
}

void TQuickBackPresets::add(const std::string& line)
{
    change([&](std::vector<std::string>& lines) { lines.push_back(line); });
}

void TQuickBackPresets::replace(const std::string& oldLine, const std::string& newLine)
{
    change([&](std::vector<std::string>& lines) {
        const auto found = std::find(lines.begin(), lines.end(), oldLine);
        // The old line may be gone if another window changed the file, and the new one is then
        // added.
        if (found == lines.end())
            lines.push_back(newLine);
        else
            *found = newLine;
    });
}

void TQuickBackPresets::remove(const std::string& line)
{
    change([&](std::vector<std::string>& lines) {
        const auto found = std::find(lines.begin(), lines.end(), line);
        if (found != lines.end())
            lines.erase(found);
    });
}
