#include "effects/paint_fx_methods.h"

#include <cctype>

namespace {

using Kind = TEffectArgumentKind;
using Values = std::span<const TEffectValue>;

// Rows for methods of one shape: (bitmap), (bitmap, int), (bitmap, double), (bitmap, int, int).
using NoArgument = void (TvelPaintFX::*)(Bitmap&) const;
using OneInteger = void (TvelPaintFX::*)(Bitmap&, int) const;
using OneReal = void (TvelPaintFX::*)(Bitmap&, double) const;
using TwoIntegers = void (TvelPaintFX::*)(Bitmap&, int, int) const;
using FiveIntegers = void (TvelPaintFX::*)(Bitmap&, int, int, int, int, int) const;

TEffectMethod row(std::string name, std::string summary, NoArgument method)
{
    return {std::move(name), std::move(summary), {},
            [method](const TvelPaintFX& fx, Bitmap& b, Values) { (fx.*method)(b); }};
}

TEffectMethod row(std::string name, std::string summary, std::string argument, OneInteger method)
{
    return {std::move(name), std::move(summary), {{std::move(argument), Kind::Integer}},
            [method](const TvelPaintFX& fx, Bitmap& b, Values v) { (fx.*method)(b, v[0].integer); }};
}

TEffectMethod row(std::string name, std::string summary, std::string argument, OneReal method)
{
    return {std::move(name), std::move(summary), {{std::move(argument), Kind::Real}},
            [method](const TvelPaintFX& fx, Bitmap& b, Values v) { (fx.*method)(b, v[0].real); }};
}

TEffectMethod row(std::string name, std::string summary, std::string first, std::string second, TwoIntegers method)
{
    return {std::move(name), std::move(summary), {{std::move(first), Kind::Integer}, {std::move(second), Kind::Integer}},
            [method](const TvelPaintFX& fx, Bitmap& b, Values v) { (fx.*method)(b, v[0].integer, v[1].integer); }};
}

TEffectMethod row(std::string name, std::string summary, std::vector<std::string> names, FiveIntegers method)
{
    std::vector<TEffectArgument> arguments;
    for (std::string& argument : names)
        arguments.push_back({std::move(argument), Kind::Integer});
    return {std::move(name), std::move(summary), std::move(arguments),
            [method](const TvelPaintFX& fx, Bitmap& b, Values v) {
                (fx.*method)(b, v[0].integer, v[1].integer, v[2].integer, v[3].integer, v[4].integer);
            }};
}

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
        row("Trace", "black along the edges of colour regions (passes 1..3 differ)", "passes", &F::Trace),
    };
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

const std::vector<TEffectMethod>& paintFXMethods()
{
    static const std::vector<TEffectMethod> methods = makeMethods();
    return methods;
}

const TEffectMethod* findPaintFXMethod(std::string_view name)
{
    for (const TEffectMethod& method : paintFXMethods())
        if (sameNameIgnoringCase(method.name, name))
            return &method;
    return nullptr;
}

std::string_view effectArgumentKindName(TEffectArgumentKind kind)
{
    return kind == TEffectArgumentKind::Real ? "real" : "integer";
}
