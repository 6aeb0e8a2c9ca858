// The GIF Explorer window on the offscreen platform: opening files built by the tests and the
// shared samples, the tree, the property list and the previews of each kind of block, the
// warnings of a read in one box, the animation menu, the speed window and huge declared screens.

#include "app/command_line.h"
#include "explorer/animation_speed_window.h"
#include "explorer/animation_view.h"
#include "explorer/frame_view.h"
#include "explorer/gif_explorer_window.h"
#include "explorer/model/preview_geometry.h"
#include "explorer/model/view_flags.h"
#include "explorer/palette_view.h"
#include "explorer_test_files.h"
#include "gif/gif_defaults.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_sub_image.h"
#include "tests/gif/manual_painter_clock.h"
#include "tests/support/qt_application_environment.h"
#include "tests/support/scratch_dir.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace explorertest;

namespace {

// Fixture that builds one TGIFExplorerF per test with hooks in place of the file dialog, the
// warning box and the error box. The hooks only record what they were given and return answers
// held in the fields below. Those fields are read when a hook runs, not when the window is built,
// so a test can set chosenFile_, answer_ or duringWarningBox_ at any point before the action that
// opens the box.
class ExplorerWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The library defaults are copied before the window is constructed because constructing it
        // adds direct painting to them (see the first test); without this copy every later test
        // would inherit that change.
        savedDefaults_ = GIFDefaults();
        TGIFExplorerF::Hooks hooks;
        // Records the title of each file dialog the window opens and answers with chosenFile_ as
        // it stands at that moment.
        hooks.chooseFile = [this](QFileDialog* dialog) {
            dialogs_.push_back(dialog->windowTitle());
            return chosenFile_;
        };
        // Each call stands for one warning box. The text is kept so a test can count the boxes and
        // inspect their wording. The title is deliberately dropped. duringWarningBox_ runs while
        // the box counts as open, so a test can try commands at that moment. answer_ decides what
        // the window does with the read.
        hooks.warnings = [this](const QString& title, const QString& text) {
            warningBoxes_.push_back(text);
            (void)title;
            if (duringWarningBox_)
                duringWarningBox_();
            return answer_;
        };
        // Errors are only recorded; the window receives no answer from this hook.
        hooks.error = [this](const QString&, const QString& text) { errors_.push_back(text); };
        window_ = std::make_unique<TGIFExplorerF>(hooks);
    }
    // The window is destroyed first, then the defaults saved before it existed are restored, so
    // every test starts from the same library state.
    void TearDown() override
    {
        window_.reset();
        GIFDefaults() = savedDefaults_;
    }

    // Writes the bytes as a binary file in the scratch folder and returns its native path. The
    // stream is a temporary, so it is flushed and closed at the end of that statement, before the
    // window reads the file.
    QString write(const std::string& name, const Bytes& bytes)
    {
        const std::filesystem::path path = dir_ / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return QString::fromStdString(path.string());
    }

    // Top-level item 0; null while nothing is open, because QTreeWidget returns null for an index
    // out of range.
    QTreeWidgetItem* root() const { return window_->TreeViewGIF->topLevelItem(0); }
    // The node of a path of child indexes under the root.
    QTreeWidgetItem* node(std::initializer_list<int> path) const
    {
        // Each step takes a child by index, and a null item stays null, so a wrong path gives null
        // instead of a crash. For example, {2, 0} is the first child of the root's third child,
        // the first image's local palette.
        QTreeWidgetItem* item = root();
        for (int i : path)
            item = item ? item->child(i) : nullptr;
        return item;
    }
    // ASSERT_NE inside a void helper only leaves the helper, so a null item is reported but the
    // calling test keeps running. Making the item current is what the tests rely on to refill the
    // property list and the preview.
    void select(QTreeWidgetItem* item)
    {
        ASSERT_NE(item, nullptr);
        window_->TreeViewGIF->setCurrentItem(item);
    }
    // Searches the property list's rows for the first whose column 0 equals the name. When no row
    // matches, it returns a "<missing …>" text, so a failing comparison names the property that
    // was absent.
    QString property(const QString& name) const
    {
        for (int i = 0; i < window_->ListViewInfo->topLevelItemCount(); ++i)
            if (window_->ListViewInfo->topLevelItem(i)->text(0) == name)
                return window_->ListViewInfo->topLevelItem(i)->text(1);
        return "<missing " + name + ">";
    }
    // A null item gives an empty list, which lets a wrong node() path fail as a comparison rather
    // than a crash.
    QStringList childTitles(QTreeWidgetItem* item) const
    {
        QStringList titles;
        for (int i = 0; item && i < item->childCount(); ++i)
            titles << item->child(i)->text(0);
        return titles;
    }
    // The notebook page shown, empty when the notebook is hidden.
    QString page() const
    {
        // A hidden notebook yields an empty QString, which the tests compare with "".
        if (window_->NotebookPreview->isHidden())
            return QString();
        return window_->NotebookPreview->currentWidget()->objectName();
    }

    // Declared before window_, so window_ is destroyed first even if TearDown has not run.
    ScratchDir dir_{"explorer-window"};
    TGIFDefaults savedDefaults_;
    std::unique_ptr<TGIFExplorerF> window_;
    QString chosenFile_;
    QStringList dialogs_;
    QStringList warningBoxes_;
    QStringList errors_;
    // Ignore by default: each test keeps the image it read unless it asks for another answer.
    TGIFExplorerF::WarningAnswer answer_ = TGIFExplorerF::WarningAnswer::Ignore;
    // Left empty unless a test sets it; the warning hook checks it before calling it.
    std::function<void()> duringWarningBox_;
};

} // namespace

