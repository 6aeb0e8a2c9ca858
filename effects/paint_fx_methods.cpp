/*
 * Builds the method tables that front ends use to list and run TvelPaintFX's effects. The in-place
 * methods are bound by member pointer through the row helpers. The source-and-destination methods
 * are bound through drawingRow lambdas that each capture one TvelPaintFX. allMethods joins the two
 * lists, in-place methods first, and paintFXMethods builds that list once and keeps it. The
 * lookups scan the tables in order, ignore ASCII letter case and return the first match. Any
 * pointer they return points into a table that lives for the rest of the program.
 */
#include "effects/paint_fx_methods.h"

#include "platform/ascii_case.h"
#include "effects/effect_method_rows.h"

#include <algorithm>
#include <limits>

namespace {

using effects::drawingRow;
using effects::integerArgument;
using effects::realArgument;
using Kind = TEffectArgumentKind;
using Values = TEffectValues;

// Takes the argument names as separate strings, followed by the member pointer; effects::methodRow
// turns them into a row.
template <class... Rest>
TEffectMethod row(std::string name, std::string summary, Rest&&... rest)
{
    return effects::methodRow<TvelPaintFX>(std::move(name), std::move(summary), std::forward<Rest>(rest)...);
}

// Methods of several integer arguments, named in a braced list.
template <class Method>
TEffectMethod row(std::string name, std::string summary, std::vector<std::string> names, Method method)
{
    return effects::methodRow<TvelPaintFX>(std::move(name), std::move(summary), std::move(names), method);
}

// The names are in ResampleFilters() order because the chosen index is used directly as an index
// into that table (see the Resample row). Reordering one without the other would pick the wrong
// filter.
std::vector<std::string> filterNames()
{
    std::vector<std::string> names;
    for (const TResampleFilter& filter : ResampleFilters())
        names.push_back(filter.name);
    return names;
}

// The choices of Squeeze's shape, in the order of their values from sqHorizontal. (A function, as
// the table may be built while other files' statics are initialised.)
std::vector<std::string> squeezeShapeNames()
{
    // Choice index i becomes sqHorizontal + i in the Squeeze row, so the order must follow the
    // enum. For example, index 3, "sqDiamond", gives 7 + 3 = 10, which is sqDiamond.
    return {"sqHorizontal", "sqTop", "sqBottom", "sqDiamond", "sqWaste", "sqRound", "sqRoundDouble"};
}

// A real argument as the single-precision support takes it, limited to its range.
float toSupport(double value)
{
    // Converting a double outside float's range to float is undefined. Clamping to ±FLT_MAX first
    // turns 1e300 into FLT_MAX and -1e300 into -FLT_MAX.
    const double limit = std::numeric_limits<float>::max();
    return float(std::clamp(value, -limit, limit));
}

std::vector<TEffectMethod> warpMethods()
{
    using B = const Bitmap&;
    // TvelPaintFX holds no state, so this one instance, copied into each lambda, serves every row.
    const TvelPaintFX fx;
    return {
        drawingRow("Resample", "filtered two-pass resize to the destination's size (support limited to the filter's)",
                   {{"filter", Kind::Choice, filterNames()}, realArgument("support")},
                   [fx](B s, Bitmap& d, Values v) {
                       // v[0].integer is the position of the chosen name in filterNames(), which
                       // is the same position in ResampleFilters().
                       fx.Resample(s, d, ResampleFilters()[std::size_t(v[0].integer)], toSupport(v[1].real));
                   }),
        drawingRow("ZoomOnto", "the picture resized (B-Spline) by scale x the destination's size, drawn at left, top",
                   {realArgument("scale"), integerArgument("left"), integerArgument("top")},
                   [fx](B s, Bitmap& d, Values v) { fx.ZoomOnto(d, s, d, v[0].real, v[1].integer, v[2].integer); }),
        drawingRow("SmoothResize", "fixed-point bilinear resize to the destination's size", {},
                   [fx](B s, Bitmap& d, Values) { fx.SmoothResize(s, d); }),
        drawingRow("TileGrid", "count x count shrunken copies (tiles at least 5 x 5), at the source's size",
                   {integerArgument("count")}, [fx](B s, Bitmap& d, Values v) { fx.TileGrid(s, d, v[0].integer); }),
        row("TileSquares", "the picture squeezed into squares of the size, side by side", "size", &TvelPaintFX::TileSquares),
        row("TileOverlap", "the picture squeezed into squares of the size, overlapping by a third", "size",
            &TvelPaintFX::TileOverlap),
        drawingRow("FishEye", "fish-eye lens of radius amount x destination width, edges wrapped", {realArgument("amount")},
                   [fx](B s, Bitmap& d, Values v) { fx.FishEye(s, d, v[0].real); }),
        drawingRow("Twist", "turned about the centre by distance / amount (small amounts twist more)",
                   {integerArgument("amount")}, [fx](B s, Bitmap& d, Values v) { fx.Twist(s, d, v[0].integer); }),
        drawingRow("SmoothRotate", "rotated by angle degrees about (centreX, centreY), bilinear",
                   {integerArgument("centreX"), integerArgument("centreY"), realArgument("angle")},
                   [fx](B s, Bitmap& d, Values v) { fx.SmoothRotate(s, d, v[0].integer, v[1].integer, v[2].real); }),
        drawingRow("Wings", "pixels moved along sine and cosine curves of the amplitude and period",
                   {realArgument("amplitude"), integerArgument("period")},
                   [fx](B s, Bitmap& d, Values v) { fx.Wings(s, d, v[0].real, v[1].integer); }),
        drawingRow("Squeeze", "rows stretched into the shape's span, narrowed by up to amount at each side",
                   {integerArgument("amount"), {"shape", Kind::Choice, squeezeShapeNames()}},
                   [fx](B s, Bitmap& d, Values v) {
                       fx.Squeeze(s, d, v[0].integer, TSqueezeShape(sqHorizontal + v[1].integer));
                   }),
        drawingRow("Plasma", "pixels displaced by the amplitude in the direction the picture's blue gives",
                   {realArgument("amplitude"), realArgument("frequency")},
                   [fx](B s, Bitmap& d, Values v) { fx.Plasma(s, s, d, v[0].real, v[1].real); }),
        drawingRow("ShakeRows", "odd rows right, even rows left by fraction x width", {realArgument("fraction")},
                   [fx](B s, Bitmap& d, Values v) { fx.ShakeRows(s, d, v[0].real); }),
        drawingRow("ShakeColumns", "even columns up, odd columns down by fraction x height", {realArgument("fraction")},
                   [fx](B s, Bitmap& d, Values v) { fx.ShakeColumns(s, d, v[0].real); }),
        drawingRow("Fold", "the destination shown left of the picture's left part folded over at fraction x width",
                   {realArgument("fraction")}, [fx](B s, Bitmap& d, Values v) { fx.Fold(s, d, d, v[0].real); }),
    };
}

// The one-bitmap methods, in the library's order. A method without arguments, such as Invert,
// passes only its member pointer. A method with two arguments passes both names before the
// pointer.
std::vector<TEffectMethod> makeMethods()
{
    using F = TvelPaintFX;
    return {
        row("ColorNoise", "adds a random r in 0..a-1 minus a/2 to each channel (a >= 0)", "amount", &F::ColorNoise),
        row("MonoNoise", "adds one random r in 0..a-1 minus a/2 to all channels of a pixel (a >= 0)", "amount",
            &F::MonoNoise),
        row("Contrast", "moves channels away from 127 (255 doubles the distance)", "amount", &F::Contrast),
        row("Brightness", "moves channels towards white (0 none, 255 white)", "amount", &F::Brightness),
        row("Darkness", "moves channels towards black (0 none, 255 black)", "amount", &F::Darkness),
        row("Saturation", "moves channels from their grey (0 grey, 255 none, above over-saturates)", "amount",
            &F::Saturation),
        row("SplitLight", "brightens mid-tones with a sine curve, count times", "count", &F::SplitLight),
        row("KeepRed", "keeps red scaled by the factor, clears green and blue", "factor", &F::KeepRed),
        row("KeepGreen", "keeps green scaled by the factor, clears red and blue", "factor", &F::KeepGreen),
        row("KeepBlue", "keeps blue scaled by the factor, clears red and green", "factor", &F::KeepBlue),
        row("FilterRed", "red 255 where lo < red < hi, else 0; clears green and blue", "lo", "hi", &F::FilterRed),
        row("FilterGreen", "green 255 where lo < green < hi, else 0; clears red and blue", "lo", "hi",
            &F::FilterGreen),
        row("FilterBlue", "blue 255 where lo < blue < hi, else 0; clears red and green", "lo", "hi", &F::FilterBlue),
        row("Invert", "255 minus every channel", &F::Invert),
        row("SplitBlur", "mean of four diagonal samples a pixels away, in place", "distance", &F::SplitBlur),
        row("GaussianBlur", "SplitBlur with distance 3, n + 1 times", "count", &F::GaussianBlur),
        row("Mosaic", "s x s blocks take their top-left pixel's colour", "size", &F::Mosaic),
        row("Buttonize", "lightens top and left, darkens bottom and right in a border band a + 1 wide", "band",
            "amount", &F::Buttonize),
        row("Triangles", "colour-hold texture in triangular bands (size at least 5, odd)", "size", &F::Triangles),
        row("DrawMandelbrot", "white where threshold < Mandelbrot step count (1..65), else black", "threshold",
            &F::DrawMandelbrot),
        row("MandelbrotMask", "black where the Mandelbrot picture is black", "threshold", &F::MandelbrotMask),
        row("FlipVertical", "row order reversed", &F::FlipVertical),
        row("FlipHorizontal", "each row reversed", &F::FlipHorizontal),
        row("MirrorRight", "right half the mirror image of the left half", &F::MirrorRight),
        row("MirrorDown", "bottom half the mirror image of the top half", &F::MirrorDown),
        row("ShadowUpLeft", "darker colours (smaller blue) copied 4 pixels up and left, plus 1", &F::ShadowUpLeft),
        row("ShadowUpRight", "darker colours copied 4 pixels up and right, plus 1", &F::ShadowUpRight),
        row("ShadowDownLeft", "darker colours copied 4 pixels down and left, plus 1", &F::ShadowDownLeft),
        row("ShadowDownRight", "darker colours copied 4 pixels down and right, plus 1", &F::ShadowDownRight),
        row("SpotLight", "darkens, then black outside the ellipse in the rectangle (right, bottom exclusive)",
            {"amount", "left", "top", "right", "bottom"}, &F::SpotLight),
        row("Trace",
            "black along the edges of colour regions (1 pass scans forward; 2 or more also backward, all alike)",
            "passes", &F::Trace),
    };
}

std::vector<TEffectMethod> allMethods()
{
    // The one-bitmap methods come first and the warp methods after them, so listings show them in
    // that order.
    std::vector<TEffectMethod> methods = makeMethods();
    // Each element is moved out of the temporary vector that warpMethods returns, so the
    // std::function objects are not copied.
    for (TEffectMethod& method : warpMethods())
        methods.push_back(std::move(method));
    return methods;
}

} // namespace

