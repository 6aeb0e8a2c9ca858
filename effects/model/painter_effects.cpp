/*
 * Maps each effect index to a call into the bitmap effects library and builds the effect tree the
 * window shows. applyPainterEffect makes two 24-bit copies of the source, work and result, looks
 * the index up in the operations table and runs that entry. The entry tells, by the reference it
 * returns, which copy holds the picture, and that copy is moved out. Every entry calls the one
 * const fx object. The tree's indexes and the table's positions must agree, since both are
 * addressed by the same index 0..37.
 */
#include "effects/model/painter_effects.h"

#include "effects/bitmap_fx.h"

#include <algorithm>
#include <functional>

namespace {

using Parameters = TPainterEffectParameters;

// An effect's operation: reads and changes work (a copy of the source) or draws into result
// (another copy of the source); returns the bitmap that holds the picture.
using Operation = std::function<const Bitmap&(Bitmap& work, Bitmap& result, const Parameters& p)>;

struct Effect {
    int index;
    Operation run;
};

const TvxBitmapFX fx;

// Operations of one bitmap, changed in place.
Operation inPlace(void (TvxBitmapFX::*method)(Bitmap&, int) const)
{
    // Passes the main amount only; the Turb and centre bars are ignored.
    return [method](Bitmap& work, Bitmap&, const Parameters& p) -> const Bitmap& {
        (fx.*method)(work, p.amount);
        return work;
    };
}

Operation wings(void (TvxBitmapFX::*method)(const Bitmap&, Bitmap&, double, int) const)
{
    // The wing effects read work and draw into result, taking the Turb bar as a double and the
    // amount as an int.
    return [method](Bitmap& work, Bitmap& result, const Parameters& p) -> const Bitmap& {
        (fx.*method)(work, result, p.extra, p.amount);
        return result;
    };
}

Operation squeeze(TSqueezeShape shape)
{
    return [shape](Bitmap& work, Bitmap& result, const Parameters& p) -> const Bitmap& {
        fx.Squeeze(work, result, p.amount, shape);
        return result;
    };
}

Operation wave(TWaveStyle style)
{
    return [style](Bitmap& work, Bitmap&, const Parameters& p) -> const Bitmap& {
        // Only Inference uses the Turb bar, with the amount second; Normal and Extra pass the
        // amount first and 0 second.
        if (style == wvInference)
            fx.Wave(work, p.extra, p.amount, style);
        else
            fx.Wave(work, p.amount, 0, style);
        return work;
    };
}

// A centre position not inside 0..size - 1 is the middle.
int centre(int position, int size) { return position >= 0 && position < size ? position : size / 2; }

// The operations by index.
const std::vector<Operation>& operations()
{
    using F = TvxBitmapFX;
    // Built once, on the first call. A lambda's position in the vector is its effect index, so an
    // entry cannot move without renumbering the tree.
    static const std::vector<Operation> table = {
        inPlace(&F::Contrast),       // 0
        inPlace(&F::Saturation),     // 1
        inPlace(&F::Brightness),     // 2
        inPlace(&F::GaussianBlur),   // 3
        inPlace(&F::SplitBlur),      // 4
        inPlace(&F::ColorNoise),     // 5
        inPlace(&F::MonoNoise),      // 6
        inPlace(&F::Smooth),         // 7
        inPlace(&F::Seamless),       // 8
        inPlace(&F::Mosaic),         // 9
        [](Bitmap& work, Bitmap& result, const Parameters& p) -> const Bitmap& { // 10
            fx.Twist(work, result, p.amount);
            return result;
        },
        [](Bitmap& work, Bitmap& result, const Parameters& p) -> const Bitmap& { // 11
            // The Fisheye bar's range of 55..100 becomes 0.55..1.0.
            fx.FishEye(work, result, p.amount / 100.0);
            return result;
        },
        wave(wvNormal),              // 12
        wave(wvExtra),               // 13
        wave(wvInference),           // 14
        [](Bitmap& work, Bitmap& result, const Parameters& p) -> const Bitmap& { // 15
            // Centres outside the picture fall to the middle: cx 400 on a width of 300 becomes
            // 150, and a negative cx does too.
            fx.SmoothRotate(work, result, centre(p.centreX, work.width()), centre(p.centreY, work.height()),
                            p.amount);
            return result;
        },
        inPlace(&F::SplitLight),     // 16
        wings(&F::Wings),            // 17
        wings(&F::WingsDown),        // 18
        wings(&F::WingsUp),          // 19
        wings(&F::WingsFold),        // 20
        wings(&F::WingsTouche),      // 21
        wings(&F::WingsFlyer),       // 22
        wings(&F::WingsFlipover),    // 23
        wings(&F::WingsWavy),        // 24
        [](Bitmap& work, Bitmap&, const Parameters&) -> const Bitmap& { // 25
            fx.AntiAlias(work);
            return work;
        },
        squeeze(sqHorizontal),       // 26
        squeeze(sqTop),              // 27
        squeeze(sqBottom),           // 28
        squeeze(sqDiamond),          // 29
        squeeze(sqWaste),            // 30
        squeeze(sqRound),            // 31
        squeeze(sqRoundDouble),      // 32
        inPlace(&F::Darkness),       // 33
        inPlace(&F::MandelbrotMask), // 34
        [](Bitmap& work, Bitmap& result, const Parameters& p) -> const Bitmap& { // 35
            // Source and map are both the source; result is a copy of it, work is the output.
            fx.Plasma(result, result, work, p.amount, std::max(p.extra, kPlasmaMinimumExtra));
            return work;
        },
        [](Bitmap& work, Bitmap&, const Parameters& p) -> const Bitmap& { // 36
            // Amount 0..100 maps to -2.25..0.55 and Turb 1..300 to about -1.49..1.2; the other
            // arguments are fixed.
            fx.MandelFlex(work, 16, p.amount * 0.028 - 2.25, p.extra * 0.009 - 1.5, 0.75, 1.5, true);
            return work;
        },
        inPlace(&F::Triangles),      // 37
    };
    return table;
}

TPainterEffectNode effect(std::string caption, int index, int maximum, int minimum, int position)
{
    return {std::move(caption), index, maximum, minimum, position, {}};
}

TPainterEffectNode group(std::string caption, std::vector<TPainterEffectNode> children)
{
    return {std::move(caption), -1, 0, 0, 0, std::move(children)};
}

} // namespace

