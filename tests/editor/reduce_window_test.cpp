/*
 * Tests the GIF colour-reduction window, TPainterReduceF: the captions and radio groups of its
 * menus at start-up, how menu choices change the process-wide reduction defaults, and what Convert
 * and ReduceFrame produce. Each test gets a fresh window from SetUp, and TearDown puts back the
 * globals the fixture saved, so a choice made in one test cannot change the start of the next. The
 * frame test rebuilds the expected result by calling reduceFrameToPalette with a variance palette
 * directly, so the window must take that same palette and dither path to pass.
 */
#include "color/reduce_to_palette.h"
#include "color/variance_quantizer.h"
#include "color/window/color_reduction_window.h"
#include "gif/gif_frame_reduction.h"
#include "gif/gif_image.h"
#include "platform/bitmap.h"
#include "platform/stream.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The process-wide reduction defaults, restored after each test.
class ReduceWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Widgets need a QApplication; the assertion stops the test early if the runner did not
        // create one.
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
        window_ = std::make_unique<TPainterReduceF>();
        // Messages go into messages_ so tests can compare their exact text.
        window_->message = [this](const QString& text) { messages_ << text; };
    }
    void TearDown() override
    {
        // Restores every global these tests can change, whether or not the test changed it.
        DefaultReductionMethod = method_;
        DefaultReductionBits = bits_;
        DefaultDitherMethod = dither_;
        ChosenPaletteMethod = chosenPalette_;
        ChosenDitherMethod = chosenDither_;
    }

    std::unique_ptr<TPainterReduceF> window_;
    QStringList messages_;
    // These initializers run when the fixture is constructed, before SetUp and the test body, so
    // they hold the values in force before the test.
    TReductionMethod method_ = DefaultReductionMethod;
    int bits_ = DefaultReductionBits;
    TDitherMethod dither_ = DefaultDitherMethod;
    TReductionMethod chosenPalette_ = ChosenPaletteMethod;
    TDitherMethod chosenDither_ = ChosenDitherMethod;
};

QStringList captions(const QMenu* menu)
{
    // Separators have no caption and are skipped, so the list holds only item texts.
    QStringList result;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            result << action->text();
    return result;
}

// A picture of 48 x 32 with a ramp of several hundred colours.
Bitmap rampFrame()
{
    // Red rises by 5 per column, green by 8 per row, and blue is x*y mod 256, so most pixels
    // differ; for example, (10,3) is rgb(50,24,30).
    Bitmap frame(48, 32, pf24bit);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x)
            frame.setPixel(x, y, rgbColor(std::uint8_t(x * 5), std::uint8_t(y * 8), std::uint8_t((x * y) % 256)));
    return frame;
}

TEST_F(ReduceWindowTest, StartUpStateOfTheMenusAndTheWindow)
{
    EXPECT_EQ(window_->objectName(), "PainterReduceF");
    EXPECT_EQ(window_->windowTitle(), "GIF Optimizer");
    // The window offers neither a minimize nor a maximize button.
    EXPECT_FALSE(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window_->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window_->MenuPalette->title(), "&Palette");
    EXPECT_EQ(captions(window_->MenuPalette),
              (QStringList{"&None", "&Windows system (20 colors)", "W&indows halftone (256 colors)",
                           "W&in&dows grayscale (4 colors)", "&Monochrome (black/white)", "&Grayscale (256 shades)",
                           "N&etscape (216 colors)", "&Optimized (256 colors)", "&Optimized Windows (256 colors)",
                           "Optimized for all frames"}));
    EXPECT_EQ(captions(window_->MenuPaletteOptimizedMenu),
              (QStringList{"8 colors", "16 colors", "32 colors", "64 colors", "128 colors", "256 colors"}));
    EXPECT_EQ(window_->MenuDithering->title(), "&Dithering");
    EXPECT_EQ(captions(window_->MenuDithering), (QStringList{"&Floyd Steinberg", "&Nearest color", "Stucki", "Burkes",
                                                             "Sierra", "JaJuNi", "SteveArche",
                                                             "Hold still between frames"}));

    // Exactly one item of each radio group is checked.
    auto checked = [](const QMenu* menu) {
        QStringList result;
        for (const QAction* action : menu->actions())
            if (action->isChecked())
                result << action->objectName();
        return result;
    };
    EXPECT_EQ(checked(window_->MenuPalette), QStringList{"MenuPaletteOptimizedWindows256"});
    EXPECT_EQ(checked(window_->MenuPaletteOptimizedMenu), QStringList{"MenuPaletteOptimized256"});
    EXPECT_EQ(checked(window_->MenuDithering), QStringList{"MenuDitheringFloydSteinberg"});
    // The item data is the number of bits: 8 colours is 2^3, so 3, and 128 colours is 2^7, so 7.
    EXPECT_EQ(window_->MenuPaletteOptimized8->data().toInt(), 3);
    EXPECT_EQ(window_->MenuPaletteOptimized128->data().toInt(), 7);

    EXPECT_EQ(window_->sizecap->text(), "size=");
    EXPECT_EQ(window_->ButtonConvert->text(), "Convert");
    EXPECT_EQ(window_->ProgressBar->minimum(), 0);
    EXPECT_EQ(window_->ProgressBar->maximum(), 100);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->resize(613, 331);
    QCoreApplication::processEvents();
    ASSERT_EQ(window_->width(), 613);
    // 613 / 2 = 306.5, stored as 306.
    EXPECT_EQ(window_->PanelSource->width(), 306); // half the width, rounded toward zero
}

