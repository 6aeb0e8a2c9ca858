// The Painter Effects window as a person uses it: picking effects in the tree, the bars, the
// preview of the frame handed in, "Use", Cancel, "Add", "Step Up" and "Step Down".

#include "effects/bitmap_fx.h"
#include "effects/model/painter_effects.h"
#include "effects/window/painter_effects_window.h"
#include "platform/random.h"
#include "tests/effects/effect_test_images.h"
#include "tests/support/qt_application_environment.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PainterEffectsWindow : public testing::Test {
protected:
    void SetUp() override
    {
        window_ = std::make_unique<TPainterEffectsF>();
        TPainterEffectsF::Hooks hooks;
        hooks.append = [this](const Bitmap& picture) { appended_.push_back(picture); };
        hooks.frameCount = [this] { return frameCount_; };
        hooks.message = [this](const QString& text) { messages_ << text; };
        window_->setHooks(hooks);
    }

    // Opens the window on frame; run plays the user's part and returns the dialog's result.
    std::optional<Bitmap> open(const Bitmap& frame, const std::function<int()>& run)
    {
        return window_->editPicture(frame, [&](QDialog* dialog) {
            EXPECT_EQ(dialog, window_.get());
            return run();
        });
    }

    Bitmap expected(const Bitmap& frame, int index) const
    {
        return applyPainterEffect(frame, index, window_->parameters());
    }

    std::unique_ptr<TPainterEffectsF> window_;
    std::vector<Bitmap> appended_;
    int frameCount_ = 10;
    QStringList messages_;
};

TEST_F(PainterEffectsWindow, ChoosingAnEffectSetsItsRangeAndShowsItAtOnce)
{
    const Bitmap frame = rampBitmap(80, 50);
    window_->setSource(frame);
    EXPECT_EQ(window_->windowTitle(), "Painter Effects");
    EXPECT_TRUE(window_->picture().samePixels(frame)); // no effect yet: the frame itself
    window_->selectEffect(11);                         // "Fisheye"
    EXPECT_EQ(window_->EBar->minimum(), 55);
    EXPECT_EQ(window_->EBar->maximum(), 100);
    EXPECT_EQ(window_->EBar->value(), 60);
    Bitmap fishEye = frame;
    TvxBitmapFX().FishEye(frame, fishEye, 0.6);
    EXPECT_TRUE(window_->picture().samePixels(fishEye));
    EXPECT_EQ(window_->image->pixmap().width(), 80);

    // A node whose position the bar already has still shows its own effect: "Saturation" at 0
    // (grey), then "Contrast" at 0 is the frame again.
    window_->selectEffect(1);
    EXPECT_TRUE(window_->picture().samePixels(expected(frame, 1)));
    EXPECT_FALSE(window_->picture().samePixels(frame));
    window_->selectEffect(0);
    EXPECT_EQ(window_->EBar->value(), 0);
    EXPECT_TRUE(window_->picture().samePixels(frame));

    // Dragging a bar follows; a group node does nothing.
    window_->EBar->setValue(70);
    EXPECT_TRUE(window_->picture().samePixels(expected(frame, 0)));
    const Bitmap before = window_->picture();
    window_->EList->setCurrentItem(window_->EList->topLevelItem(3)); // "Blur"
    EXPECT_EQ(window_->currentEffect(), -1);
    window_->extrabar->setValue(200);
    EXPECT_TRUE(window_->picture().samePixels(before));
}

TEST_F(PainterEffectsWindow, RotateTurnsAboutTheFramesMiddle)
{
    const Bitmap frame = rampBitmap(120, 60);
    window_->setSource(frame);
    EXPECT_EQ(window_->cxbar->maximum(), 120);
    EXPECT_EQ(window_->cxbar->value(), 60);
    EXPECT_EQ(window_->cybar->maximum(), 60);
    EXPECT_EQ(window_->cybar->value(), 30);
    window_->selectEffect(15);
    window_->EBar->setValue(90);
    EXPECT_TRUE(window_->picture().samePixels(applyPainterEffect(frame, 15, {90, 1, 60, 30})));
    // The centre at the frame's width (the bar's end) is the middle too.
    window_->cxbar->setValue(120);
    EXPECT_TRUE(window_->picture().samePixels(applyPainterEffect(frame, 15, {90, 1, 60, 30})));
}

