// zoetra-cli backdrop: a QuickBack backdrop of a given size as a 24-bit BMP, from formula
// indexes, offsets and a factor, or from a preset of a presets file. The renderer and the
// presets file are the QuickBack window's own (effects/model).

#include "cli/command.h"
#include "cli/option_values.h"
#include "platform/ascii_case.h"
#include "effects/model/effect_tool_messages.h"
#include "effects/model/quick_back.h"
#include "effects/model/quick_back_presets.h"
#include "platform/bitmap.h"
#include "platform/exceptions.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Three comma-separated values, each parsed by one.
template <class Parse>
std::optional<std::array<int, 3>> parseTriple(std::string_view text, Parse one)
{
    // Exactly three parts are accepted: a comma after each of the first two and none after the
    // third. "1,2" fails at the second part and "1,2,3,4" at the third.
    std::array<int, 3> values{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t comma = text.find(',');
        if ((i < 2) != (comma != std::string_view::npos))
            return std::nullopt;
        // When no comma is left, substr(0, npos) takes the whole rest.
        const auto value = one(text.substr(0, comma));
        if (!value)
            return std::nullopt;
        values[i] = *value;
        // After the third part the text is empty.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return values;
}

// A formula by index (0..40) or by its list name, letter case ignored.
std::optional<int> parseFormula(std::string_view text)
{
    // Numeric text is range-checked as an index, and an out-of-range number fails without being
    // tried as a name.
    if (const auto index = parseInteger(text))
        return *index >= 0 && *index < kQuickBackFormulaCount ? std::optional<int>(int(*index)) : std::nullopt;
    // Otherwise the names are compared ignoring ASCII case, and the first match wins.
    for (int index = 0; index < kQuickBackFormulaCount; ++index)
        if (equalsIgnoringAsciiCase(quickBackFormulaName(index), text))
            return index;
    return std::nullopt;
}

std::optional<int> parseOffset(std::string_view text)
{
    const auto offset = parseInteger(text);
    // An offset must be from 0 to 255; anything else, or text that is not a number, gives nullopt.
    return offset && *offset >= 0 && *offset <= 255 ? std::optional<int>(int(*offset)) : std::nullopt;
}

std::string joined(const std::array<int, 3>& values)
{
    return std::to_string(values[0]) + "," + std::to_string(values[1]) + "," + std::to_string(values[2]);
}

// The settings of preset name in the presets file at path. Throws naming the file when it
// cannot be read, has no such preset or the preset is bad.
TQuickBackSettings presetSettings(const std::string& name, const std::string& path)
{
    // The file is read in full before the lookup; find gives a null pointer for an unknown name.
    TQuickBackPresets presets(path);
    presets.load();
    const std::string* line = presets.find(name);
    if (!line)
        throw Exception("no preset named \"" + name + "\" in presets file \"" + path + "\"");
    TQuickBackSettings settings;
    // Any reading result other than Applied counts as a bad preset.
    if (readQuickBackPreset(*line, settings) != TPresetReading::Applied)
        throw Exception(std::string(toolmsg::ErrorInPresets) + ": \"" + *line + "\" in presets file \"" + path + "\"");
    return settings;
}

int runBackdrop(const CliArguments& arguments)
{
    const auto formulas = arguments.value(
        "--formulas", [](const std::string& text) { return parseTriple(text, parseFormula); },
        "R,G,B, each a formula from 0 to 40 or its name (see 'zoetra-cli backdrop --list')");
    const auto offsets = arguments.value(
        "--offsets", [](const std::string& text) { return parseTriple(text, parseOffset); },
        "R,G,B, each from 0 to 255");
    // The integer is range-checked against the QuickBack factor limits.
    const auto factor = arguments.integer("--factor", kQuickBackMinFactor, kQuickBackMaxFactor);
    const auto preset = arguments.text("--preset");
    const auto presetsFile = arguments.text("--presets");
    const std::vector<std::string>& operands = arguments.operands();
    // --list excludes every other argument and is checked before the operand count, so it needs no
    // size or output.
    if (arguments.has("--list")) {
        if (!operands.empty() || formulas || offsets || factor || preset || presetsFile)
            throw CliUsageError("--list takes no other arguments");
        for (int index = 0; index < kQuickBackFormulaCount; ++index)
            std::printf("%s\n", quickBackFormulaName(index).c_str());
        return 0;
    }
    // The name and the file are needed together or not at all.
    if (preset.has_value() != presetsFile.has_value())
        throw CliUsageError("--preset NAME and --presets FILE go together");
    if (operands.size() != 2)
        throw CliUsageError("expected WxH OUT.bmp");
    // The size is checked against the bitmap's largest side and largest pixel count before
    // rendering.
    const auto size = operandValue(
        operands[0],
        [](const std::string& text) { return parseSize(text, Bitmap::kMaxDimension, Bitmap::kMaxPixels); },
        "the size", sizeExpectation(Bitmap::kMaxDimension, Bitmap::kMaxPixels));
    const std::string& out = operands[1];

    // A preset's values first; the options given beside it take their place.
    TQuickBackSettings settings = preset ? presetSettings(*preset, *presetsFile) : TQuickBackSettings{};
    if (formulas)
        settings.formulas = *formulas;
    if (offsets)
        settings.offsets = *offsets;
    if (factor)
        settings.factor = int(*factor);

    const Bitmap backdrop = renderQuickBack(size->width, size->height, settings);
    backdrop.saveToFile(out);
    // The settings printed are the ones actually used, after the preset and the options were
    // combined.
    std::printf("%s: %d x %d, 24 bits per pixel (backdrop formulas %s, offsets %s, factor %d)\n", out.c_str(),
                backdrop.width(), backdrop.height(), joined(settings.formulas).c_str(), joined(settings.offsets).c_str(),
                settings.factor);
    return 0;
}

// A static object that registers the command with its usage, help, options and handler when the
// program starts.
const CommandRegistration registration(CliCommand{
    "backdrop",
    "backdrop [--formulas R,G,B] [--offsets R,G,B] [--factor F] [--preset NAME --presets FILE] WxH OUT.bmp"
    " | backdrop --list",
    "Renders a QuickBack backdrop of W x H pixels as a 24-bit BMP: every pixel's bytes are three\n"
    "formulas of its column and row (picked from 41, see --list) plus an offset each, the low 8 bits\n"
    "kept.\n"
    "--formulas R,G,B: the formulas by index (0..40) or by name, letter case ignored (default 0,0,0,\n"
    "  \"Prod\").\n"
    "--offsets R,G,B: the offsets, each 0..255 (default 0,0,0).\n"
    "--factor F: the factor of the formulas, 16..255 (default 255).\n"
    "--preset NAME --presets FILE: the settings of the preset NAME of a QuickBack presets file\n"
    "  (lines NAME=R,G,B,RO,GO,BO,F as the window saves them in PainterQB.txt); options given\n"
    "  beside it replace its values.\n"
    "--list: the 41 formula names in index order, one per line.\n"
    "As in the QuickBack window, R (\"red\") drives each pixel's first byte, which is blue in a BMP\n"
    "file, and B (\"blue\") the third byte, red; G drives green.",
    {{"--formulas", "R,G,B"}, {"--offsets", "R,G,B"}, {"--factor", "F"}, {"--preset", "NAME"},
     {"--presets", "FILE"}, {"--list", ""}},
    runBackdrop,
});

} // namespace
