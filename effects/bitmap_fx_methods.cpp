// The rows of the operations TvxBitmapFX adds to those it shares with TvelPaintFX (the shared
// ones are TvelPaintFX's rows, paint_fx_methods.cpp).

#include "effects/bitmap_fx.h"
#include "effects/effect_method_rows.h"
#include "effects/paint_fx_methods.h"

namespace {

using effects::choiceArgument;
using effects::drawingRow;
using effects::integerArgument;
using effects::realArgument;
using Values = TEffectValues;
using Wings = void (TvxBitmapFX::*)(const Bitmap&, Bitmap&, double, int) const;

// Binds effects::methodRow to TvxBitmapFX, so each entry below gives only its name, summary,
// argument names and member pointer; the AntiAliasRect entry calls methodRow directly, with its
// four argument names in a vector.
template <class... Rest>
TEffectMethod row(std::string name, std::string summary, Rest&&... rest)
{
    return effects::methodRow<TvxBitmapFX>(std::move(name), std::move(summary), std::forward<Rest>(rest)...);
}

TEffectMethod wingsRow(std::string name, std::string summary, Wings method)
{
    // All seven Wings variants share one signature, so one row shape serves them: the values come
    // in the listed order, v[0] the real amplitude and v[1] the integer period. The member pointer
    // is captured by value and called on a fresh TvxBitmapFX, which holds no state.
    return drawingRow(std::move(name), std::move(summary), {realArgument("amplitude"), integerArgument("period")},
                      [method](const Bitmap& s, Bitmap& d, Values v) {
                          (TvxBitmapFX{}.*method)(s, d, v[0].real, v[1].integer);
                      });
}

std::vector<TEffectMethod> makeMethods()
{
    using F = TvxBitmapFX;
    // Only the operations TvxBitmapFX adds are listed here; the shared ones are TvelPaintFX's
    // rows.
    return {
        row("AntiAlias", "each inner pixel the mean of its four neighbours, in place", &F::AntiAlias),
        effects::methodRow<TvxBitmapFX>("AntiAliasRect", "AntiAlias inside the rectangle (edges included)",
                                        std::vector<std::string>{"x1", "y1", "x2", "y2"}, &F::AntiAliasRect),
        row("Seamless", "tileable: the top rows and right columns blended over H / d and W / d", "divisor",
            &F::Seamless),
        TEffectMethod{"Wave", "rows moved down by the amount along a sine wave (inference: wvInference's frequency)",
                      {integerArgument("amount"), integerArgument("inference"),
                       choiceArgument("style", {"wvNormal", "wvExtra", "wvInference"})},
                      [](Bitmap& b, Values v) { F{}.Wave(b, v[0].integer, v[1].integer, TWaveStyle(v[2].integer)); },
                      {}},
        wingsRow("WingsDown", "Wings with the row and column terms turned downwards", &F::WingsDown),
        wingsRow("WingsUp", "Wings with the row and column terms turned upwards", &F::WingsUp),
        wingsRow("WingsFold", "Wings with sine and cosine exchanged", &F::WingsFold),
        wingsRow("WingsTouche", "Wings visited from the bottom right", &F::WingsTouche),
        wingsRow("WingsFlyer", "Wings with a tangent column term", &F::WingsFlyer),
        wingsRow("WingsFlipover", "Wings with a tangent column term over the amplitude squared", &F::WingsFlipover),
        wingsRow("WingsWavy", "Wings with doubled sine and cosine terms", &F::WingsWavy),
        TEffectMethod{"MandelFlex", "Mandelbrot or Julia set over the rectangle in 16 colours (limit at least 16)",
                      {integerArgument("limit"), realArgument("xMin"), realArgument("yMin"), realArgument("xMax"),
                       realArgument("yMax"), choiceArgument("set", {"Julia", "Mandelbrot"})},
                      [](Bitmap& b, Values v) {
                          // The choice lists "Julia" before "Mandelbrot", so index 0 selects the
                          // Julia set and index 1 the Mandelbrot set: v[5].integer == 1 gives
                          // mandelbrot true, and 0 gives false.
                          F{}.MandelFlex(b, v[0].integer, v[1].real, v[2].real, v[3].real, v[4].real, v[5].integer == 1);
                      },
                      {}},
        row("Smooth", "leaves the picture as it is (the amount is not used)", "amount", &F::Smooth),
    };
}

} // namespace

const std::vector<TEffectMethod>& bitmapFXMethods()
{
    // A function-local static, built on the first call only; C++ makes that first initialisation
    // thread-safe, and the returned reference stays valid for the rest of the program.
    static const std::vector<TEffectMethod> methods = makeMethods();
    return methods;
}