TEST_F(ReduceWindowTest, RadioGroupsAndTheBitsOfTheOptimizedPalette)
{
    // Starting at 8 makes the change visible: 16 colours is 2^4, so the trigger must set 4.
    DefaultReductionBits = 8;
    window_->MenuPaletteOptimized16->trigger();
    EXPECT_EQ(DefaultReductionBits, 4);
    EXPECT_TRUE(window_->MenuPaletteOptimized16->isChecked());
    EXPECT_FALSE(window_->MenuPaletteOptimized256->isChecked());
    // Checking Monochrome unchecks the start-up item, which shows that the palette items form one
    // exclusive group.
    window_->MenuPaletteMonochrome->trigger();
    EXPECT_TRUE(window_->MenuPaletteMonochrome->isChecked());
    EXPECT_FALSE(window_->MenuPaletteOptimizedWindows256->isChecked());
    EXPECT_EQ(DefaultReductionBits, 4); // the bits stay

    // Opening the Optimized submenu checks its item.
    emit window_->MenuPaletteOptimizedMenu->aboutToShow();
    EXPECT_TRUE(window_->MenuPaletteOptimized->isChecked());
    EXPECT_FALSE(window_->MenuPaletteMonochrome->isChecked());

    // The halftone item never shows the palette display notice here.
    window_->MenuPaletteWindows256->trigger();
    EXPECT_TRUE(window_->MenuPaletteWindows256->isChecked());
    EXPECT_TRUE(messages_.isEmpty());

    window_->MenuDitheringSierra->trigger();
    EXPECT_TRUE(window_->MenuDitheringSierra->isChecked());
    EXPECT_FALSE(window_->MenuDitheringFloydSteinberg->isChecked());
}

TEST_F(ReduceWindowTest, ConvertWithoutAPictureOnlySaysSo)
{
    // With no source picture, Convert only reports this; the size caption keeps its start-up text
    // and the button stays enabled.
    window_->ButtonConvertClick();
    EXPECT_EQ(messages_, QStringList{"No bitmap to convert!"});
    EXPECT_EQ(window_->sizecap->text(), "size=");
    EXPECT_TRUE(window_->ButtonConvert->isEnabled());
}

TEST_F(ReduceWindowTest, OptimizedForAllFramesReducesFramesPreviewsAndReachesTheAssembly)
{
    TPainterReduceF& window = *window_;
    EXPECT_EQ(window.MenuPaletteAnimation->text(), "Optimized for all frames");
    EXPECT_EQ(window.MenuPalette->actions().last(), window.MenuPaletteAnimation);
    // Until the animation item is chosen, AnimationReduction reports no shared palette.
    EXPECT_FALSE(window.AnimationReduction().animationPalette);

    window.MenuPaletteAnimation->trigger();
    window.MenuDitheringSierra->trigger();
    EXPECT_TRUE(window.MenuPaletteAnimation->isChecked());
    EXPECT_FALSE(window.MenuPaletteOptimizedWindows256->isChecked());
    const TPainterReduceF::AnimationChoice choice = window.AnimationReduction();
    EXPECT_TRUE(choice.animationPalette);
    EXPECT_EQ(choice.dither, dtSierra);
    // Stable dithering stays off until its own item is triggered, and it is independent of the
    // chosen method.
    EXPECT_FALSE(choice.stable);
    EXPECT_EQ(window.MenuDitheringStable->text(), "Hold still between frames");
    EXPECT_TRUE(window.MenuDitheringStable->isCheckable());
    EXPECT_TRUE(window.MenuDitheringStable->statusTip().contains("only the changed pixels are dithered"));
    window.MenuDitheringStable->trigger();
    EXPECT_TRUE(window.AnimationReduction().stable);
    EXPECT_TRUE(window.MenuDitheringSierra->isChecked()); // the method stays

    // A frame on its own gets the palette of its own pixels, dithered as the first frame of a
    // stable assembly is (three quarters of the error spread).
    Bitmap frame = rampFrame();
    // ReduceFrame records its palette and dither choice in the Chosen globals and turns the
    // picture into 8-bit.
    window.ReduceFrame(frame);
    EXPECT_EQ(ChosenPaletteMethod, rdPalette);
    EXPECT_EQ(ChosenDitherMethod, dtSierra);
    EXPECT_EQ(DefaultReductionMethod, rdQuantize); // what a GIF image made on its own uses
    ASSERT_EQ(frame.pixelFormat(), pf8bit);
    Bitmap expected = rampFrame();
    // The hold's errorShare set to kStableErrorShare, together with a 256-colour variance palette
    // of the frame's own pixels, is the path ReduceFrame must match. fullError uses no hold, and
    // it must differ, which proves the reduced share is really applied.
    TReductionHold stable;
    stable.errorShare = TReductionHold::kStableErrorShare;
    reduceFrameToPalette(expected, MakeVariancePalette({&expected}, 256), dtSierra, &stable);
    Bitmap fullError = rampFrame();
    reduceFrameToPalette(fullError, MakeVariancePalette({&fullError}, 256), dtSierra);
    EXPECT_FALSE(frame.samePixels(fullError));
    EXPECT_TRUE(frame.samePixels(expected));

    // The preview converts with the same choice and shows the size of its GIF.
    window.setSourcePicture(rampFrame());
    window.ButtonConvertClick();
    ASSERT_TRUE(window.convertedPicture().has_value());
    const Bitmap& shown = *window.convertedPicture();
    // This counts the pixels whose colours differ; zero means the preview equals the reduction
    // made by hand.
    int differ = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            differ += shown.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differ, 0);
    // The caption must give the byte count of a one-image GIF built from the expected picture.
    TGIFImage gif;
    gif.Add(expected);
    MemoryStream stream;
    gif.SaveToStream(stream);
    EXPECT_EQ(window.sizecap->text(), QString("Size= %1 bytes").arg(stream.size()));
}

} // namespace