// A fresh window has no tree, a hidden notebook and the initial view flags, and direct painting is
// already added to the library defaults.
TEST_F(ExplorerWindowTest, StartsResetAndAddsDirectPaintingToTheLibraryDefaults)
{
    EXPECT_EQ(window_->windowTitle(), "GIF Explorer");
    EXPECT_EQ(window_->objectName(), "GIFExplorerF");
    EXPECT_TRUE(GIFDefaults().PaintOptions & paintOption(poDirect));
    EXPECT_EQ(window_->TreeViewGIF->topLevelItemCount(), 0);
    EXPECT_TRUE(window_->NotebookPreview->isHidden());
    EXPECT_EQ(window_->viewFlagsNow(), viewflag::Initial);
    EXPECT_EQ(window_->ListViewInfo->headerItem()->text(0), "Property");
    EXPECT_EQ(window_->ListViewInfo->headerItem()->text(1), "Value");
    // Table of the File menu's actions; each row's text is streamed into the shortcut check, so a
    // failure names its action.
    const struct {
        QAction* action;
        const char* text;
        QKeySequence key;
    } items[] = {
        {window_->Openfile1, "&Open file", QKeySequence(Qt::Key_F3)},
        {window_->Openwithpreview1, "O&pen with preview", QKeySequence(Qt::CTRL | Qt::Key_F3)},
        {window_->Close1, "&Close", QKeySequence(Qt::ALT | Qt::Key_F3)},
        {window_->Exit1, "E&xit", QKeySequence(Qt::ALT | Qt::Key_X)},
    };
    for (const auto& item : items) {
        EXPECT_EQ(item.action->text(), item.text);
        EXPECT_EQ(item.action->shortcut(), item.key) << item.text;
    }
    EXPECT_TRUE(window_->Openwithpreview1->isEnabled());
    EXPECT_TRUE(window_->Properties1->isChecked() && window_->Preview1->isChecked() && window_->Warnings1->isChecked());
    EXPECT_TRUE(window_->Speed100->isChecked());
}

// Opening through the menu goes through the chooseFile hook, which shows up here as the dialog
// title. Extensions are listed under the image they precede, and the image, not the root, ends up
// selected.
TEST_F(ExplorerWindowTest, OpeningShowsTheTreeAndTheImage)
{
    const QString file = write("two.gif", twoFrames());
    chosenFile_ = file;
    window_->Openfile1->trigger();
    EXPECT_EQ(dialogs_, QStringList{"Select GIF File"});
    ASSERT_EQ(window_->TreeViewGIF->topLevelItemCount(), 1);
    EXPECT_EQ(window_->windowTitle(), "GIF Explorer: two.gif");
    EXPECT_EQ(window_->currentFileName(), file);
    EXPECT_EQ(root()->text(0), "two.gif");
    EXPECT_TRUE(root()->isExpanded());
    EXPECT_EQ(childTitles(root()), (QStringList{"Header", "Global Palette", "Image 0", "Image 1"}));
    EXPECT_EQ(childTitles(node({2})), (QStringList{"Netscape Loop Extension", "Graphic Control Extension"}));
    EXPECT_EQ(childTitles(node({3})), QStringList{"Graphic Control Extension"});

    // The image is selected: its properties and the animated preview.
    EXPECT_EQ(window_->selectedObject(), &window_->modelImage());
    EXPECT_EQ(property("Filename"), "two.gif");
    EXPECT_EQ(property("Frames"), "2");
    EXPECT_EQ(page(), "PagePreviewFile");
    EXPECT_EQ(window_->viewFlagsNow(), 0x1Fu);
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_TRUE(warningBoxes_.isEmpty());
}