TEST_F(PainterEffectsWindow, ChangesTheWindowMakesItselfRenderOnce)
{
    // "Color" noise draws three numbers per pixel per rendering, so the generator tells how often
    // the window rendered.
    const Bitmap frame = rampBitmap(30, 20);
    Bitmap probe = frame;
    setRandomSeed(7);
    TvxBitmapFX().ColorNoise(probe, 0);
    const std::uint32_t afterOne = randomSeed();

    window_->setSource(frame);
    window_->selectEffect(11); // "Fisheye" 55..100 at 60: choosing "Color" changes range and position
    setRandomSeed(7);
    window_->selectEffect(5);
    EXPECT_EQ(randomSeed(), afterOne);
    // Opening on a frame sets the centre bars' ranges and positions: one rendering too.
    setRandomSeed(7);
    (void)open(frame, [] { return int(QDialog::Rejected); });
    EXPECT_EQ(randomSeed(), afterOne);

    // "Plasma" moves "Turb" up to 10 (it works with no less) and shows that.
    window_->extrabar->setValue(1);
    window_->selectEffect(35);
    EXPECT_EQ(window_->extrabar->value(), 10);
    EXPECT_TRUE(window_->picture().samePixels(applyPainterEffect(frame, 35, {1, 10, 15, 10})));
}

TEST_F(PainterEffectsWindow, EveryOpeningShowsTheFrameJustHandedIn)
{
    const Bitmap first = rampBitmap(40, 30);
    // A frame of the same size: the centre bars do not move, nothing but the opening renders.
    const Bitmap second = bgrBitmap(40, 30, std::vector<Bgr>(1200, Bgr{10, 200, 90}));
    window_->selectEffect(2); // "Brightness"
    window_->EBar->setValue(50);
    std::optional<Bitmap> used = open(first, [&] {
        window_->SpeedButton1->click(); // "Use"
        return window_->result();
    });
    ASSERT_TRUE(used.has_value());
    EXPECT_TRUE(used->samePixels(expected(first, 2)));
    // The next frame, used at once without touching anything: its picture, not the first's.
    used = open(second, [&] {
        window_->SpeedButton1->click();
        return window_->result();
    });
    ASSERT_TRUE(used.has_value());
    EXPECT_TRUE(used->samePixels(applyPainterEffect(second, 2, {50, 1, 20, 15})));
    // Cancel hands nothing back; the selection and bars stay for the next opening.
    EXPECT_FALSE(open(first, [&] {
                     window_->btncancel->click();
                     return window_->result();
                 }).has_value());
    EXPECT_EQ(window_->currentEffect(), 2);
    EXPECT_EQ(window_->EBar->value(), 50);

    // "Smooth" leaves the picture equal to the frame.
    window_->selectEffect(7);
    used = open(first, [&] {
        window_->SpeedButton1->click();
        return window_->result();
    });
    EXPECT_TRUE(used && used->samePixels(first));
}

TEST_F(PainterEffectsWindow, AddAndTheStepRunsAppendTheirPictures)
{
    const Bitmap frame = rampBitmap(24, 16);
    window_->setSource(frame);
    window_->selectEffect(9); // "Mosaic"
    window_->btnappend->click();
    ASSERT_EQ(appended_.size(), 1u);
    EXPECT_TRUE(appended_[0].samePixels(applyPainterEffect(frame, 9, {15, 1, 12, 8})));

    // "Step Up" with "Brightness" (0..100) and 10 frames: amounts 10, 20, ..., 100.
    appended_.clear();
    window_->selectEffect(2);
    window_->btnstep->click();
    ASSERT_EQ(appended_.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(appended_[std::size_t(i)].samePixels(applyPainterEffect(frame, 2, {10 * (i + 1), 1, 12, 8}))) << i;
    EXPECT_EQ(window_->EBar->value(), 100);

    // "Step Down" with "Mosaic" (2..30) and 4 frames: block sizes 23, 16, 9 and 2.
    appended_.clear();
    frameCount_ = 4;
    window_->selectEffect(9);
    window_->btnstepdown->click();
    ASSERT_EQ(appended_.size(), 4u);
    const int sizes[] = {23, 16, 9, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(appended_[std::size_t(i)].samePixels(applyPainterEffect(frame, 9, {sizes[i], 1, 12, 8}))) << i;
    EXPECT_TRUE(messages_.isEmpty());
}

} // namespace
