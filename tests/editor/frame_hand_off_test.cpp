// "Optimize" on a frame: the colour reduction window shown modally on that frame, its choice
// taken by every later assembly, the frame taking the reduced picture back on OK.

#include "color/window/color_reduction_window.h"
#include "gif/gif_frame_reduction.h"
#include "gif/gif_frame_bitmaps.h"
#include "editor/frame_list_box.h"
#include "editor/frame_strip.h"
#include "editor/frames/frame_document.h"
#include "editor/main_window.h"
#include "gif/gif_image.h"
#include "platform/bitmap.h"
#include "tests/support/frame_strip_probe.h"
#include "tests/support/scripted_main_window_test.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// A true-colour picture with far more than 256 colours.
Bitmap gradient(int width, int height, int seed)
{
    Bitmap bitmap(width, height, pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.setPixel(x, y, rgbColor(std::uint8_t(x * 6 + seed), std::uint8_t(y * 11), std::uint8_t((x + y) * 3)));
    return bitmap;
}

std::set<TColor> colorsOf(const Bitmap& bitmap)
{
    std::set<TColor> colors;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            colors.insert(bitmap.pixel(x, y));
    return colors;
}

bool samePixels(const Bitmap& a, const Bitmap& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

class FrameHandOffTest : public ScriptedMainWindowTest {
protected:
    void SetUp() override
    {
        // Each test starts from the process-wide defaults of a fresh program.
        DefaultReductionMethod = rdWebPalette;
        DefaultReductionBits = 8;
        DefaultDitherMethod = dtNearest;
        ScriptedMainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        reduce_ = std::make_unique<TPainterReduceF>();
        window_->setReduceWindow(reduce_.get());
        window_->Append(gradient(40, 20, 0));
        window_->Append(gradient(40, 20, 90));
    }

    // "Optimize" from the pop-up menu of frame index's picture.
    void optimizeFrame(int index)
    {
        popupOnStripFrame(*window_, index, QPoint(1, 1));
        window_->framepop->hide();
        window_->Optimize1->trigger();
    }

    const TGIFImage& createAnimation()
    {
        window_->Create1->trigger();
        EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
        EXPECT_NE(window_->previewGIF(), nullptr);
        return *window_->previewGIF();
    }

    // The window points at reduce_; it goes first.
    void TearDown() override { window_.reset(); }

    std::unique_ptr<TPainterReduceF> reduce_;
};

TEST_F(FrameHandOffTest, OKKeepsTheChoiceForCreateAndGivesTheFrameItsReducedPicture)
{
    const Bitmap original = window_->frames().picture(0);
    ASSERT_GT(colorsOf(original).size(), 256u);
    ASSERT_TRUE(window_->Optimize1->isEnabled());
    int shown = 0;
    modal_ = [&](QDialog* dialog) {
        ++shown;
        EXPECT_EQ(dialog, reduce_.get());
        // The window shows the frame it was opened on.
        EXPECT_TRUE(reduce_->sourcePicture().has_value() && samePixels(*reduce_->sourcePicture(), original));
        EXPECT_FALSE(reduce_->ImageBitmap->pixmap().isNull());
        // "Optimized" with 16 colours, Floyd-Steinberg, as a person picks them from the menus.
        emit reduce_->MenuPaletteOptimizedMenu->aboutToShow();
        reduce_->MenuPaletteOptimized16->trigger();
        reduce_->MenuDitheringFloydSteinberg->trigger();
        return int(QDialog::Accepted);
    };
    optimizeFrame(0);
    ASSERT_EQ(shown, 1);

    // The frame now holds its picture reduced with that choice; the other frame is untouched.
    Bitmap expected = original;
    reduceFrameBitmap(expected, rdQuantize, 4, dtFloydSteinberg);
    const Bitmap& frame = window_->frames().picture(0);
    EXPECT_TRUE(samePixels(frame, expected));
    EXPECT_LE(colorsOf(frame).size(), 16u);
    EXPECT_EQ(frame.width(), 40);
    EXPECT_GT(colorsOf(window_->frames().picture(1)).size(), 256u);

    // Create reduces every frame, the one never opened in the window too, that way.
    TGIFImage& gif = const_cast<TGIFImage&>(createAnimation());
    ASSERT_EQ(gif.Images().Count(), 2);
    EXPECT_TRUE(samePixels(frameBitmap(gif, 0), expected));
    Bitmap second = gradient(40, 20, 90);
    reduceFrameBitmap(second, rdQuantize, 4, dtFloydSteinberg);
    EXPECT_TRUE(samePixels(frameBitmap(gif, 1), second));
    EXPECT_LE(colorsOf(frameBitmap(gif, 1)).size(), 16u);
    EXPECT_EQ(ChosenPaletteMethod, rdQuantize);
    EXPECT_EQ(ChosenDitherMethod, dtFloydSteinberg);
    EXPECT_EQ(DefaultReductionBits, 4);
}

TEST_F(FrameHandOffTest, CancelChangesNeitherTheFrameNorTheChoice)
{
    const Bitmap original = window_->frames().picture(1);
    modal_ = [&](QDialog*) {
        emit reduce_->MenuPaletteOptimizedMenu->aboutToShow();
        reduce_->MenuPaletteOptimized8->trigger();
        reduce_->MenuPaletteMonochrome->trigger();
        reduce_->MenuDitheringNearest->trigger();
        reduce_->MenuDitheringStable->trigger();
        reduce_->ButtonConvert->click(); // writes the menus' choice into the defaults
        return int(QDialog::Rejected);
    };
    optimizeFrame(1);
    EXPECT_TRUE(samePixels(window_->frames().picture(1), original));
    EXPECT_FALSE(reduce_->MenuDitheringStable->isChecked());
    EXPECT_TRUE(reduce_->MenuPaletteOptimizedWindows256->isChecked());
    EXPECT_TRUE(reduce_->MenuPaletteOptimized256->isChecked());
    EXPECT_TRUE(reduce_->MenuDitheringFloydSteinberg->isChecked());
    EXPECT_EQ(DefaultReductionBits, 8);
    EXPECT_EQ(DefaultReductionMethod, rdWebPalette);
    EXPECT_EQ(DefaultDitherMethod, dtNearest);

    // The start-up choice still reduces the animation: far more than two colours.
    TGIFImage& gif = const_cast<TGIFImage&>(createAnimation());
    EXPECT_GT(colorsOf(frameBitmap(gif, 1)).size(), 16u);
    EXPECT_EQ(ChosenPaletteMethod, rdQuantizeWindows);
}

TEST_F(FrameHandOffTest, FromTheFrameListItWorksOnTheCurrentFrameAndWithoutOneOnNothing)
{
    int shown = 0;
    modal_ = [&](QDialog*) {
        ++shown;
        reduce_->MenuPaletteMonochrome->trigger();
        return int(QDialog::Accepted);
    };
    window_->frames().setCurrentIndex(-1);
    emit window_->List->customContextMenuRequested(QPoint(1, 1));
    window_->framepop->hide();
    window_->Optimize1->trigger();
    EXPECT_EQ(shown, 0);

    window_->frames().setCurrentIndex(1);
    emit window_->List->customContextMenuRequested(QPoint(1, 1));
    window_->framepop->hide();
    window_->Optimize1->trigger();
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(colorsOf(window_->frames().picture(1)), (std::set<TColor>{clBlack, clWhite}));
    EXPECT_GT(colorsOf(window_->frames().picture(0)).size(), 256u);
}

} // namespace