TEST_F(ExplorerWindowTest, EachBlockShowsItsPropertiesAndPreview)
{
    // Open is called directly and its result is checked; no file dialog is involved.
    ASSERT_TRUE(window_->Open(write("every.gif", everyBlock())));
    // A size and show() give the widgets real geometry, which the preview boxes and key clicks
    // below need.
    window_->resize(800, 600);
    window_->show();
    // Under the frame: local palette, comment, unknown application, plain text, graphic control.
    QTreeWidgetItem* frame = node({2});
    ASSERT_EQ(childTitles(frame), (QStringList{"Local Palette", "Comment Extension", "Application Extension",
                                              "Text extension", "Graphic Control Extension"}));

    select(node({0}));
    EXPECT_EQ(property("Version"), "gif89a");
    // The header has no preview page, so the notebook is hidden.
    EXPECT_EQ(page(), "");

    select(frame);
    EXPECT_EQ(page(), "PagePreviewImage");
    EXPECT_FALSE(window_->PanelColor->isHidden());
    EXPECT_EQ(property("Interlaced"), "Yes");
    EXPECT_EQ(property("Local Palette"), "Yes");
    // The frame box is the logical screen plus 4 pixels on each side.
    EXPECT_EQ(window_->PaintBoxImage->size(), QSize(4 + 8, 4 + 8));
    // The picture keeps the image's own 4 x 4 size; only the box around it carries the border.
    EXPECT_EQ(window_->PaintBoxImage->picture().size(), QSize(4, 4));
    // Pixel index 1 is the transparent index: the picture is transparent there.
    EXPECT_EQ(qAlpha(window_->PaintBoxImage->picture().pixel(0, 0)), 0);

    select(frame->child(0));
    EXPECT_EQ(page(), "PagePreviewPalette");
    EXPECT_EQ(property("Count"), "8");
    // Eight entries laid out in three rows means the grid has at least three columns.
    EXPECT_EQ(window_->PaintBoxPalette->grid().count, 8);
    EXPECT_EQ(window_->PaintBoxPalette->grid().rows, 3);

    select(frame->child(1));
    EXPECT_EQ(page(), "PagePreviewText");
    EXPECT_EQ(window_->MemoText->toPlainText(), "Hello\nWorld!");
    EXPECT_TRUE(window_->PanelColor->isHidden());

    select(frame->child(2));
    EXPECT_EQ(page(), "PagePreviewText");
    // The application extension's data is listed one sub-block per line, with the block number and
    // a three-digit byte count.
    EXPECT_TRUE(window_->MemoText->toPlainText().startsWith("Block: 00   Size: 020 bytes\n"));
    EXPECT_TRUE(window_->MemoText->toPlainText().contains("Block: 01   Size: 002 bytes\n"));
    EXPECT_EQ(property("Identifier"), "ZOETRAXX");
    EXPECT_EQ(property("Data Blocks"), "2");

    select(frame->child(4));
    EXPECT_EQ(page(), "");
    // A disposal value outside the named ones is shown as "Undefined" followed by its raw number.
    EXPECT_EQ(property("Disposal"), "Undefined (5)");
    EXPECT_EQ(property("Delay"), "30 mS");

    // Moving with the keyboard: Up from the graphic control extension reaches the text extension.
    window_->TreeViewGIF->setFocus();
    // The key goes to the tree itself, so moving the current item must refill the properties just
    // as a select() does.
    QTest::keyClick(window_->TreeViewGIF, Qt::Key_Up);
    EXPECT_EQ(window_->TreeViewGIF->currentItem(), frame->child(3));
    EXPECT_EQ(property("Text"), "Hi");
}

TEST_F(ExplorerWindowTest, ColourInformationOverThePaletteAndTheFrame)
{
    ASSERT_TRUE(window_->Open(write("every.gif", everyBlock())));
    window_->resize(800, 600);
    window_->show();
    select(node({2, 0}));
    TPaletteView* box = window_->PaintBoxPalette;
    const PaletteGrid grid = box->grid();
    ASSERT_TRUE(grid.drawable());
    // Entry 5 of the local table is (5, 10, 15).
    const Rect cell = grid.cellRect(5 / grid.columns, 5 % grid.columns);
    QTest::mouseMove(box, QPoint(cell.left + 1, cell.top + 1));
    EXPECT_EQ(window_->LabelIndex->text(), "5");
    EXPECT_EQ(window_->LabelRed->text(), "5");
    EXPECT_EQ(window_->LabelGreen->text(), "10");
    EXPECT_EQ(window_->LabelBlue->text(), "15");
    EXPECT_EQ(window_->LabelHex->text(), "050A0F");

    select(node({2}));
    // Lets the frame box take its size and layout before the mouse is moved over it.
    QApplication::processEvents();
    // Box point (6, 7) minus the 4-pixel border is pixel (2, 3) of the frame.
    QTest::mouseMove(window_->PaintBoxImage, QPoint(4 + 2, 4 + 3));
    EXPECT_EQ(window_->LabelIndex->text(), "1");
    EXPECT_EQ(window_->LabelHex->text(), "010203");
    QTest::mouseMove(window_->PaintBoxImage, QPoint(1, 1)); // outside the frame
    EXPECT_EQ(window_->LabelIndex->text(), "");

    // Zoomed in twice (to 300%), the same pixel lies three times as far.
    window_->ZoomIn1->trigger();
    window_->ZoomIn1->trigger();
    EXPECT_EQ(window_->zoom(), 3);
    // The whole 12-pixel box is scaled, border included: 3 x 12 = 36.
    EXPECT_EQ(window_->PaintBoxImage->size(), QSize(3 * 12, 3 * 12));
    EXPECT_EQ(window_->StatusPanel0->text(), "Zoom 300%");
    // At 300% the border is 12 pixels, so frame pixel (2, 3) covers x 18 to 20 and y 21 to 23. The
    // point (20, 22) lies inside it and must report index 1 again.
    QTest::mouseMove(window_->PaintBoxImage, QPoint(3 * 6 + 2, 3 * 7 + 1));
    EXPECT_EQ(window_->LabelIndex->text(), "1");
    // Actual size brings the zoom back to 100%, so the box returns to 12 x 12.
    window_->ActualSize1->trigger();
    EXPECT_EQ(window_->PaintBoxImage->size(), QSize(12, 12));
}