const std::vector<TPainterEffectNode>& painterEffectTree()
{
    static const std::vector<TPainterEffectNode> tree = {
        effect("Contrast", 0, 100, 0, 0),
        effect("Saturation", 1, 255, 0, 0),
        effect("Brightness", 2, 100, 0, 0),
        group("Blur", {effect("Gaussian Blur", 3, 20, 0, 0), effect("Split Blur", 4, 30, 0, 0)}),
        group("Noise", {effect("Color", 5, 200, 0, 0), effect("Mono", 6, 200, 0, 0)}),
        effect("Smooth", 7, 20, 0, 0),
        effect("Seamless", 8, 15, 3, 5),
        effect("Mosaic", 9, 30, 2, 15),
        effect("Twist", 10, 50, 1, 10),
        effect("Fisheye", 11, 100, 55, 60),
        group("Wave", {effect("Normal", 12, 200, 1, 15), effect("Extra", 13, 200, 1, 15),
                       effect("Inference", 14, 10, 1, 1)}),
        effect("Rotate", 15, 360, 0, 0),
        effect("Split Light", 16, 10, 1, 1),
        group("Wings", {effect("Deep", 17, 400, 1, 1), effect("Down", 18, 400, 1, 1), effect("Up", 19, 400, 1, 1),
                        effect("Fold", 20, 400, 1, 1), effect("Touche", 21, 400, 1, 1),
                        effect("Flyer", 22, 400, 1, 1), effect("Flipover", 23, 400, 1, 1),
                        effect("Wavy", 24, 400, 1, 1)}),
        effect("AntiAlias", 25, 50, 1, 1),
        group("Squeeze", {effect("Horizontal", 26, 100, 0, 0), effect("Top", 27, 100, 0, 0),
                          effect("Bottom", 28, 100, 0, 0), effect("Diamond", 29, 100, 0, 0),
                          effect("Waste", 30, 100, 0, 0), effect("Round", 31, 100, 0, 0),
                          effect("Round 2", 32, 100, 0, 0)}),
        effect("Darkness", 33, 100, 0, 0),
        effect("MandelBrot", 34, 64, 1, 4),
        effect("Plasma", 35, 255, 1, 1),
        effect("MandelFlex", 36, 100, 0, 0),
        effect("Triangles", 37, 100, 5, 15),
    };
    return tree;
}

const TPainterEffectNode* findPainterEffect(int index)
{
    // Searches the top level and one level of children, which is as deep as the tree goes; index
    // >= 0 keeps a group's -1 from matching.
    for (const TPainterEffectNode& node : painterEffectTree()) {
        if (node.index == index && index >= 0)
            return &node;
        for (const TPainterEffectNode& child : node.children)
            if (child.index == index && index >= 0)
                return &child;
    }
    return nullptr;
}

Bitmap applyPainterEffect(const Bitmap& source, int index, const TPainterEffectParameters& parameters)
{
    Bitmap work = source;
    // An empty source is returned as it is, without being given a pixel format.
    if (!work.empty())
        work.setPixelFormat(pf24bit);
    // An index out of range returns the converted copy without touching the table.
    if (index < 0 || index >= kPainterEffectCount)
        return work;
    // Copied from the already converted work, so result starts with the same format and size.
    Bitmap result = work;
    const Bitmap& output = operations()[std::size_t(index)](work, result, parameters);
    // The operation returns a reference to one of the two locals, so its address decides which one
    // to move.
    return &output == &work ? std::move(work) : std::move(result);
}

std::vector<int> painterEffectSteps(int minimum, int maximum, int count, bool up)
{
    std::vector<int> amounts;
    // A count of 0 would divide by zero below, so counts under 1 return nothing.
    if (count < 1)
        return amounts;
    // Computed in long long so that maximum - minimum cannot overflow int. The division truncates:
    // 0..100 over 3 frames gives a step of 33, so Step Up yields 33, 66, 99 and Step Down yields
    // 67, 34, 1.
    const long long step = (static_cast<long long>(maximum) - minimum) / count;
    for (int i = 1; i <= count; ++i)
        amounts.push_back(int(up ? minimum + i * step : maximum - i * step));
    return amounts;
}
