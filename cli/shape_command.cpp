// zoetra-cli shape: one shape painted into a white bitmap by the same painting code as the Draw
// window; --list names every kind and fill direction.

#include "cli/command.h"
#include "cli/gui_application.h"
#include "cli/option_values.h"
#include "platform/bitmap.h"
#include "shapes/shape_kinds.h"
#include "shapes/shape_painter.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The largest side accepted in WxH, as the help text states; the pixel total is further limited by
// Bitmap::kMaxPixels.
constexpr int kMaxSide = 8192;
constexpr int kMaxPen = 100;

// "RRGGBB,RRGGBB": the brush colour and the gradient colour.
std::optional<std::pair<TColor, TColor>> parseColorPair(const std::string& text)
{
    // Splits at the first comma, and each half must be exactly six hex digits. "0000FF,FFFFFF"
    // gives blue and white, while a space after the comma or a third colour fails.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const auto brush = parseColor(std::string_view(text).substr(0, comma));
    const auto gradient = parseColor(std::string_view(text).substr(comma + 1));
    if (!brush || !gradient)
        return std::nullopt;
    return std::pair{*brush, *gradient};
}

void printList()
{
    // The two headings let a script split the output into kind names and fill directions.
    std::printf("kinds:\n");
    for (TvelShapeType kind : allShapeTypes())
        std::printf("%s\n", std::string(shapeTypeName(kind)).c_str());
    std::printf("fills:\n");
    for (TvelFillDirection direction : allFillDirections())
        std::printf("%s\n", std::string(fillDirectionName(direction)).c_str());
}

// Sets the default colours, lets --list end the command at once, applies each optional setting,
// and only then checks the three operands before painting.
int runShape(const CliArguments& arguments)
{
    ShapeStyle style;
    // Blue brush and white gradient, matching the help text's default 0000FF,FFFFFF.
    style.brush.color = clBlue;
    style.gradientColor = clWhite;
    const std::vector<std::string>& positional = arguments.operands();
    // Only operands are refused alongside --list; other options given with it are never read.
    if (arguments.has("--list")) {
        if (!positional.empty())
            throw CliUsageError("--list takes no other arguments");
        printList();
        return 0;
    }
    // Giving a direction is what turns the gradient on; without --fill the brush fills the shape
    // even when --colors sets a gradient colour.
    if (const auto direction = arguments.value("--fill", findFillDirection,
                                               "a fill direction (see 'zoetra-cli shape --list')")) {
        style.fillDirection = *direction;
        style.gradient = true;
    }
    if (const auto colors = arguments.value("--colors", parseColorPair, "two colours RRGGBB,RRGGBB (brush, gradient)")) {
        style.brush.color = colors->first;
        style.gradientColor = colors->second;
    }
    // Pen width 0 is accepted; without --pen the ShapeStyle default stays.
    if (const auto pen = arguments.integer("--pen", 0, kMaxPen, "a width from 0 to " + std::to_string(kMaxPen)))
        style.pen.width = int(*pen);
    if (const auto caption = arguments.text("--caption"))
        style.caption.text = *caption;
    if (const auto angle = arguments.integer("--angle", -360, 360, "whole degrees from -360 to 360"))
        style.caption.angle = int(*angle);
    // Exactly KIND, WxH and OUT, in that order.
    if (positional.size() != 3)
        throw CliUsageError("expected KIND WxH OUT.bmp");
    const auto kind = findShapeType(positional[0]);
    if (!kind)
        throw CliUsageError("unknown kind '" + positional[0] + "' (see 'zoetra-cli shape --list')");
    style.kind = *kind;
    // The same limits go to the parser and to the expectation text, so the message matches the
    // check; "320x240" passes with 76800 pixels.
    const CliSize size = *operandValue(
        positional[1], [](const std::string& text) { return parseSize(text, kMaxSide, Bitmap::kMaxPixels); }, "size",
        sizeExpectation(kMaxSide, Bitmap::kMaxPixels));
    const int width = size.width, height = size.height;
    const std::string& out = positional[2];

    // Created only once every argument is valid, and before the canvas is painted.
    const auto app = ensureGuiApplication();
    Bitmap picture(width, height, pf24bit);
    // The white fill leaves only the shape coloured.
    picture.fill(clWhite);
    paintShape(picture.canvas(), style, width, height);
    picture.saveToFile(out);
    // The fill part appears only with a gradient, as in "OUT: 320 x 240, KIND filled DIRECTION";
    // without --fill only the kind follows the size.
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
    {
        {"--fill", "DIRECTION"},
        {"--colors", "RRGGBB,RRGGBB"},
        {"--pen", "N"},
        {"--caption", "TEXT"},
        {"--angle", "DEGREES"},
        {"--list", ""},
    },
    runShape,
});

} // namespace