TEST_F(ExplorerWindowTest, ComposedScreenShowsTheImagesBeforeTheSelectedOne)
{
    ASSERT_TRUE(window_->Open(write("two.gif", twoFrames())));
    window_->resize(800, 600);
    window_->show();
    select(node({3})); // Image 1, at (2,2)
    const QPoint firstImagePixel(4 + 1, 4 + 0); // (1,0) of the screen: the first image's index 1
    // grab() paints the widget into a pixmap, so this is the colour actually drawn and not the
    // stored picture.
    const QRgb alone = window_->PaintBoxImage->grab().toImage().pixel(firstImagePixel);
    EXPECT_NE(alone, qRgb(1, 2, 3)); // the checkerboard: the selected image alone
    // Turning the composed screen on lets the first image show through at the same screen point.
    window_->ComposedScreen1->trigger();
    EXPECT_TRUE(window_->PaintBoxImage->showsComposed());
    EXPECT_EQ(window_->PaintBoxImage->grab().toImage().pixel(firstImagePixel), qRgb(1, 2, 3));
    // It stays on for the next selection, and off again brings the image alone.
    select(node({2}));
    EXPECT_TRUE(window_->PaintBoxImage->showsComposed());
    window_->ComposedScreen1->trigger();
    EXPECT_FALSE(window_->PaintBoxImage->showsComposed());
}

TEST_F(ExplorerWindowTest, PaletteOfSixteenColoursInA200By100Box)
{
    // A 2 x 2 screen with a global table and one 2 x 2 image using indexes 0 to 3, then the 0x3B
    // trailer.
    const Bytes file = giftest::screen(2, 2, 4) + giftest::descriptor(0, 0, 2, 2) +
                       giftest::literalImageData({0, 1, 2, 3}, 4) + Bytes{0x3B};
    ASSERT_TRUE(window_->Open(write("sixteen.gif", file)));
    window_->resize(800, 600);
    window_->show();
    select(node({1}));
    ASSERT_EQ(page(), "PagePreviewPalette");
    TPaletteView* box = window_->PaintBoxPalette;
    // The box is resized after selection, and grid() is read afterwards, so the grid follows the
    // box's current size.
    box->resize(200, 100);
    const PaletteGrid grid = box->grid();
    // 16 entries in a 4 x 4 grid. 200 / 4 = 50 and 100 / 4 = 25 leave no remainder, so there is no
    // centring offset.
    EXPECT_EQ(grid.rows, 4);
    EXPECT_EQ(grid.columns, 4);
    EXPECT_EQ(grid.cellWidth, 50);
    EXPECT_EQ(grid.cellHeight, 25);
    EXPECT_EQ(grid.offsetX, 0);
    EXPECT_EQ(grid.offsetY, 0);
    // Painted: entry 5 (5, 10, 15) fills the middle of row 1, column 1; a sunken edge round it.
    const QImage shot = box->grab().toImage();
    // Column 1 spans x 50 to 99 and row 1 spans y 25 to 49, so (75, 37) is its middle; the entry
    // is 1 x 4 + 1 = 5.
    EXPECT_EQ(shot.pixel(75, 37), qRgb(5, 10, 15));
    // (125, 87) lies in column 2 (x 100 to 149) and row 3 (y 75 to 99), which is entry 3 x 4 + 2 =
    // 14.
    EXPECT_EQ(shot.pixel(125, 87), qRgb(14, 28, 42)); // entry 14: row 3, column 2
    // (50, 25) is the corner of entry 5's cell, where the sunken edge is drawn instead of the
    // fill.
    EXPECT_NE(shot.pixel(50, 25), qRgb(5, 10, 15));
}

