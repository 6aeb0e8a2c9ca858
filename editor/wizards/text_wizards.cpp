// The text wizards: the current frame with text written over it at the mark.

#include "editor/wizards/wizard_steps.h"
#include "platform/canvas.h"

#include <string>
#include <vector>


namespace {

// The characters (code points) of a UTF-8 line, each as its bytes.
std::vector<std::string> characters(const std::string& line)
{
    std::vector<std::string> result;
    for (std::size_t i = 0; i < line.size();) {
        const unsigned char lead = static_cast<unsigned char>(line[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        if (i + length > line.size())
            length = line.size() - i;
        result.push_back(line.substr(i, length));
        i += length;
    }
    return result;
}

std::string joined(const std::vector<std::string>& chars, std::size_t from, std::size_t to)
{
    std::string text;
    for (std::size_t i = from; i < to && i < chars.size(); ++i)
        text += chars[i];
    return text;
}

// The accent walks along the line: characters before step k plain, character k in the accent
// colour, the rest plain again.
void drawAccentText(const WizardStep& s, Canvas& c, const std::string& line)
{
    const std::vector<std::string> chars = characters(line);
    const std::size_t k = std::size_t(s.k);
    const std::string left = joined(chars, 0, k - 1);
    const std::string middle = joined(chars, k - 1, k);
    const std::string right = joined(chars, k, chars.size());
    const int x = s.settings.mark.x;
    const int y = s.settings.mark.y;
    c.textOut(x, y, left);
    const TColor plain = c.font.color;
    c.font.color = s.settings.text.accentColor;
    c.textOut(x + c.textWidth(left), y, middle);
    c.font.color = plain;
    c.textOut(x + c.textWidth(left + middle), y, right);
}

} // namespace

bool textStep(int number, const WizardStep& s, Bitmap& O)
{
    if (number < 87 || number > 91)
        return false;
    const TextWizardSettings& text = s.settings.text;
    Canvas& c = O.canvas();
    // The frame first, drawn with a solid brush; then the text without a background.
    c.brush.style = BrushStyle::Solid;
    copyPicture(O, s.S);
    c.brush.style = BrushStyle::Clear;
    const int X = s.settings.mark.x;
    const int Y = s.settings.mark.y;
    const std::string first = text.lines.empty() ? std::string() : text.lines.front();
    switch (number) {
    case 87: {
        c.font = text.font;
        c.textOut(X, Y, joined(characters(first), 0, std::size_t(s.k)));
        break;
    }
    case 88:
        if (s.k == 1)
            c.font = text.font;
        else
            c.font.size = c.font.size * 11 / 10; // trunc(size × 1.1): 9 and less never grow
        c.textOut(X, Y, first);
        break;
    case 89:
        c.font = text.font;
        c.textOut(s.W + X - int(roundedQuotient(std::int64_t(s.k) * s.W, s.N)), Y, first);
        break;
    case 90:
        c.font = text.font;
        if (!text.lines.empty()) {
            const std::size_t line = std::min(std::size_t(s.k), text.lines.size());
            c.textOut(X, Y, text.lines[line - 1]);
        }
        break;
    case 91:
        c.font = text.font;
        drawAccentText(s, c, first);
        break;
    default:
        break;
    }
    return true;
}
