// The Painter Effects window's work without its widgets: the effect tree, the parameters each
// effect runs with, the result starting as the source, and the amounts of "Step Up" and
// "Step Down".

#include "effect_test_images.h"
#include "effects/bitmap_fx.h"
#include "effects/model/painter_effects.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

const TvxBitmapFX fx;

std::vector<std::string> captions(const std::vector<TPainterEffectNode>& nodes)
{
    std::vector<std::string> out;
    for (const TPainterEffectNode& node : nodes)
        out.push_back(node.caption);
    return out;
}

} // namespace

TEST(PainterEffects, TreeOrderAndEveryIndexOnce)
{
    EXPECT_EQ(captions(painterEffectTree()),
              (std::vector<std::string>{"Contrast", "Saturation", "Brightness", "Blur", "Noise", "Smooth", "Seamless",
                                        "Mosaic", "Twist", "Fisheye", "Wave", "Rotate", "Split Light", "Wings",
                                        "AntiAlias", "Squeeze", "Darkness", "MandelBrot", "Plasma", "MandelFlex",
                                        "Triangles"}));
    std::set<int> indexes;
    for (const TPainterEffectNode& node : painterEffectTree()) {
        EXPECT_EQ(node.index < 0, !node.children.empty()) << node.caption;
        if (node.index >= 0)
            indexes.insert(node.index);
        for (const TPainterEffectNode& child : node.children)
            indexes.insert(child.index);
    }
    EXPECT_EQ(indexes.size(), std::size_t(kPainterEffectCount));
    EXPECT_EQ(*indexes.begin(), 0);
    EXPECT_EQ(*indexes.rbegin(), kPainterEffectCount - 1);
    // A few ranges (maximum, minimum, position) and the captions of grouped effects.
    const struct {
        int index;
        const char* caption;
        int maximum, minimum, position;
    } ranges[] = {{8, "Seamless", 15, 3, 5},  {11, "Fisheye", 100, 55, 60},   {14, "Inference", 10, 1, 1},
                  {17, "Deep", 400, 1, 1},    {32, "Round 2", 100, 0, 0},     {34, "MandelBrot", 64, 1, 4},
                  {37, "Triangles", 100, 5, 15}};
    for (const auto& r : ranges) {
        const TPainterEffectNode* node = findPainterEffect(r.index);
        ASSERT_NE(node, nullptr) << r.index;
        EXPECT_EQ(node->caption, r.caption);
        EXPECT_EQ(node->maximum, r.maximum) << r.caption;
        EXPECT_EQ(node->minimum, r.minimum) << r.caption;
        EXPECT_EQ(node->position, r.position) << r.caption;
    }
    EXPECT_EQ(findPainterEffect(-1), nullptr);
    EXPECT_EQ(findPainterEffect(38), nullptr);
}

