// The converter windows on the offscreen platform, with their dialogs answered by the test:
// opening, converting, the proposed file names, abort by button and by closing, the preview and
// the errors they show.

#include "gif/gif_file_load.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif_test_support.h"
#include "platform/stream.h"
#include "qt_application_environment.h"
#include "scratch_dir.h"
#include "test_video.h"
#include "video/avi_player.h"
#include "video/avi_to_gif_window.h"
#include "video/conversion/video_reader.h"
#include "video/gif_to_avi_window.h"
#include "widgets/preview_image.h"

#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace giftest;

namespace {

// Answers the windows' dialogs: each file dialog gets the next answer (empty: cancelled); the
// file the dialog proposed and every error are noted.
struct ScriptedDialogs {
    std::vector<QString> answers;
    std::vector<QString> proposed;
    std::vector<QString> errors;

    ConverterHooks hooks()
    {
        ConverterHooks h;
        h.chooseFile = [this](QFileDialog* dialog) {
            proposed.push_back(dialog->selectedFiles().value(0));
            if (answers.empty())
                return QString();
            const QString answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        };
        h.error = [this](const QString&, const QString& text) { errors.push_back(text); };
        return h;
    }
};

QString q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// A small animation of five frames on a 24 x 16 screen.
void writeSmallGif(const std::filesystem::path& path)
{
    Bytes file = screen(24, 16, 4) + appExtension("NETSCAPE2.0", {Bytes{1, 0, 0}});
    for (int i = 0; i < 5; ++i) {
        std::vector<int> pixels;
        for (int p = 0; p < 24 * 16; ++p)
            pixels.push_back((p / 24 + i) % 16);
        file = file + gce(8, 1) + descriptor(0, 0, 24, 16) + literalImageData(pixels, 4);
    }
    file = file + Bytes{0x3B};
    writeFileAtomically(path, file.data(), file.size());
}

} // namespace

TEST(GifToAviWindow, SavesUnderTheNameTheDialogProposesAndPlaysTheResult)
{
    ScratchDir dir("gif2avi-window");
    writeSmallGif(dir / "walk.gif");
    ScriptedDialogs dialogs;
    Tgif2aviF window(nullptr, dialogs.hooks());
    EXPECT_EQ(window.windowTitle(), "GIF to AVI converter");
    EXPECT_FALSE(window.ButtonSave->isEnabled());
    EXPECT_TRUE(window.ButtonAbort->isHidden());

    dialogs.answers = {q(dir / "walk.gif")};
    window.OpenGIFClick();
    ASSERT_NE(window.gif(), nullptr);
    EXPECT_EQ(window.gif()->Images().Count(), 5);
    EXPECT_TRUE(window.GIFPicture->hasPicture());
    EXPECT_TRUE(window.ButtonSave->isEnabled());

    // Cancelled: nothing is written.
    window.SaveAVIClick();
    ASSERT_EQ(dialogs.proposed.size(), 2u);
    EXPECT_EQ(dialogs.proposed[1], q(dir / "walk.avi")); // the GIF's name with .avi, asked first
    EXPECT_FALSE(std::filesystem::exists(dir / "walk.avi"));

    dialogs.answers = {q(dir / "chosen.avi")};
    window.SaveAVIClick();
    EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors.front().toStdString();
    ASSERT_TRUE(std::filesystem::exists(dir / "chosen.avi"));
    EXPECT_FALSE(std::filesystem::exists(dir / "walk.avi"));
    VideoReader reader(dir / "chosen.avi");
    EXPECT_EQ(reader.width(), 24);
    EXPECT_EQ(window.fileName(), q(dir / "chosen.avi"));
    // The new AVI plays below; the buttons are back.
    EXPECT_TRUE(window.Animate->isOpen());
    EXPECT_TRUE(window.Animate->isPlaying());
    EXPECT_FALSE(window.Animate->currentFrame().isNull());
    EXPECT_TRUE(window.ButtonAbort->isHidden());
    EXPECT_FALSE(window.ButtonSave->isHidden());
    EXPECT_TRUE(window.ButtonOpen->isEnabled());
    EXPECT_TRUE(window.ProgressBar->isHidden());
}