TEST_F(ExplorerWindowTest, WarningsOfOneReadComeTogetherInOneBox)
{
    // Two files' worth of damage: the unknown extension label and the data cut short.
    Bytes file = giftest::screen(3, 3, 2) + Bytes{0x21, 0x99, 2, 1, 2, 0} + Bytes{0x21, 0x98, 1, 7, 0} +
                 giftest::descriptor(0, 0, 3, 3);
    Bytes data = giftest::literalImageData({0, 1, 2, 3, 0, 1, 2, 3, 0}, 2);
    // Cutting three bytes off the image data, with no trailer after it, makes the data end early.
    data.resize(data.size() - 3);
    file = file + data;
    ASSERT_TRUE(window_->Open(write("damaged.gif", file)));
    // Both kinds of damage are reported in a single box.
    ASSERT_EQ(warningBoxes_.size(), 1);
    const QString& text = warningBoxes_[0];
    EXPECT_TRUE(text.startsWith("GIF Warning:\nSource:   ")) << text.toStdString();
    // The image the damage is in is named, and marked in the tree.
    EXPECT_TRUE(text.contains("Message:  Image 0: Unknown extension type skipped (2 times)")) << text.toStdString();
    EXPECT_TRUE(text.contains("Message:  Image 0: Premature end of data")) << text.toStdString();
    // Ignore keeps what was read.
    EXPECT_EQ(window_->windowTitle(), "GIF Explorer: damaged.gif");
    EXPECT_EQ(childTitles(root()), (QStringList{"Header", "Global Palette", "Image 0"}));
    QTreeWidgetItem* image = root()->child(2);
    // Column 1 of the image's node carries the read's message, and the tooltip holds the warning
    // text.
    EXPECT_TRUE(image->text(1).contains("Premature end of data")) << image->text(1).toStdString();
    EXPECT_TRUE(image->toolTip(0).contains("Unknown extension type skipped")) << image->toolTip(0).toStdString();
    EXPECT_EQ(image->icon(0).pixmap(16).toImage(),
              window_->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16).toImage());
    // Only the damaged image is marked; the header's column stays free of the message.
    EXPECT_FALSE(root()->child(0)->text(1).contains("Premature"));
}

TEST_F(ExplorerWindowTest, AbortInTheWarningBoxLeavesTheWindowReset)
{
    answer_ = TGIFExplorerF::WarningAnswer::Abort;
    // Abort makes Open return false and throws away everything that was read.
    EXPECT_FALSE(window_->Open(write("cut.gif", truncated())));
    EXPECT_EQ(warningBoxes_.size(), 1);
    EXPECT_EQ(window_->windowTitle(), "GIF Explorer");
    EXPECT_EQ(window_->TreeViewGIF->topLevelItemCount(), 0);
    // The model image is emptied too, not just the tree and the title.
    EXPECT_TRUE(window_->modelImage().GetEmpty());
}

TEST_F(ExplorerWindowTest, AllInTheWarningBoxUnchecksWarningsAndTheNextWarningIsNotShown)
{
    answer_ = TGIFExplorerF::WarningAnswer::All;
    EXPECT_TRUE(window_->Open(write("cut.gif", truncated())));
    EXPECT_EQ(warningBoxes_.size(), 1);
    // All turns the warnings menu item off, so a second damaged file opens without a box and the
    // count stays at 1.
    EXPECT_FALSE(window_->Warnings1->isChecked());
    EXPECT_TRUE(window_->Open(write("cut2.gif", truncated())));
    EXPECT_EQ(warningBoxes_.size(), 1);
    EXPECT_EQ(window_->windowTitle(), "GIF Explorer: cut2.gif");
}

TEST_F(ExplorerWindowTest, NothingResetsOrReopensTheImageWhileTheWarningBoxIsOpen)
{
    const QString other = write("two.gif", twoFrames());
    // Starts true, so the later EXPECT_FALSE only passes if the hook ran and Open really returned
    // false.
    bool reopened = true;
    // Runs inside the warning box: a reset, a close and another open are all attempted while the
    // first read is still in progress.
    duringWarningBox_ = [&] {
        window_->Reset();
        window_->Close1->trigger();
        reopened = window_->Open(other);
    };
    EXPECT_TRUE(window_->Open(write("cut.gif", truncated())));
    EXPECT_FALSE(reopened);
    // None of the three took effect: the damaged file's title and tree remain.
    EXPECT_EQ(window_->windowTitle(), "GIF Explorer: cut.gif");
    ASSERT_EQ(window_->TreeViewGIF->topLevelItemCount(), 1);
    EXPECT_EQ(root()->text(0), "cut.gif");
    // Once the box is closed, the commands work again.
    window_->Close1->trigger();
    EXPECT_EQ(window_->TreeViewGIF->topLevelItemCount(), 0);
}

