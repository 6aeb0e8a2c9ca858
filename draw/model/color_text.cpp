/*
 * Resolves a colour text in three tries. It checks the plain colour names first, then the system
 * colour names, both ignoring ASCII case. Last it tries an integer, which must be either a plain
 * value with a zero top byte or a system colour number that indexes the same system table. Any
 * other text gives no value.
 */
#include "draw/model/color_text.h"

#include "platform/ascii_case.h"
#include "platform/integer_text.h"

#include <array>
#include <cstdint>

namespace {

struct NamedColor {
    const char* name;
    TColor value;
};

// Name and value pairs are searched in order, and the first matching name wins.
constexpr std::array<NamedColor, 20> kPlainColors{{
    {"clBlack", clBlack},       {"clMaroon", clMaroon},   {"clGreen", clGreen},
    {"clOlive", clOlive},       {"clNavy", clNavy},       {"clPurple", clPurple},
    {"clTeal", clTeal},         {"clGray", clGray},       {"clSilver", clSilver},
    {"clRed", clRed},           {"clLime", clLime},       {"clYellow", clYellow},
    {"clBlue", clBlue},         {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
    {"clWhite", clWhite},       {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},      {"clMedGray", 0xA4A0A0},
}};

// System colours by index (the number is 0x80000000 + index), classic values.
constexpr std::array<NamedColor, 25> kSystemColors{{
    {"clScrollBar", clSilver},        {"clBackground", 0x808000},     {"clActiveCaption", clNavy},
    {"clInactiveCaption", clGray},    {"clMenu", clSilver},           {"clWindow", clWhite},
    {"clWindowFrame", clBlack},       {"clMenuText", clBlack},        {"clWindowText", clBlack},
    {"clCaptionText", clWhite},       {"clActiveBorder", clSilver},   {"clInactiveBorder", clSilver},
    {"clAppWorkSpace", clGray},       {"clHighlight", clNavy},        {"clHighlightText", clWhite},
    {"clBtnFace", clBtnFace},         {"clBtnShadow", clBtnShadow},   {"clGrayText", clGray},
    {"clBtnText", clBlack},           {"clInactiveCaptionText", clSilver},
    {"clBtnHighlight", clBtnHighlight}, {"cl3DDkShadow", clBlack},    {"cl3DLight", clSilver},
    {"clInfoText", clBlack},          {"clInfoBk", 0xE1FFFF},
}};

} // namespace

std::optional<TColor> colorFromText(const std::string& text)
{
    for (const auto& c : kPlainColors)
        if (equalsIgnoringAsciiCase(text, c.name))
            return c.value;
    for (const auto& c : kSystemColors)
        if (equalsIgnoringAsciiCase(text, c.name))
            return c.value;
    // Reached only when no name matched, so a text is read as a number only if it is no known
    // name.
    const auto number = parseIntegerText(text);
    if (!number)
        return std::nullopt;
    // The parsed integer is taken as 32 bits, and its top byte selects the case below.
    const auto value = std::uint32_t(*number);
    if ((value & 0xFF000000u) == 0)
        return TColor(value);
    const std::uint32_t systemIndex = value & 0x00FFFFFFu;
    // For example $80000005 gives index 5, the sixth entry, clWindow's white; $80000019 is index
    // 25, past the table, and gives nothing.
    if ((value & 0xFF000000u) == 0x80000000u && systemIndex < kSystemColors.size())
        return kSystemColors[systemIndex].value;
    return std::nullopt;
}
