// zoetra-cli shape: one shape painted into a white bitmap by the same painting code as the Draw
// window; --list names every kind and fill direction.

#include "cli/command.h"
#include "cli/painting_support.h"
#include "cli/parse_number.h"
#include "platform/bitmap.h"
#include "shapes/shape_kinds.h"
#include "shapes/shape_painter.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kMaxSide = 8192;
constexpr int kMaxPen = 100;

std::optional<int> parseInt(const std::string& text, int lo, int hi)
{
    const auto value = parseWhole<int>(text);
    if (!value || *value < lo || *value > hi)
        return std::nullopt;
    return value;
}

// "WxH", each side 1..kMaxSide.
bool parseSize(const std::string& text, int& width, int& height)
{
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const auto w = parseInt(text.substr(0, x), 1, kMaxSide);
    const auto h = parseInt(text.substr(x + 1), 1, kMaxSide);
    if (!w || !h)
        return false;
    width = *w;
    height = *h;
    return true;
}

void printList()
{
    std::printf("kinds:\n");
    for (TvelShapeType kind : allShapeTypes())
        std::printf("%s\n", std::string(shapeTypeName(kind)).c_str());
    std::printf("fills:\n");
    for (TvelFillDirection direction : allFillDirections())
        std::printf("%s\n", std::string(fillDirectionName(direction)).c_str());
}

int runShape(const std::vector<std::string>& args)
{
    ShapeStyle style;
    style.brush.color = clBlue;
    style.gradientColor = clWhite;
    std::vector<std::string> positional;
    bool list = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            positional.insert(positional.end(), args.begin() + std::ptrdiff_t(i) + 1, args.end());
            break;
        }
        if (arg == "--list") {
            list = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0) {
            positional.push_back(arg);
            continue;
        }
        if (arg != "--fill" && arg != "--colors" && arg != "--pen" && arg != "--caption" && arg != "--angle")
            return cliUsageError("shape: unknown option '" + arg + "'");
        if (i + 1 >= args.size())
            return cliUsageError("shape: " + arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--fill") {
            const auto direction = findFillDirection(value);
            if (!direction)
                return cliUsageError("shape: unknown fill direction '" + value + "' (see 'zoetra-cli shape --list')");
            style.fillDirection = *direction;
            style.gradient = true;
        } else if (arg == "--colors") {
            const std::size_t comma = value.find(',');
            if (comma == std::string::npos || !parseColor(value.substr(0, comma), style.brush.color) ||
                !parseColor(value.substr(comma + 1), style.gradientColor))
                return cliUsageError("shape: --colors takes two colours RRGGBB,RRGGBB (brush, gradient)");
        } else if (arg == "--pen") {
            const auto pen = parseInt(value, 0, kMaxPen);
            if (!pen)
                return cliUsageError("shape: --pen takes a width from 0 to " + std::to_string(kMaxPen));
            style.pen.width = *pen;
        } else if (arg == "--caption") {
            style.caption.text = value;
        } else {
            const auto angle = parseInt(value, -360, 360);
            if (!angle)
                return cliUsageError("shape: --angle takes whole degrees from -360 to 360");
            style.caption.angle = *angle;
        }
    }
    if (list) {
        if (!positional.empty())
            return cliUsageError("shape: --list takes no other arguments");
        printList();
        return 0;
    }
    if (positional.size() != 3)
        return cliUsageError("shape: expected KIND WxH OUT.bmp");
    const auto kind = findShapeType(positional[0]);
    if (!kind)
        return cliUsageError("shape: unknown kind '" + positional[0] + "' (see 'zoetra-cli shape --list')");
    style.kind = *kind;
    int width = 0, height = 0;
    if (!parseSize(positional[1], width, height))
        return cliUsageError("shape: size must be WxH, each side from 1 to " + std::to_string(kMaxSide));
    const std::string& out = positional[2];

    const auto app = ensureGuiApplication();
    Bitmap picture(width, height, pf24bit);
    picture.fill(clWhite);
    paintShape(picture.canvas(), style, width, height);
    picture.saveToFile(out);
    std::printf("%s: %d x %d, %s%s%s\n", out.c_str(), width, height, positional[0].c_str(),
                style.gradient ? " filled " : "", style.gradient ? std::string(fillDirectionName(style.fillDirection)).c_str() : "");
    return 0;
}

const CommandRegistration registration(CliCommand{
    "shape",
    "shape KIND [--fill DIRECTION] [--colors RRGGBB,RRGGBB] [--pen N] [--caption TEXT] [--angle DEGREES] WxH OUT.bmp"
    " | shape --list",
    "Paints one shape of kind KIND (exact name, as --list prints it) into a white 24-bit bitmap of\n"
    "W by H pixels (1 to 8192 each) through the same painting code as the Draw window, and writes\n"
    "it as the BMP file OUT.bmp.\n"
    "--fill DIRECTION: fills the outline with that gradient (otherwise the brush fills it).\n"
    "--colors BRUSH,GRADIENT: brush and gradient colours as RRGGBB (default 0000FF,FFFFFF).\n"
    "--pen N: pen width 0 to 100 (default 1; the pen is black).\n"
    "--caption TEXT: a caption, centred, in the default font; --angle DEGREES turns it\n"
    "  (counter-clockwise, -360 to 360).\n"
    "vstUser paints the default user polygon, the unit square.\n"
    "--list: a line \"kinds:\", the kind names one per line, then a line \"fills:\" and the fill\n"
    "  directions one per line.",
    runShape,
});

} // namespace