TEST_F(ExplorerWindowTest, AReadErrorLeavesTheWindowResetAndNamesTheFile)
{
    ASSERT_TRUE(window_->Open(write("two.gif", twoFrames())));
    // The bytes begin with a signature other than "GIF", followed by a screen descriptor.
    const QString bad = write("bad.gif", giftest::text("PNG89a") + giftest::screen(2, 2, 1));
    EXPECT_FALSE(window_->Open(bad));
    ASSERT_EQ(errors_.size(), 1);
    // The error quotes the full path of the file that failed.
    EXPECT_TRUE(errors_[0].contains("\"" + bad + "\"")) << errors_[0].toStdString();
    EXPECT_TRUE(errors_[0].contains("Invalid GIF signature")) << errors_[0].toStdString();
    EXPECT_EQ(window_->windowTitle(), "GIF Explorer");
    EXPECT_EQ(window_->TreeViewGIF->topLevelItemCount(), 0);
    // No override cursor is left set after the failed read.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A file that does not exist also reaches the error hook, which makes two errors in all.
    EXPECT_FALSE(window_->Open(QString::fromStdString((dir_ / "missing.gif").string())));
    EXPECT_EQ(errors_.size(), 2);
}

TEST_F(ExplorerWindowTest, AHugeDeclaredScreenIsNeverAllocated)
{
    ASSERT_TRUE(window_->Open(write("huge.gif", hugeScreen())));
    window_->resize(800, 600);
    window_->show();
    // The animated preview plays on a scaled bitmap, and says so.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window_->ImagePreview->surface().empty(); }, 5000));
    const Bitmap& surface = window_->ImagePreview->surface();
    // The product is taken in 64 bits because sizes such as 65535 x 65535, about 4.3 billion, do
    // not fit in an int.
    EXPECT_LE(std::int64_t(surface.width()) * surface.height(), kMaxAnimationPixels);
    EXPECT_GT(window_->ImagePreview->divisor(), 1);
    EXPECT_FALSE(window_->LabelScaled->isHidden());
    EXPECT_TRUE(window_->LabelScaled->text().startsWith("Logical screen 65535 x 65535 shown at 1:"));

    // The frame view is as large as the screen but paints only what is in view.
    select(node({2}));
    EXPECT_EQ(page(), "PagePreviewImage");
    // The box takes the full declared size of the screen plus the 8-pixel border, even though only
    // part of it is painted.
    EXPECT_EQ(window_->PaintBoxImage->size(), QSize(65535 + 8, 65535 + 8));
    // ... and the view scrolls to the frame, far from the screen's top left.
    QApplication::processEvents();
    const QRect visible = window_->PaintBoxImage->visibleRegion().boundingRect();
    ASSERT_FALSE(visible.isEmpty());
    // The area in view stays far below the screen's size, which is what allows the paint to be
    // limited to it.
    EXPECT_LT(std::int64_t(visible.width()) * visible.height(), std::int64_t(4096) * 4096);
    QImage shot(visible.size(), QImage::Format_ARGB32);
    // Only the visible region is rendered, into an image of that size, so the shot's origin is
    // visible.topLeft().
    window_->PaintBoxImage->render(&shot, QPoint(), QRegion(visible));
    // The frame's pixel (0,0) is index 0 of the global table, black.
    const QPoint pixel = QPoint(4 + 30000, 4 + 40000) - visible.topLeft();
    ASSERT_TRUE(shot.rect().contains(pixel));
    EXPECT_EQ(shot.pixel(pixel), qRgb(0, 0, 0));
}

TEST_F(ExplorerWindowTest, EmptyFramesGetNoPreview)
{
    // An image descriptor of width 0 is read as a frame without pixels.
    const Bytes file = giftest::screen(2, 2, 1) + giftest::descriptor(0, 0, 0, 2) + giftest::literalImageData({}, 2) +
                       Bytes{0x3B};
    ASSERT_TRUE(window_->Open(write("empty.gif", file)));
    select(node({2}));
    EXPECT_EQ(page(), "");
    EXPECT_EQ(property("Width"), "0");
}

TEST_F(ExplorerWindowTest, ViewMenuHidesTheListOrThePreviews)
{
    ASSERT_TRUE(window_->Open(write("every.gif", everyBlock())));
    select(node({2}));
    EXPECT_EQ(window_->viewFlagsNow(), 0xAEu);
    // Preview1 is a toggle: each trigger flips it, so the first trigger hides the preview and the
    // next one shows it again.
    window_->Preview1->trigger();
    EXPECT_EQ(window_->viewFlagsNow(), 0x02u);
    EXPECT_EQ(page(), "");
    EXPECT_FALSE(window_->ListViewInfo->isHidden());
    window_->Preview1->trigger();
    window_->Properties1->trigger();
    EXPECT_EQ(window_->viewFlagsNow(), 0xA8u);
    // With properties hidden, the preview stays on its image page.
    EXPECT_TRUE(window_->ListViewInfo->isHidden());
    EXPECT_EQ(page(), "PagePreviewImage");
}