TEST(GifToAviWindow, AbortAndClosingStopTheConversionWithoutAFile)
{
    ScratchDir dir("gif2avi-window-abort");
    writeSmallGif(dir / "walk.gif");
    ScriptedDialogs dialogs;
    Tgif2aviF window(nullptr, dialogs.hooks());
    ASSERT_TRUE(window.openGif(q(dir / "walk.gif")));
    window.show();
    const struct {
        const char* name;
        std::function<void()> stop;
    } ways[] = {
        {"Abort", [&] { window.ButtonAbort->click(); }},
        {"closing the window", [&] { window.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        bool wasConverting = false;
        // The conversion lets events through after each frame: the first one stops it.
        QTimer::singleShot(0, &window, [&] {
            wasConverting = window.converting();
            way.stop();
        });
        dialogs.answers = {q(dir / "out.avi")};
        window.SaveAVIClick();
        EXPECT_TRUE(wasConverting);
        EXPECT_FALSE(window.converting());
        EXPECT_FALSE(std::filesystem::exists(dir / "out.avi"));
        EXPECT_FALSE(window.Animate->isOpen());
        EXPECT_TRUE(window.ButtonOpen->isEnabled());
        EXPECT_TRUE(dialogs.errors.empty());
    }
}

TEST(GifToAviWindow, AFileThatIsNoGifIsReportedAndChangesNothing)
{
    ScratchDir dir("gif2avi-window-error");
    writeSmallGif(dir / "walk.gif");
    const std::string words = "no GIF";
    writeFileAtomically(dir / "words.gif", words.data(), words.size());
    ScriptedDialogs dialogs;
    Tgif2aviF window(nullptr, dialogs.hooks());
    dialogs.answers = {q(dir / "words.gif")};
    window.OpenGIFClick();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(dialogs.errors[0].contains("words.gif"));
    EXPECT_EQ(window.gif(), nullptr);
    EXPECT_FALSE(window.ButtonSave->isEnabled());
}

TEST(AviToGifWindow, ConvertsPlaysAndSavesUnderTheVideosName)
{
    ScratchDir dir("avi2gif-window");
    writeTestVideo(dir / "clip.avi", testVideo(40, 30, 8, 10, 1, "ffv1"));
    ScriptedDialogs dialogs;
    Tavi2gifF window(nullptr, dialogs.hooks());
    EXPECT_EQ(window.windowTitle(), "AVI to GIF converter");
    EXPECT_FALSE(window.ButtonConvert->isEnabled());
    EXPECT_FALSE(window.ButtonSave->isEnabled());

    dialogs.answers = {q(dir / "clip.avi")};
    window.OpenAVIClick();
    EXPECT_TRUE(window.ButtonConvert->isEnabled());
    EXPECT_TRUE(window.Animate->isPlaying());
    EXPECT_TRUE(window.Animate->showNextFrame());
    EXPECT_EQ(window.Animate->currentFrame().size(), QSize(40, 30));

    window.ConvertClick();
    EXPECT_TRUE(dialogs.errors.empty());
    ASSERT_NE(window.gif(), nullptr);
    EXPECT_EQ(window.gif()->Images().Count(), 8);
    EXPECT_TRUE(window.ButtonSave->isEnabled());
    EXPECT_TRUE(window.GIFPicture->hasPicture());
    EXPECT_EQ(window.ProgressBar->value(), window.ProgressBar->minimum());
    EXPECT_FALSE(window.ButtonConvert->isHidden());

    dialogs.answers = {q(dir / "saved.gif")};
    window.SaveGIFClick();
    ASSERT_EQ(dialogs.proposed.size(), 2u);
    EXPECT_EQ(dialogs.proposed[1], q(dir / "clip.gif"));
    const TGIFLoadResult saved = LoadGIFFile(dir / "saved.gif");
    EXPECT_EQ(saved.Error, "");
    EXPECT_EQ(saved.Image->Images().Count(), 8);
}

TEST(AviToGifWindow, ClosingTheWindowAbortsAndLeavesNoGif)
{
    ScratchDir dir("avi2gif-window-close");
    writeTestVideo(dir / "clip.avi", testVideo(40, 30, 8, 10, 1, "ffv1"));
    ScriptedDialogs dialogs;
    Tavi2gifF window(nullptr, dialogs.hooks());
    window.openVideo(q(dir / "clip.avi"));
    window.show();
    bool wasConverting = false;
    QTimer::singleShot(0, &window, [&] {
        wasConverting = window.converting();
        EXPECT_FALSE(window.ButtonOpen->isEnabled()); // no second run meanwhile
        EXPECT_TRUE(window.ButtonConvert->isHidden());
        window.close();
    });
    window.ConvertClick();
    EXPECT_TRUE(wasConverting);
    EXPECT_EQ(window.gif(), nullptr);
    EXPECT_FALSE(window.ButtonSave->isEnabled());
    EXPECT_FALSE(window.GIFPicture->hasPicture());
    EXPECT_TRUE(window.ButtonOpen->isEnabled());
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST(AviToGifWindow, AFileThatDoesNotPlaySaysSoAndConvertingItReportsWhy)
{
    ScratchDir dir("avi2gif-window-error");
    const std::string words = "no video";
    writeFileAtomically(dir / "words.avi", words.data(), words.size());
    ScriptedDialogs dialogs;
    Tavi2gifF window(nullptr, dialogs.hooks());
    window.openVideo(q(dir / "words.avi"));
    EXPECT_EQ(window.PanelAVICaption->text(), "Cannot preview AVI");
    EXPECT_FALSE(window.Animate->isOpen());
    EXPECT_TRUE(window.ButtonConvert->isEnabled()); // as for any file
    window.ConvertClick();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(dialogs.errors[0].startsWith("Failed to open AVI file")) << dialogs.errors[0].toStdString();
    EXPECT_TRUE(dialogs.errors[0].contains("words.avi"));
    EXPECT_EQ(window.gif(), nullptr);
    EXPECT_FALSE(window.ButtonSave->isEnabled());
    EXPECT_TRUE(window.ButtonOpen->isEnabled());
}

