// The converter windows on the offscreen platform, with their dialogs answered by the test:
// opening, converting, the proposed file names, abort by button and by closing, the preview and
// the errors they show.

#include "gif/gif_file_load.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif/gif_limits.h"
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

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace giftest;

namespace {

// Answers the windows' dialogs: each file dialog gets the next answer (empty: cancelled); the
// file the dialog proposed and every error are noted.
struct ScriptedDialogs {
    // Answers for the file dialogs, taken from the front; when none is left the dialog counts as
    // cancelled.
    std::vector<QString> answers;
    // One entry for every dialog shown, answered or cancelled: the first file it had selected when
    // it came up.
    std::vector<QString> proposed;
    std::vector<QString> errors;

    ConverterHooks hooks()
    {
        ConverterHooks h;
        h.chooseFile = [this](QFileDialog* dialog) {
            // value(0) yields an empty string when the dialog selected nothing, so a dialog with
            // no proposal still adds an entry.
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

// Turns a path into the QString form the windows and the dialog hooks use, so both can be
// compared.
QString q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// A small animation of five frames on a 24 x 16 screen.
void writeSmallGif(const std::filesystem::path& path)
{
    // A 24 by 16 screen with the looping application extension before the frames.
    Bytes file = screen(24, 16, 4) + appExtension("NETSCAPE2.0", {Bytes{1, 0, 0}});
    for (int i = 0; i < 5; ++i) {
        std::vector<int> pixels;
        for (int p = 0; p < 24 * 16; ++p)
            pixels.push_back((p / 24 + i) % 16);
        file = file + gce(8, 1) + descriptor(0, 0, 24, 16) + literalImageData(pixels, 4);
    }
    // 0x3B is the GIF trailer that ends the file.
    file = file + Bytes{0x3B};
    writeFileAtomically(path, file.data(), file.size());
}

} // namespace

TEST(GifToAviWindow, SavesUnderTheNameTheDialogProposesAndPlaysTheResult)
{
    ScratchDir dir("gif2avi-window");
    writeSmallGif(dir / "walk.gif");
    ScriptedDialogs dialogs;
    // No parent window; every file dialog and error goes through the scripted hooks.
    Tgif2aviF window(nullptr, dialogs.hooks());
    EXPECT_EQ(window.windowTitle(), "GIF to AVI converter");
    EXPECT_FALSE(window.ButtonSave->isEnabled());
    EXPECT_TRUE(window.ButtonAbort->isHidden());

    // The only answer goes to the open dialog, so the first save below finds the queue empty.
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
    // The streamed message is evaluated only when the expectation fails, that is when errors holds
    // something.
    EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors.front().toStdString();
    ASSERT_TRUE(std::filesystem::exists(dir / "chosen.avi"));
    // The proposed name is not written as well when another file is chosen.
    EXPECT_FALSE(std::filesystem::exists(dir / "walk.avi"));
    // Reading the result back as a video shows it keeps the GIF's width of 24.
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
    // Both ways run in turn on the same window, each with a fresh conversion, so the second also
    // checks that the window works again after the first stop.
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
            // Recorded so the test proves the stop came while the conversion was running and not
            // after it ended.
            wasConverting = window.converting();
            way.stop();
        });
        // A new answer each round, since the first round took the last one.
        dialogs.answers = {q(dir / "out.avi")};
        window.SaveAVIClick();
        EXPECT_TRUE(wasConverting);
        EXPECT_FALSE(window.converting());
        // A stopped conversion leaves no partial file behind and nothing to play.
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
    // Six bytes of text that cannot be read as a GIF.
    const std::string words = "no GIF";
    writeFileAtomically(dir / "words.gif", words.data(), words.size());
    ScriptedDialogs dialogs;
    Tgif2aviF window(nullptr, dialogs.hooks());
    dialogs.answers = {q(dir / "words.gif")};
    window.OpenGIFClick();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(dialogs.errors[0].contains("words.gif"));
    // A failed open keeps no image, so saving stays disabled.
    EXPECT_EQ(window.gif(), nullptr);
    EXPECT_FALSE(window.ButtonSave->isEnabled());
}

TEST(AviToGifWindow, ConvertsPlaysAndSavesUnderTheVideosName)
{
    ScratchDir dir("avi2gif-window");
    // Eight frames of 40 by 30, stored losslessly.
    writeTestVideo(dir / "clip.avi", testVideo(40, 30, 8, 10, 1, "ffv1"));
    ScriptedDialogs dialogs;
    Tavi2gifF window(nullptr, dialogs.hooks());
    EXPECT_EQ(window.windowTitle(), "AVI to GIF converter");
    EXPECT_FALSE(window.ButtonConvert->isEnabled());
    EXPECT_FALSE(window.ButtonSave->isEnabled());

    dialogs.answers = {q(dir / "clip.avi")};
    window.OpenAVIClick();
    EXPECT_TRUE(window.ButtonConvert->isEnabled());
    // Opening starts the preview at once; showNextFrame confirms a frame of the video's own size
    // can be decoded.
    EXPECT_TRUE(window.Animate->isPlaying());
    EXPECT_TRUE(window.Animate->showNextFrame());
    EXPECT_EQ(window.Animate->currentFrame().size(), QSize(40, 30));

    // ConvertClick returns only after the conversion, so its results are checked right away.
    window.ConvertClick();
    EXPECT_TRUE(dialogs.errors.empty());
    ASSERT_TRUE(window.conversion().completed);
    EXPECT_EQ(window.conversion().frames, 8);
    ASSERT_TRUE(std::filesystem::exists(window.gifFile()));
    EXPECT_TRUE(window.ButtonSave->isEnabled());
    // The GIF written plays in the GIF panel.
    EXPECT_TRUE(window.GIFPlayer->isOpen());
    EXPECT_TRUE(window.GIFPlayer->isPlaying());
    EXPECT_EQ(window.GIFPlayer->currentFrame().size(), QSize(40, 30));
    EXPECT_TRUE(window.LabelWarning->isHidden());
    // The progress bar is back at its minimum once the conversion ends.
    EXPECT_EQ(window.ProgressBar->value(), window.ProgressBar->minimum());
    EXPECT_FALSE(window.ButtonConvert->isHidden());

    dialogs.answers = {q(dir / "saved.gif")};
    window.SaveGIFClick();
    // proposed[1] is the save dialog's proposal: the video's name with .gif, in the same folder.
    ASSERT_EQ(dialogs.proposed.size(), 2u);
    EXPECT_EQ(dialogs.proposed[1], q(dir / "clip.gif"));
    const TGIFLoadResult saved = LoadGIFFile(dir / "saved.gif");
    EXPECT_EQ(saved.Error, "");
    EXPECT_EQ(saved.Image->Images().Count(), 8);

    // The temporary GIF goes with the window.
    const std::filesystem::path temporary = window.gifFile();
    window.openVideo(q(dir / "clip.avi"));
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_TRUE(window.gifFile().empty());
}

TEST(AviToGifWindow, ConvertsThePartRateAndWidthChosenWhateverTheLength)
{
    ScratchDir dir("avi2gif-window-part");
    writeTestVideo(dir / "clip.mkv", testVideo(40, 30, 30, 10, 1, "mpeg4")); // 3 seconds
    ScriptedDialogs dialogs;
    Tavi2gifF window(nullptr, dialogs.hooks());
    window.openVideo(q(dir / "clip.mkv"));
    // From 0.5 s, 2 s at 5 frames a second gives 2 * 5 = 10 frames; a width of 20 keeps 40 by 30's
    // proportions, so the height is 15.
    window.EditStart->setValue(0.5);
    window.EditDuration->setValue(2);
    window.EditFps->setValue(5);
    window.EditWidth->setValue(20);
    // Written frame by frame: frames beyond what the GIF library holds in memory convert too.
    const TGIFLimits saved = GIFLimits();
    // Room for just two 20 by 15 frames; ten frames only convert when each frame is written out as
    // it is made.
    GIFLimits().MaxImagePixels = 20 * 15 * 2;
    window.ConvertClick();
    // Restored before the assertions, so a failure does not leave later tests with the small
    // limit.
    GIFLimits() = saved;
    ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors.front().toStdString();
    EXPECT_EQ(window.conversion().frames, 10);
    const TGIFLoadResult read = LoadGIFFile(window.gifFile());
    ASSERT_EQ(read.Error, "");
    EXPECT_EQ(read.Image->GetWidth(), 20);
    EXPECT_EQ(read.Image->GetHeight(), 15);
    EXPECT_EQ(read.Image->Images().Count(), 10);
}

TEST(AviToGifWindow, AVideoCutShortConvertsAndTheWindowSaysSo)
{
    ScratchDir dir("avi2gif-window-cut");
    TestVideo video = testVideo(40, 30, 100, 25, 1, "mpeg4");
    // faststart places the index at the front of the file, so its first half still opens.
    video.muxerOptions = "movflags=+faststart";
    writeTestVideo(dir / "whole.mp4", video);
    // The cut copy holds fewer than the 100 frames the file announces, which the window reports
    // once the conversion is done.
    writeFirstHalf(dir / "whole.mp4", dir / "half.mp4");
    ScriptedDialogs dialogs;
    Tavi2gifF window(nullptr, dialogs.hooks());
    window.openVideo(q(dir / "half.mp4"));
    window.ConvertClick();
    EXPECT_TRUE(dialogs.errors.empty());
    ASSERT_TRUE(window.conversion().completed);
    const std::int64_t frames = window.conversion().frames;
    EXPECT_LT(frames, 100);
    EXPECT_FALSE(window.LabelWarning->isHidden());
    EXPECT_EQ(window.LabelWarning->text(),
              "half.mp4: the video ends early: " + QString::number(frames) + " of 100 frames");
    EXPECT_TRUE(window.ButtonSave->isEnabled());

    // Opening a complete video hides the warning before any conversion, and converting all 100
    // frames leaves it hidden.
    window.openVideo(q(dir / "whole.mp4"));
    EXPECT_TRUE(window.LabelWarning->isHidden());
    window.ConvertClick();
    EXPECT_EQ(window.conversion().frames, 100);
    EXPECT_TRUE(window.LabelWarning->isHidden());
}

TEST(AviToGifWindow, StaysOnTheScreenWithALargeVideoAndScalesItsPreviews)
{
    ScratchDir dir("avi2gif-window-large");
    // A frame far larger than the previews are meant to show at full size.
    writeTestVideo(dir / "large.avi", testVideo(1280, 720, 2, 10, 1, "ffv1"));
    ScriptedDialogs dialogs;
    Tavi2gifF window(nullptr, dialogs.hooks());
    window.show();
    window.openVideo(q(dir / "large.avi"));
    // Lets the layout and resize events from opening the video settle before the geometry is read.
    QCoreApplication::processEvents();
    const QRect available = window.screen()->availableGeometry();
    EXPECT_LE(window.frameGeometry().height(), available.height());
    EXPECT_LE(window.frameGeometry().width(), available.width());
    // Everything, the progress bar last, lies inside the window.
    const QRect bar(window.ProgressBar->mapTo(&window, QPoint(0, 0)), window.ProgressBar->size());
    EXPECT_TRUE(window.rect().contains(bar)) << window.height() << " " << bar.bottom();
    // The preview is scaled below the video's height of 720 to fit the window.
    EXPECT_LT(window.Animate->height(), 720);
    // The frames as they are made are fitted into the GIF panel too.
    window.ConvertClick();
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(window.conversion().frames, 2);
    EXPECT_LE(window.frameGeometry().height(), available.height());
}

TEST(AviToGifWindow, TheOpenDialogOffersEveryKindFFmpegOpens)
{
    // Default arguments suffice, since only the dialog's filters are read.
    Tavi2gifF window;
    const QStringList filters = window.OpenDialog->nameFilters();
    ASSERT_GE(filters.size(), 4);
    // Each extension must be followed by a space or ')', so a longer extension that begins with it
    // does not count.
    for (const char* extension : {"*.avi", "*.mp4", "*.mkv", "*.webm", "*.mov", "*.mpg"})
        EXPECT_TRUE(filters.front().contains(QString(extension) + " ") || filters.front().contains(QString(extension) + ")"))
            << extension << " in " << filters.front().toStdString();
    EXPECT_TRUE(filters.contains("AVI file (*.avi)"));
    EXPECT_TRUE(filters.contains("MP4 video (*.mp4 *.m4v)"));
    EXPECT_TRUE(filters.contains("WebM video (*.webm)"));
    EXPECT_EQ(filters.back(), "All files (*)");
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
    // Runs at the first event the conversion lets through, so the window closes mid-conversion.
    QTimer::singleShot(0, &window, [&] {
        wasConverting = window.converting();
        EXPECT_FALSE(window.ButtonOpen->isEnabled()); // no second run meanwhile
        EXPECT_TRUE(window.ButtonConvert->isHidden());
        window.close();
    });
    window.ConvertClick();
    EXPECT_TRUE(wasConverting);
    EXPECT_FALSE(window.conversion().completed);
    // Closing discards the unfinished GIF: no file, picture or player is left and saving stays
    // disabled.
    EXPECT_TRUE(window.gifFile().empty());
    EXPECT_FALSE(window.ButtonSave->isEnabled());
    EXPECT_FALSE(window.GIFPicture->hasPicture());
    EXPECT_FALSE(window.GIFPlayer->isOpen());
    EXPECT_TRUE(window.ButtonOpen->isEnabled());
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST(AviToGifWindow, AFileThatDoesNotPlaySaysSoAndConvertingItReportsWhy)
{
    ScratchDir dir("avi2gif-window-error");
    const std::string words = "no video";
    writeFileAtomically(dir / "words.avi", words.data(), words.size());
    writeFileAtomically(dir / "words.mp4", words.data(), words.size());
    ScriptedDialogs dialogs;
    Tavi2gifF window(nullptr, dialogs.hooks());
    window.openVideo(q(dir / "words.avi"));
    // The caption names the kind of file from its extension, AVI here and MP4 below.
    EXPECT_EQ(window.PanelAVICaption->text(), "Cannot preview AVI");
    EXPECT_FALSE(window.Animate->isOpen());
    EXPECT_TRUE(window.ButtonConvert->isEnabled()); // as for any file
    window.ConvertClick();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    // The error on converting names the kind of file and the file itself; the window then allows
    // opening another.
    EXPECT_TRUE(dialogs.errors[0].startsWith("Failed to open AVI file")) << dialogs.errors[0].toStdString();
    EXPECT_TRUE(dialogs.errors[0].contains("words.avi"));
    EXPECT_TRUE(window.gifFile().empty());
    EXPECT_FALSE(window.ButtonSave->isEnabled());
    EXPECT_TRUE(window.ButtonOpen->isEnabled());

    // Another kind of file is called what it is.
    window.openVideo(q(dir / "words.mp4"));
    EXPECT_EQ(window.PanelAVICaption->text(), "Cannot preview MP4");
    window.ConvertClick();
    ASSERT_EQ(dialogs.errors.size(), 2u);
    // The .mp4 file is reported as MP4 when converting as well.
    EXPECT_TRUE(dialogs.errors[1].startsWith("Failed to open MP4 file")) << dialogs.errors[1].toStdString();
}