TEST_F(ExplorerWindowTest, AnimationMenuEnablingRules)
{
    // Checks the rule that Buffered is never enabled while Threaded is unchecked.
    EXPECT_FALSE(window_->Buffered1->isEnabled() && !window_->Threaded1->isChecked());
    window_->Buffered1->trigger();
    // Unchecking Threaded disables Buffered, even right after Buffered was triggered.
    window_->Threaded1->trigger(); // unchecked
    EXPECT_FALSE(window_->Buffered1->isEnabled());
    EXPECT_FALSE(window_->animationChecks().threaded);
    // Unthreaded, the preview paints directly.
    EXPECT_TRUE(previewPaintOptions(window_->animationChecks()) & paintOption(poDirect));
    EXPECT_FALSE(previewPaintOptions(window_->animationChecks()) & paintOption(poThreaded));
    window_->Threaded1->trigger();
    EXPECT_TRUE(window_->Buffered1->isEnabled());

    // Each trigger flips a checkable action. Flipping Animate disables Loop, and flipping Dither
    // disables Autodither.
    window_->Animate1->trigger();
    EXPECT_FALSE(window_->Loop1->isEnabled());
    window_->Dither1->trigger();
    EXPECT_FALSE(window_->Autodither1->isEnabled());

    // Tile and Stretch exclude each other: while one is checked, the other is disabled.
    window_->Tile1->trigger();
    EXPECT_FALSE(window_->Stretch1->isEnabled());
    window_->Tile1->trigger();
    window_->Stretch1->trigger();
    EXPECT_FALSE(window_->Tile1->isEnabled());
    EXPECT_TRUE(window_->animationChecks().stretch);
}

TEST_F(ExplorerWindowTest, SpeedChosenInTheMenuShowsInTheSpeedWindowAndStaysAfterEscape)
{
    ASSERT_TRUE(window_->Open(write("two.gif", twoFrames())));
    window_->show();
    window_->Speed800->trigger();
    // A menu speed changes the library default and the open image's speed together.
    EXPECT_EQ(GIFDefaults().AnimationSpeed, 800);
    EXPECT_EQ(window_->modelImage().AnimationSpeed(), 800);
    // The speed window is created only when SpeedN is chosen; until then the accessor returns
    // null.
    EXPECT_EQ(window_->speedWindow(), nullptr);
    window_->SpeedN->trigger();
    TFormAnimationSpeed* speed = window_->speedWindow();
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->windowTitle(), "Animation Speed");
    EXPECT_TRUE(speed->isVisible());
    EXPECT_EQ(speed->speed(), 800);
    // The up-down control goes up to 1000 in steps of 10.
    EXPECT_EQ(speed->UpDown1->maximum(), 1000);
    EXPECT_EQ(speed->UpDown1->singleStep(), 10);
    // Escape only hides the window. The menu choice and the default speed stay as they were.
    QTest::keyClick(speed, Qt::Key_Escape);
    EXPECT_FALSE(speed->isVisible());
    EXPECT_TRUE(window_->Speed800->isChecked());
    EXPECT_EQ(GIFDefaults().AnimationSpeed, 800);

    // A change in the box sets the default and the preview's speed.
    speed->UpDown1->setValue(250);
    EXPECT_EQ(GIFDefaults().AnimationSpeed, 250);
    EXPECT_EQ(window_->modelImage().AnimationSpeed(), 250);
    // Choosing a menu speed moves the box.
    window_->Speed50->trigger();
    // The link works both ways: a menu speed chosen after the box exists also moves the box's
    // value.
    EXPECT_EQ(speed->speed(), 50);
    // Destroying the window selects 100% again.
    delete speed;
    EXPECT_TRUE(window_->Speed100->isChecked());
}

TEST_F(ExplorerWindowTest, TheAnimationPlaysAndCountsItsFrames)
{
    // A clock the test advances by hand, so frame changes do not depend on real time.
    auto clock = std::make_shared<TManualPainterClock>();
    ASSERT_TRUE(window_->Open(write("two.gif", twoFrames())));
    // Set before show(). The later Waiting() check only succeeds if the painter waits on this
    // clock.
    window_->modelImage().PainterClock = clock;
    window_->resize(800, 600);
    window_->show();
    // The frame counter's text carries a leading space, as the comparisons below expect.
    const auto counter = [this] { return window_->StatusPanel1->text(); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter() == " Frame 1 of 2"; }, 5000)) << counter().toStdString();
    EXPECT_EQ(window_->ImagePreview->surface().width(), 4);
    // The painter waits the first frame's 250 ms of the test's clock, then shows the second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->Waiting() > 0; }, 5000));
    // Releases the painter's pending wait, which lets it move on to frame 2.
    clock->AdvanceToNextDeadline();
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter() == " Frame 2 of 2"; }, 5000)) << counter().toStdString();
    // Leaving the image stops its painter and empties the frame counter.
    select(node({0}));
    EXPECT_TRUE(counter().isEmpty());
    // The model is left with no painters.
    EXPECT_TRUE(window_->modelImage().Painters.empty());
}