const std::vector<TEffectMethod>& paintFXMethods()
{
    // The table is built on the first call rather than at static initialisation, so it does not
    // depend on the order in which other files' statics are initialised. The language makes this
    // one-time construction safe when several threads call at once.
    static const std::vector<TEffectMethod> methods = allMethods();
    return methods;
}

const TEffectMethod* findPaintFXMethod(std::string_view name)
{
    // A linear scan: names are compared with ASCII case ignored, so "colornoise" finds
    // "ColorNoise".
    for (const TEffectMethod& method : paintFXMethods())
        if (equalsIgnoringAsciiCase(method.name, name))
            return &method;
    return nullptr;
}

const TEffectMethod* findEffectMethod(std::string_view name)
{
    // The TvelPaintFX table is searched first, so a name found there is never looked up in
    // bitmapFXMethods.
    if (const TEffectMethod* method = findPaintFXMethod(name))
        return method;
    for (const TEffectMethod& method : bitmapFXMethods())
        if (equalsIgnoringAsciiCase(method.name, name))
            return &method;
    return nullptr;
}

std::string_view effectArgumentKindName(TEffectArgumentKind kind)
{
    switch (kind) {
    case TEffectArgumentKind::Real:
        return "real";
    case TEffectArgumentKind::Choice:
        return "choice";
    case TEffectArgumentKind::Integer:
        // Integer breaks out to the shared return below, so any value that is not Real or Choice
        // also gives "integer".
        break;
    }
    return "integer";
}

std::optional<int> findEffectChoice(const TEffectArgument& argument, std::string_view text)
{
    // The index of the first choice that matches with case ignored. This is the value Choice
    // arguments carry in TEffectValue::integer.
    for (std::size_t i = 0; i < argument.choices.size(); ++i)
        if (equalsIgnoringAsciiCase(argument.choices[i], text))
            return int(i);
    return std::nullopt;
}