TEST(PainterEffects, EffectsRunWithTheBarsTheTableNames)
{
    const Bitmap source = rampBitmap(120, 60);
    const auto apply = [&](int index, TPainterEffectParameters p) { return applyPainterEffect(source, index, p); };
    // run gets a copy of the source to change (in place) and one to draw into; returns which.
    const auto expect = [&](const char* what, const Bitmap& got,
                            const std::function<const Bitmap&(Bitmap& work, Bitmap& result)>& run) {
        Bitmap work = source, result = source;
        const Bitmap& expected = run(work, result);
        EXPECT_FALSE(expected.samePixels(source)) << what << ": the effect changes the picture";
        EXPECT_TRUE(got.samePixels(expected)) << what;
    };
    // Rotate about the bars' centre; a centre at the width (or height) is the middle.
    expect("Rotate 90 about (60, 30)", apply(15, {90, 1, 60, 30}),
           [](Bitmap& w, Bitmap& r) -> const Bitmap& {
               fx.SmoothRotate(w, r, 60, 30, 90);
               return r;
           });
    EXPECT_TRUE(apply(15, {90, 1, 120, 60}).samePixels(apply(15, {90, 1, 60, 30})));
    EXPECT_FALSE(apply(15, {90, 1, 10, 30}).samePixels(apply(15, {90, 1, 60, 30})));
    expect("Fisheye 60 is the amount 0.6", apply(11, {60, 1, 0, 0}),
           [](Bitmap& w, Bitmap& r) -> const Bitmap& {
               fx.FishEye(w, r, 0.6);
               return r;
           });
    expect("Inference: amount from Turb, inference from the main bar", apply(14, {3, 4, 0, 0}),
           [](Bitmap& w, Bitmap&) -> const Bitmap& {
               fx.Wave(w, 4, 3, wvInference);
               return w;
           });
    expect("Wings: amplitude Turb, period the main bar", apply(22, {40, 7, 0, 0}),
           [](Bitmap& w, Bitmap& r) -> const Bitmap& {
               fx.WingsFlyer(w, r, 7, 40);
               return r;
           });
    expect("MandelFlex", apply(36, {50, 100, 0, 0}),
           [](Bitmap& w, Bitmap&) -> const Bitmap& {
               fx.MandelFlex(w, 16, 50 * 0.028 - 2.25, 100 * 0.009 - 1.5, 0.75, 1.5, true);
               return w;
           });
    // Plasma works with a Turb of at least 10.
    EXPECT_TRUE(apply(35, {30, 1, 0, 0}).samePixels(apply(35, {30, 10, 0, 0})));
    expect("Plasma", apply(35, {30, 64, 0, 0}), [&](Bitmap& w, Bitmap&) -> const Bitmap& {
        fx.Plasma(source, source, w, 30, 64);
        return w;
    });
    // "Smooth" leaves the picture equal to the frame; so does a group or no effect.
    for (int index : {7, -1, 38})
        EXPECT_TRUE(apply(index, {20, 1, 0, 0}).samePixels(source)) << index;
}

TEST(PainterEffects, ResultsStartAsTheSourceWhateverCameBefore)
{
    // "Round" with the amount 0 draws every row into an empty span: what shows is the result
    // bitmap as it started, which is the source, never an earlier frame or a blank picture.
    const Bitmap first = rampBitmap(30, 20);
    const Bitmap second = bgrBitmap(30, 20, std::vector<Bgr>(600, Bgr{9, 99, 199}));
    (void)applyPainterEffect(first, 31, {50, 1, 0, 0});
    EXPECT_TRUE(applyPainterEffect(second, 31, {0, 1, 0, 0}).samePixels(second));
    // Rotating leaves the corners the turn does not reach as the source has them.
    const Bitmap turned = applyPainterEffect(first, 15, {45, 1, 15, 10});
    EXPECT_EQ(bgrAt(turned, 0, 0), bgrAt(first, 0, 0));
    EXPECT_EQ(bgrAt(turned, 29, 19), bgrAt(first, 29, 19));
    // An indexed frame gives a 24-bit picture of its size; the frame itself is not changed.
    Bitmap indexed(8, 6, pf8bit);
    const Bitmap copy = indexed;
    const Bitmap out = applyPainterEffect(indexed, 0, {50, 1, 0, 0});
    EXPECT_EQ(out.pixelFormat(), pf24bit);
    EXPECT_EQ(out.width(), 8);
    EXPECT_TRUE(indexed.samePixels(copy));
    EXPECT_EQ(applyPainterEffect(Bitmap(), 10, {10, 1, 0, 0}).width(), 0);
}

TEST(PainterEffects, StepRunsCoverTheRangeInFrameCountSteps)
{
    const struct {
        int minimum, maximum, count;
        bool up;
        std::vector<int> amounts;
    } cases[] = {
        {0, 100, 10, true, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}}, // "Brightness" up
        {2, 30, 4, false, {23, 16, 9, 2}},                              // "Mosaic" down
        {55, 100, 4, true, {66, 77, 88, 99}},                           // a remainder is left out
        {1, 10, 20, true, std::vector<int>(20, 1)},                     // step 0: the same amount
        {1, 10, 20, false, std::vector<int>(20, 10)},
        {0, 100, 0, true, {}},
        {0, 100, -3, false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(painterEffectSteps(c.minimum, c.maximum, c.count, c.up), c.amounts)
            << c.minimum << ".." << c.maximum << " " << c.count << (c.up ? " up" : " down");
}