TEST_F(ExplorerWindowTest, OpensTheGIFOnTheClipboard)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    const Bytes bytes = twoFrames();
    // Heap-allocated, because the clipboard takes ownership of the mime data passed to
    // setMimeData.
    auto* data = new QMimeData;
    data->setData(GIFClipboardMimeType, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    clipboard->setMimeData(data);
    // Some platforms keep no clipboard data; the test is skipped there rather than failed.
    if (!clipboard->mimeData() || !clipboard->mimeData()->hasFormat(GIFClipboardMimeType))
        GTEST_SKIP() << "this platform keeps no clipboard";
    EXPECT_TRUE(window_->Openfromclipboard1->isEnabled());
    window_->Openfromclipboard1->trigger();
    EXPECT_EQ(window_->windowTitle(), "GIF Explorer: [Clipboard]");
    EXPECT_EQ(window_->currentFileName(), "[Clipboard]");
    ASSERT_EQ(window_->TreeViewGIF->topLevelItemCount(), 1);
    EXPECT_EQ(root()->text(0), "[Clipboard]");
    // Same structure as the file: Header, Global Palette and two images.
    EXPECT_EQ(root()->childCount(), 4);
    clipboard->clear();
    // The clipboard command is enabled only while the clipboard holds GIF data.
    EXPECT_FALSE(window_->Openfromclipboard1->isEnabled());
}

TEST_F(ExplorerWindowTest, OpenWithPreviewStartsInTheFilesFolderWithoutDirectPainting)
{
    const QString file = write("two.gif", twoFrames());
    ASSERT_TRUE(window_->Open(file));
    bool directWhileOpen = true;
    QString folder;
    TGIFExplorerF::Hooks hooks;
    // The window is rebuilt with hooks that capture local state. The second Open makes the file
    // dialog start in that file's folder.
    window_.reset();
    hooks.chooseFile = [&](QFileDialog* dialog) {
        // Records whether direct painting is on while the dialog is open.
        directWhileOpen = GIFDefaults().PaintOptions & paintOption(poDirect);
        folder = dialog->directory().absolutePath();
        return QString();
    };
    window_ = std::make_unique<TGIFExplorerF>(hooks);
    ASSERT_TRUE(window_->Open(file));
    window_->Openwithpreview1->trigger();
    EXPECT_FALSE(directWhileOpen);
    EXPECT_EQ(folder, QString::fromStdString(dir_.path().string()));
    // Once the dialog returns, direct painting is back in the defaults.
    EXPECT_TRUE(GIFDefaults().PaintOptions & paintOption(poDirect));
}

TEST_F(ExplorerWindowTest, TheSamplePicturesOpenWithTheirWholeStructure)
{
    const std::filesystem::path samples(ZOETRA_SAMPLE_DIR);
    // Skipped when the shared samples are not there.
    if (!std::filesystem::exists(samples / "gifplayer-muybridge.gif"))
        GTEST_SKIP() << "the sample pictures are not there: " << samples;
    for (const auto& entry : std::filesystem::directory_iterator(samples)) {
        if (entry.path().extension() != ".gif")
            continue;
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(window_->Open(QString::fromStdString(entry.path().string()))) << name;
        // Root children are the Header, the Global Palette and one node per image, minus one when
        // the global table is empty. For example, two images with a global table give 2 + 2 = 4.
        EXPECT_EQ(root()->childCount(), 2 + window_->modelImage().Images().Count() -
                                            (window_->modelImage().GlobalColorMap().Count() > 0 ? 0 : 1))
            << name;
    }
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();

    ASSERT_TRUE(window_->Open(QString::fromStdString((samples / "gifplayer-muybridge.gif").string())));
    EXPECT_EQ(property("Frames"), "380");
    // The last of 380 frames is Image 379, found after the two leading nodes at child 381.
    EXPECT_EQ(root()->child(2 + 379)->text(0), "Image 379");
    select(root()->child(2 + 100));
    EXPECT_EQ(page(), "PagePreviewImage");
    // The frame's 472 x 298 pixels plus 4 on each side.
    EXPECT_EQ(window_->PaintBoxImage->size(), QSize(472 + 8, 298 + 8));
    select(root()->child(1));
    EXPECT_EQ(page(), "PagePreviewPalette");
}

TEST(ZoetraArguments, ExplorerAndHelp)
{
    // The file may follow as a separate argument or after "=". "--explorer" without a file is an
    // error, and no arguments leave every field at its default.
    EXPECT_EQ(parseZoetraArguments({"--explorer", "a.gif"}).explorerFile, "a.gif");
    EXPECT_EQ(parseZoetraArguments({"--explorer=b.gif"}).explorerFile, "b.gif");
    EXPECT_TRUE(parseZoetraArguments({"--help"}).help);
    EXPECT_FALSE(parseZoetraArguments({"--explorer"}).error.isEmpty());
    const ZoetraArguments none = parseZoetraArguments({});
    EXPECT_TRUE(none.explorerFile.isEmpty() && !none.help && none.error.isEmpty());
    EXPECT_TRUE(QString(kZoetraUsage).contains("--explorer FILE.gif"));
}
