// The QuickBack window as a person uses it: formulas by radio button and list, the bars, the
// picture of the frame handed in, "Use" and Cancel, and the presets with their file.

#include "effects/model/quick_back.h"
#include "effects/model/quick_back_presets.h"
#include "effects/window/quick_back_window.h"
#include "tests/effects/effect_test_images.h"
#include "tests/support/qt_application_environment.h"
#include "tests/support/scratch_dir.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>

namespace {

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class QuickBackWindow : public testing::Test {
protected:
    void SetUp() override { makeWindow(); }

    // A window on the test's presets file, its boxes answered by the test.
    void makeWindow()
    {
        window_ = std::make_unique<TPainterQBF>(QString::fromStdString(presetsFile().string()));
        TPainterQBF::Hooks hooks;
        hooks.message = [this](const QString& text) { messages_ << text; };
        hooks.input = [this](const QString& title, const QString& prompt, const QString& initial) {
            prompts_ << title + "|" + prompt + "|" + initial;
            if (answers_.empty())
                return initial;
            const QString answer = answers_.front();
            answers_.pop_front();
            return answer;
        };
        window_->setHooks(hooks);
    }

    std::filesystem::path presetsFile() const { return dir_ / "PainterQB.txt"; }

    std::optional<Bitmap> open(const Bitmap& frame, const std::function<int()>& run)
    {
        return window_->editPicture(frame, [&](QDialog*) { return run(); });
    }

    // Chooses the preset shown as name, as a click in the box does.
    void choosePreset(const QString& name)
    {
        const int index = window_->qbpresets->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        window_->qbpresets->setCurrentIndex(index);
        emit window_->qbpresets->activated(index);
    }

    ScratchDir dir_{"quickback-window"};
    std::unique_ptr<TPainterQBF> window_;
    QStringList messages_;
    QStringList prompts_;
    std::deque<QString> answers_;
};

TEST_F(QuickBackWindow, EveryOpeningRendersForTheFrameHandedIn)
{
    EXPECT_EQ(window_->windowTitle(), "QuickBack");
    std::optional<Bitmap> used = open(Bitmap(4, 4), [&] {
        window_->btnUse->click();
        return window_->result();
    });
    ASSERT_TRUE(used.has_value());
    EXPECT_EQ(bgrAt(*used, 3, 2), (Bgr{6, 6, 6}));
    // A larger frame next, used at once: a backdrop of its size, never the last picture.
    used = open(Bitmap(30, 12, pf8bit), [&] {
        window_->btnUse->click();
        return window_->result();
    });
    ASSERT_TRUE(used.has_value());
    EXPECT_EQ(used->width(), 30);
    EXPECT_EQ(used->height(), 12);
    EXPECT_TRUE(used->samePixels(renderQuickBack(30, 12, TQuickBackSettings{})));
    EXPECT_FALSE(open(Bitmap(5, 5), [&] {
                     window_->btnCancel->click();
                     return window_->result();
                 }).has_value());
}

TEST_F(QuickBackWindow, RadioButtonsListAndBarsSetTheSettings)
{
    (void)open(Bitmap(16, 8), [] { return int(QDialog::Rejected); });
    // No radio button checked: a click in the list only renders again.
    window_->QBList->setCurrentRow(3);
    EXPECT_EQ(window_->settings(), TQuickBackSettings{});
    // "green": the list sets the green formula and the button shows its name.
    window_->greenradio->click();
    EXPECT_EQ(window_->QBList->currentRow(), 0); // the list shows the green formula
    window_->QBList->setCurrentRow(18);
    EXPECT_EQ(window_->settings().formulas, (std::array<int, 3>{0, 18, 0}));
    EXPECT_EQ(window_->greenradio->text(), "Outer");
    EXPECT_EQ(window_->redradio->text(), "Prod");
    window_->blueradio->click();
    window_->QBList->setCurrentRow(40);
    window_->redradio->click();
    EXPECT_EQ(window_->QBList->currentRow(), 0);
    window_->greenradio->click();
    EXPECT_EQ(window_->QBList->currentRow(), 18);
    // Bars: offsets and factor.
    window_->trkred->setValue(100);
    window_->trkfactor->setValue(40);
    window_->trkfactor->setValue(3); // below the bar's minimum
    TQuickBackSettings expected;
    expected.formulas = {0, 18, 40};
    expected.offsets = {100, 0, 0};
    expected.factor = 16;
    EXPECT_EQ(window_->settings(), expected);
    EXPECT_TRUE(window_->picture().samePixels(renderQuickBack(16, 8, expected)));
}

TEST_F(QuickBackWindow, PresetsAreSavedAndLoadedAgainInANewWindow)
{
    (void)open(Bitmap(20, 10), [] { return int(QDialog::Rejected); });
    window_->redradio->click();
    window_->QBList->setCurrentRow(3);
    window_->trkblue->setValue(128);
    window_->trkfactor->setValue(32);

    // "&Add Backdrop": the name prompt, then the line in the file and the box.
    answers_ = {"Tiles"};
    window_->AddBackdrop1->trigger();
    EXPECT_EQ(prompts_.value(0), "Painter Quick Backdrops|Enter Name:|");
    EXPECT_EQ(fileText(presetsFile()), "Tiles=3,0,0,0,0,128,32\n");
    EXPECT_EQ(window_->qbpresets->currentText(), "Tiles");
    // An empty name does nothing; one with "=" or a line break is refused.
    answers_ = {""};
    window_->AddBackdrop1->trigger();
    answers_ = {"a=b"};
    window_->AddBackdrop1->trigger();
    answers_ = {"two\nlines"};
    window_->AddBackdrop1->trigger();
    EXPECT_EQ(messages_, QStringList({"A backdrop name cannot contain \"=\" or a line break.",
                                      "A backdrop name cannot contain \"=\" or a line break."}));
    EXPECT_EQ(fileText(presetsFile()), "Tiles=3,0,0,0,0,128,32\n");

    // The start values under another name.
    window_ = nullptr;
    makeWindow();
    EXPECT_EQ(window_->qbpresets->count(), 1);
    EXPECT_EQ(window_->qbpresets->currentIndex(), -1);
    answers_ = {"A"};
    window_->AddBackdrop1->trigger();
    EXPECT_EQ(fileText(presetsFile()), "A=0,0,0,0,0,0,255\nTiles=3,0,0,0,0,128,32\n");

    // A new window (the next start of the program) loads a preset: settings, bars, labels,
    // picture.
    window_ = nullptr;
    makeWindow();
    (void)open(Bitmap(20, 10), [] { return int(QDialog::Rejected); });
    ASSERT_EQ(window_->qbpresets->count(), 2);
    choosePreset("Tiles");
    TQuickBackSettings tiles;
    tiles.formulas = {3, 0, 0};
    tiles.offsets = {0, 0, 128};
    tiles.factor = 32;
    EXPECT_EQ(window_->settings(), tiles);
    EXPECT_EQ(window_->trkblue->value(), 128);
    EXPECT_EQ(window_->trkfactor->value(), 32);
    EXPECT_EQ(window_->redradio->text(), "Xor");
    EXPECT_TRUE(window_->picture().samePixels(renderQuickBack(20, 10, tiles)));

    // "&Update Backdrop" renames and stores the current settings; "&Delete Backdrop" removes.
    window_->trkgreen->setValue(7);
    answers_ = {"Tiles 2"};
    window_->UpdateBackdrop1->trigger();
    EXPECT_EQ(prompts_.back(), "Painter Quick Backdrops|Enter Name:|Tiles");
    EXPECT_EQ(fileText(presetsFile()), "A=0,0,0,0,0,0,255\nTiles 2=3,0,0,0,7,128,32\n");
    choosePreset("A");
    window_->DeleteBackdrop1->trigger();
    EXPECT_EQ(fileText(presetsFile()), "Tiles 2=3,0,0,0,7,128,32\n");
    EXPECT_EQ(window_->qbpresets->currentIndex(), -1);
    window_->UpdateBackdrop1->trigger();
    EXPECT_EQ(messages_.back(), "No item selected!");
}

TEST_F(QuickBackWindow, BadPresetsShowErrorInPresets)
{
    std::ofstream(presetsFile()) << "Short=1,2\nZero=1,2,3,4,5,6,0\nno equals sign\n";
    makeWindow();
    (void)open(Bitmap(8, 8), [] { return int(QDialog::Rejected); });
    choosePreset("Short");
    EXPECT_EQ(messages_, QStringList({"Error in Presets"}));
    // The values before the bad one are set, and the picture shows them.
    EXPECT_EQ(window_->settings().formulas, (std::array<int, 3>{1, 2, 0}));
    EXPECT_TRUE(window_->picture().samePixels(renderQuickBack(8, 8, window_->settings())));
    choosePreset("Zero");
    EXPECT_EQ(messages_.size(), 2);
    EXPECT_EQ(window_->settings().factor, 255); // never 0
    EXPECT_EQ(window_->trkfactor->value(), 255);
    // A line without "=" is ignored.
    const TQuickBackSettings before = window_->settings();
    choosePreset("no equals sign");
    EXPECT_EQ(messages_.size(), 2);
    EXPECT_EQ(window_->settings(), before);
}

TEST_F(QuickBackWindow, AnUnreadablePresetsFileIsReportedAndNeverWrittenOver)
{
    const std::string big(TQuickBackPresets::kMaxFileSize + 10, 'x');
    std::ofstream(presetsFile()) << big;
    makeWindow();
    EXPECT_EQ(window_->qbpresets->count(), 0);
    (void)open(Bitmap(8, 8), [] { return int(QDialog::Rejected); });
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains("too large")) << messages_[0].toStdString();
    answers_ = {"New"};
    window_->AddBackdrop1->trigger();
    EXPECT_EQ(messages_.size(), 2);
    EXPECT_EQ(std::filesystem::file_size(presetsFile()), big.size());
}

} // namespace
