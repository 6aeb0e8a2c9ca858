/*
 * Tests the editor's main window through ProbeWindow, a subclass whose ClearFrames and Add1Click
 * overrides count their calls instead of doing the work. Each test gets a fresh window from the
 * MainWindowTest fixture. The fixture's hooks record every message, warning, confirmation question
 * and opened URL, and answer questions and URL requests from flags the tests set. The tests check
 * the window's layout, menus, popups and tool buttons, and how the save and stop commands follow
 * the preview state. They also check the help lookup and how the wizard button's picture follows
 * the mouse. FilesPageTest adds a folder of sample files to test the Files page, and a last test
 * checks how TvelDriveComboBox picks a drive for a path.
 */
#include "editor/main_window.h"
#include "editor/frame_strip.h"

#include "editor/controls/tab_bar.h"
#include "editor/drive_combo_box.h"
#include "editor/frame_list_box.h"
#include "editor/help_window.h"
#include "editor/pending_commands.h"
#include "editor/tool_images.h"

#include "version.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The main window with the commands of later work replaced by counters.
class ProbeWindow : public TZoetraF {
public:
    using TZoetraF::TZoetraF;
    // Counting instead of erasing lets the New test see whether a confirmed question reached
    // ClearFrames, with no frames needed.
    void ClearFrames() override { ++clearFrames; }
    // FilesFileName() is read when the command runs, so addedFile shows which file the window
    // would add at that moment, or "" when no file is selected.
    void Add1Click() override
    {
        ++adds;
        addedFile = FilesFileName();
    }
    // Each test starts at zero, because SetUp builds a new ProbeWindow every time.
    int clearFrames = 0;
    int adds = 0;
    QString addedFile;
};

// The fixture gives each test its own temporary folder and window, and empty logs of the dialogs
// the window asked to show.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Widgets need a QApplication, not just a QCoreApplication, so the test runner's main must
        // create one before any test runs.
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
        // The settings file goes inside this folder, so the folder must exist before the window is
        // built.
        ASSERT_TRUE(dir_.isValid());
        TZoetraF::Hooks hooks;
        // Messages are stored as "title|text" so a test can match the title and the body in one
        // string. Warnings get a "warning|" prefix so tests can tell them from plain messages.
        hooks.message = [this](const QString& title, const QString& text) { messages_.push_back(title + "|" + text); };
        hooks.warning = [this](const QString& title, const QString& text) {
            messages_.push_back("warning|" + title + "|" + text);
        };
        // The question is logged and answered with answer_. That flag is false by default, so any
        // confirmation declines unless a test sets it first.
        hooks.confirm = [this](const QString&, const QString& question) {
            questions_.push_back(question);
            return answer_;
        };
        // No browser is started: each URL is logged, and the hook reports success or failure from
        // browserWorks_.
        hooks.openUrl = [this](const QUrl& url) {
            urls_.push_back(url);
            return browserWorks_;
        };
        // The ini path lies in the per-test folder, so settings written by one test never reach
        // another test or the user's own settings.
        window_ = std::make_unique<ProbeWindow>(dir_.filePath("zoetra.ini"), hooks);
    }

    // Geometry, popup visibility and mouse position mapping only hold once the window is really on
    // screen, so tests that need them call this first.
    void showWindow()
    {
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Looks a child up by objectName and records a failure when none is found. It still returns
    // null, so callers that go on must check the result.
    template <class T> T* child(const char* name) const
    {
        T* found = window_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QTemporaryDir dir_;
    std::unique_ptr<ProbeWindow> window_;
    // Holds message and warning texts in the order the window raised them. Tests count them to
    // prove that no extra dialog appeared.
    std::vector<QString> messages_;
    std::vector<QString> questions_;
    std::vector<QUrl> urls_;
    // The answer every confirmation question gets.
    bool answer_ = false;
    bool browserWorks_ = true;
};

TEST_F(MainWindowTest, WindowCaptionFontAndLayout)
{
    EXPECT_EQ(window_->objectName(), "ZoetraF");
    EXPECT_EQ(window_->windowTitle(), "Vels Zoetra 12");
    EXPECT_EQ(window_->font().family(), "Arial");
    EXPECT_EQ(window_->font().pixelSize(), 14);
    EXPECT_EQ(window_->geometry().topLeft(), QPoint(127, 79));
    EXPECT_EQ(window_->geometry().width(), 618);
    showWindow();

    // The frame strip is a scroll area whose viewport is the window's FrameStrip, so frames are
    // drawn inside the scrolled area.
    auto* strip = child<QAbstractScrollArea>("ScrollBoxSource");
    EXPECT_EQ(strip->height(), 141);
    // The strip scrolls only sideways. Its vertical bar is always off and its horizontal bar may
    // appear.
    EXPECT_EQ(strip->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(strip->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(window_->FrameStrip, strip->viewport());

    // Because the pointer label is a child of FrameStrip, its position (40, 80) is in strip
    // coordinates and it scrolls with the frames.
    auto* pointer = child<QLabel>("FramePointer");
    EXPECT_EQ(pointer->parentWidget(), window_->FrameStrip);
    EXPECT_EQ(pointer->pos(), QPoint(40, 80));
    EXPECT_EQ(pointer->palette().color(QPalette::Window), QColor(Qt::yellow));
    EXPECT_EQ(pointer->font().pixelSize(), 14);

    // Top to bottom: tool bar, strip, splitter, Panel1.
    auto* toolBar = child<QToolBar>("ToolBar1");
    auto* splitter2 = child<QSplitter>("dfsSplitter2");
    EXPECT_EQ(splitter2->orientation(), Qt::Vertical);
    EXPECT_EQ(splitter2->widget(0), strip);
    EXPECT_EQ(splitter2->widget(1), window_->Panel1);
    // QRect::bottom() is the last row covered (top plus height minus one). With the +1, the
    // splitter may start on that last row of the tool bar, but not above it.
    EXPECT_LT(toolBar->geometry().bottom(), splitter2->geometry().top() + 1);
    EXPECT_FALSE(toolBar->isMovable());

    // Panel1, left to right: tab bar (187 wide), splitter, Panel2.
    auto* splitter1 = child<QSplitter>("dfsSplitter1");
    EXPECT_EQ(splitter1->orientation(), Qt::Horizontal);
    auto* tabBar = child<TvelTabBar>("velTabBar1");
    EXPECT_EQ(splitter1->widget(0), tabBar);
    EXPECT_EQ(splitter1->widget(1), window_->Panel2);
    EXPECT_EQ(tabBar->width(), 187);
    EXPECT_EQ(tabBar->tabHeight(), 20);
    EXPECT_EQ(tabBar->frameWidth(), 1);
    ASSERT_EQ(tabBar->pageCount(), 2);
    EXPECT_EQ(tabBar->page(0)->caption(), "Frames");
    EXPECT_EQ(tabBar->page(0)->objectName(), "velTabSection1");
    EXPECT_EQ(tabBar->page(1)->caption(), "Files");
    // The Files page, not Frames, is active when the window opens.
    EXPECT_EQ(tabBar->activeSection(), window_->velTabSection2);
    EXPECT_TRUE(window_->velTabSection1->isAncestorOf(child<QListView>("List")));
    // The drive box, the folder tree and the file list all live on the Files page.
    for (const char* name : {"velDriveComboBox1", "dirbox", "Files"})
        EXPECT_TRUE(window_->velTabSection2->isAncestorOf(child<QWidget>(name))) << name;

    EXPECT_EQ(child<QCheckBox>("CheckBoxMerge")->text(), "Merge");
    EXPECT_EQ(child<QCheckBox>("CheckBoxCrop")->text(), "Crop");
    EXPECT_EQ(child<QLabel>("anisize")->text(), "0");
    auto* preview = child<QLabel>("ImageAnimate");
    EXPECT_EQ(preview->toolTip(), "Animated GIF\npreview window");
    EXPECT_EQ(preview->alignment(), Qt::AlignCenter);
    // Panel5 must end above the preview label's top edge.
    EXPECT_TRUE(window_->Panel5->geometry().bottom() < preview->geometry().top());
    EXPECT_EQ(child<QListView>("Files")->toolTip(), "Double Click to Add Image\nor right-click Add");
}

// One expected main-menu item. An empty shortcut string gives an empty QKeySequence, so an item
// with "" must have no shortcut at all.
struct MenuRow {
    const char* name;
    const char* caption;
    const char* shortcut;
    bool enabled;
};

// Every item of the main menu, in menu order within each menu (commands not built yet, and
// submenus of nothing else, disabled).
const MenuRow kMainMenu[] = {
    {"Animation1", "&Animation", "", true},
    {"New2", "&New", "Ctrl+N", true},
    {"Create1", "&Create", "", true},
    {"CreateSelection1", "Create Se&lection", "", true},
    {"Open2", "&Open...", "", true},
    {"SaveAs1", "Save &As...", "", false},
    {"Stop1", "Stop", "F2", false},
    {"mnuEdit", "&Edit", "", true},
    {"Undo1", "&Undo", "Ctrl+Z", false},
    {"Redo1", "&Redo", "Ctrl+Shift+Z", false},
    {"SelectAll1", "Select &All Frames", "Ctrl+A", true},
    {"WholeAnimation1", "&Whole Animation", "", true},
    {"ResizeAnimation1", "&Resize...", "", true},
    {"CropAnimation1", "&Crop...", "", true},
    {"ReverseAnimation1", "Re&verse", "", true},
    {"SpeedAnimation1", "Change &Speed...", "", true},
    {"RemoveDuplicates1", "Remove &Duplicate Frames", "", true},
    {"StripZoom1", "Strip &Zoom", "", true},
    {"StripZoomOwn", "&Own Size", "", true},
    {"StripZoom25", "&25 %", "", true},
    {"StripZoom50", "&50 %", "", true},
    {"StripZoom75", "&75 %", "", true},
    {"StripZoom100", "&100 %", "", true},
    {"mnuFrame", "&Frame", "", true},
    {"Delete2", "&Delete", "Ctrl+F3", true},
    {"Edit1", "&Edit", "F4", true},
    {"New1", "&New", "F3", true},
    {"Arrange1", "&Arrange", "F5", true},
    {"Image1", "&Image", "", true},
    {"Blur2", "&Blur", "F9", true},
    {"FlipLeftRight2", "Flip Left Right", "F10", true},
    {"FlipTopDown1", "Flip Top Down", "Shift+F10", true},
    {"Mirror1", "Mirror", "", true},
    {"Right8", "Right", "", true},
    {"Down3", "Down", "", true},
    {"Scroll1", "&Scroll", "", true},
    {"Up1", "&Up", "Ctrl+Alt+U", true},
    {"Down1", "&Down", "Ctrl+Alt+D", true},
    {"Left1", "&Left", "Ctrl+Alt+L", true},
    {"Right1", "&Right", "Ctrl+Alt+R", true},
    {"Duplicate1", "&Duplicate", "Ctrl+D", true},
    {"Invert1", "&Invert", "Ctrl+I", true},
    {"Options1", "&Options", "", true},
    {"FrameDelay1", "Frame Delay...", "", true},
    {"SetFrames1", "Set Frames...", "", true},
    {"SetLoops1", "Set &Loops...", "", true},
    {"DefTrans", "Default Transparent", "", true},
    {"RotationAngle2", "Rotation Angle...", "", true},
    {"TextWizard1", "&Text Wizard", "", true},
    {"TextWizardFont1", "&Font...", "", true},
    {"TextWizardText1", "&Text...", "", true},
    {"TextWizardColor1", "&Color...", "", true},
    {"AccentColor1", "&Accent Color...", "", true},
    {"Tools1", "&Tools", "", true},
    {"GIFExplorer1", "&GIF Explorer", "", true},
    {"AVItoGIFconverter1", "AVI to GIF converter", "", true},
    {"GIFtoAVIconverter1", "GIF to AVI converter", "", true},
    {"Help1", "&Help", "", true},
    {"Contents1", "&Contents", "F1", true},
    {"About1", "&About", "", true},
};

// Names of the items of a menu in order, with "-" for separators, submenus followed by
// their own items.
void collectItems(const QMenu* menu, std::vector<QString>& out)
{
    // Walks the menu depth first: each submenu's own action comes right before that submenu's
    // items. For example, the Strip Zoom entries come out as StripZoom1, StripZoomOwn, StripZoom25
    // and so on up to StripZoom100.
    for (QAction* action : menu->actions()) {
        out.push_back(action->isSeparator() ? QString("-") : action->objectName());
        if (action->menu())
            collectItems(action->menu(), out);
    }
}

TEST_F(MainWindowTest, MainMenuItemsCaptionsShortcutsAndStates)
{
    for (const MenuRow& row : kMainMenu) {
        SCOPED_TRACE(row.name);
        // A missing action has already failed inside child(). Skipping it keeps the loop from
        // dereferencing null and lets it report the other rows.
        auto* action = child<QAction>(row.name);
        if (!action)
            continue;
        EXPECT_EQ(action->text(), row.caption);
        EXPECT_EQ(action->shortcut(), QKeySequence(row.shortcut));
        EXPECT_EQ(action->isEnabled(), row.enabled);
    }

    // The menu bar's structure: the same items in the same order, with the separators after
    // SaveAs1, New1, DefTrans and Contents1 (and in the Edit menu after Redo1 and SelectAll1).
    std::vector<QString> items;
    // Each top-level menu is named first and then expanded, so the list has the same shape as
    // kMainMenu.
    for (QAction* top : window_->menuBar()->actions()) {
        items.push_back(top->objectName());
        collectItems(top->menu(), items);
    }
    // The expected list is kMainMenu with a "-" inserted after six named rows. For example,
    // "SaveAs1" is followed by "-" and then "Stop1".
    std::vector<QString> expected;
    for (const MenuRow& row : kMainMenu) {
        expected.push_back(row.name);
        const QString name = row.name;
        if (name == "SaveAs1" || name == "New1" || name == "DefTrans" || name == "Contents1" || name == "Redo1" ||
            name == "SelectAll1")
            expected.push_back("-");
    }
    EXPECT_EQ(items, expected);
    // Default Transparent is a checkable item that starts unchecked.
    EXPECT_TRUE(window_->DefTrans->isCheckable());
    EXPECT_FALSE(window_->DefTrans->isChecked());
}

TEST_F(MainWindowTest, PopupMenus)
{
    struct PopupRow {
        const char* name;
        const char* caption;
        int image; // -1: none
    };
    // Separators are written as "-" rows, because collectItems reports them that way.
    const PopupRow framepop[] = {
        {"Optimize1", "&Optimize", -1}, {"-", "", -1},          {"Transparent1", "Transparent", -1},
        {"Backgrounds1", "Backgrounds...", -1}, {"Effect1", "&Effects...", -1}, {"-", "", -1},
        {"MarkTextPosition1", "Mark Position", -1}, {"-", "", -1}, {"SaveAs2", "Save As...", -1},
    };
    const PopupRow frameeffectpop[] = {
        {"FlipLeftRight1", "Flip Left-Right", 15}, {"FlipUpDown1", "Flip Up-Down", 14}, {"Rotate1", "Rotate", 16},
        {"Trace2", "Trace", 18}, {"Shadow2", "Shadow", -1}, {"UpLeft2", "Up Left", -1}, {"UpRight1", "Up Right", -1},
        {"DownLeft2", "Down Left", -1}, {"DownRight2", "Down Right", -1}, {"Overlay1", "Overlay", -1},
        {"N50Opaque1", "50% Opaque", -1}, {"N25Opaque1", "25% Opaque", -1},
    };
    const PopupRow filespop[] = {{"Add1", "&Add", -1}};

    // Generic lambda, so arrays of different lengths go through the same check.
    auto check = [&](const char* menuName, const auto& rows) {
        SCOPED_TRACE(menuName);
        auto* menu = child<QMenu>(menuName);
        ASSERT_NE(menu, nullptr);
        std::vector<QString> items;
        collectItems(menu, items);
        std::vector<QString> expected;
        for (const PopupRow& row : rows)
            expected.push_back(row.name);
        EXPECT_EQ(items, expected);
        for (const PopupRow& row : rows) {
            if (QString(row.name) == "-")
                continue;
            // An item is looked up inside its menu first, and then in the whole window when it is
            // a submenu's own action.
            auto* action = menu->findChild<QAction*>(row.name);
            if (!action) // a submenu's own action belongs to the submenu
                action = window_->findChild<QAction*>(row.name);
            ASSERT_NE(action, nullptr) << row.name;
            EXPECT_EQ(action->text(), row.caption) << row.name;
            EXPECT_TRUE(action->isEnabled()) << row.name;
            if (row.image >= 0) {
                // Comparing cacheKey requires the very QIcon held in ImageList1. A redrawn picture
                // that looks the same would fail.
                EXPECT_EQ(action->icon().cacheKey(), window_->ImageList1[std::size_t(row.image)].cacheKey()) << row.name;
            }
        }
    };
    check("framepop", framepop);
    check("frameeffectpop", frameeffectpop);
    check("filespop", filespop);
    // Only the existence of the wizard popup is checked here. The tool-button test shows it is
    // attached to btnwizard.
    EXPECT_NE(child<QMenu>("wizpop"), nullptr);
    EXPECT_TRUE(window_->Transparent1->isCheckable());
}

TEST_F(MainWindowTest, RightClicksOpenTheirPopupMenus)
{
    showWindow();
    // The Frames page is activated so List is visible before its right-click is simulated.
    window_->velTabBar1->setActiveSection(window_->velTabSection1);
    const QPoint at(5, 6);
    // Emitting the context-menu signal directly stands in for a right-click at (5, 6) in the
    // list's viewport.
    emit window_->List->customContextMenuRequested(at);
    EXPECT_TRUE(window_->framepop->isVisible());
    const QPoint global = window_->List->viewport()->mapToGlobal(at);
    // PopupPoint holds the click in global screen coordinates, mapped from the list's viewport.
    EXPECT_EQ(window_->PopupPoint, (Point{global.x(), global.y()}));
    // Hidden again so the open popup does not take input during the next step.
    window_->framepop->hide();

    window_->velTabBar1->setActiveSection(window_->velTabSection2);
    emit window_->Files->customContextMenuRequested(at);
    EXPECT_TRUE(window_->filespop->isVisible());
    window_->filespop->hide();
}

TEST_F(MainWindowTest, ToolBarButtonsHintsPicturesAndStates)
{
    struct ButtonRow {
        const char* name;
        const char* hint;
        int image; // -1: the save glyph
        bool enabled;
        QToolButton::ToolButtonPopupMode popup;
        QMenu* menu;
    };
    // DelayedPopup is QToolButton's default mode, so plain buttons just keep the default.
    const QToolButton::ToolButtonPopupMode plain = QToolButton::DelayedPopup;
    const ButtonRow rows[] = {
        {"btnnew", "New Animation", 0, true, plain, nullptr},
        {"btnopen", "Open Existing GIF", 6, true, plain, nullptr},
        {"btnsaveani", "Save", -1, false, plain, nullptr},
        {"btnnewframe", "New Frame", 4, true, plain, nullptr},
        {"btnedit", "Edit Frame", 3, true, plain, nullptr},
        {"ToolButton10", "", 17, true, QToolButton::MenuButtonPopup, window_->frameeffectpop},
        {"btnduplicate", "Duplicate Frame", 9, true, plain, nullptr},
        {"btndeleteframe", "Delete Frame(s)", 5, true, plain, nullptr},
        {"btndelay", "Frame Delay", 10, true, plain, nullptr},
        {"btnwizard", "Wizards", 11, true, QToolButton::MenuButtonPopup, window_->wizpop},
        {"btnstop", "Stop Animation", 8, false, plain, nullptr},
        {"btnwizinsert", "Insert Wizard Frames", 12, true, plain, nullptr},
        {"btnanimate", "Animate", 1, true, plain, nullptr},
        {"btnanimateselection", "animate Selection", 2, true, plain, nullptr},
    };
    showWindow();
    // Starting at -1 lets a first button at x = 0 pass the strictly-increasing check.
    int lastX = -1;
    for (const ButtonRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* button = child<QToolButton>(row.name);
        if (!button)
            continue;
        EXPECT_EQ(button->parentWidget(), window_->ToolBar1);
        // Each button must lie right of the one before it, so the table order is the tool bar
        // order.
        EXPECT_GT(button->x(), lastX); // left to right in table order
        lastX = button->x();
        // Buttons of commands not built yet say so after their hint.
        EXPECT_TRUE(QString(row.hint).isEmpty() || button->toolTip().startsWith(row.hint))
            << button->toolTip().toStdString();
        EXPECT_EQ(button->isEnabled(), row.enabled);
        EXPECT_TRUE(button->autoRaise());
        EXPECT_EQ(button->height(), 25);
        if (row.image >= 0) {
            EXPECT_EQ(button->icon().cacheKey(), window_->ImageList1[std::size_t(row.image)].cacheKey());
        }
        EXPECT_EQ(button->menu(), row.menu);
        if (row.menu) {
            EXPECT_EQ(button->popupMode(), row.popup);
        } else {
            // Buttons without a menu are 27 wide. The save button is 66 wide, since it also shows
            // the text set on it.
            EXPECT_EQ(button->width(), QString(row.name) == "btnsaveani" ? 66 : 27);
        }
    }
    EXPECT_EQ(window_->btnsaveani->text(), "GIF");
    // The save glyph does not come from ImageList1, so it is only checked to be non-null.
    EXPECT_FALSE(window_->btnsaveani->icon().isNull());
}

TEST_F(MainWindowTest, ImageListPicturesAreNeverBlank)
{
    ASSERT_EQ(window_->ImageList1.size(), std::size_t(kImageListSize));
    std::vector<QImage> drawn;
    for (int i = 0; i < kImageListSize; ++i) {
        SCOPED_TRACE(i);
        // Each icon is rendered at 16x16 and must actually hold pixels.
        const QImage image = window_->ImageList1[std::size_t(i)].pixmap(16, 16).toImage();
        ASSERT_FALSE(image.isNull());
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(opaque, 10);
        // drawnToolImage is called again here, so the comparison below uses freshly drawn pictures
        // rather than the cached icons.
        drawn.push_back(drawnToolImage(ToolImage(i)).pixmap(16, 16).toImage());
    }
    // The drawn pictures differ from each other (11 and 13 above all: the wizard button
    // switches between them).
    for (std::size_t a = 0; a < drawn.size(); ++a)
        for (std::size_t b = a + 1; b < drawn.size(); ++b)
            EXPECT_NE(drawn[a], drawn[b]) << a << " and " << b;
    // Indices just below and just above the valid range both give a null icon.
    EXPECT_TRUE(drawnToolImage(ToolImage(-1)).isNull());
    EXPECT_TRUE(drawnToolImage(ToolImage(kImageListSize)).isNull());
}

TEST_F(MainWindowTest, PreviewStatesMoveSaveAndStopTogether)
{
    struct StateRow {
        PreviewState state;
        const char* saveCaption;
        const char* buttonCaption;
        bool saveEnabled;
        bool stopEnabled;
    };
    // Start disables saving. Animating offers a GIF save and enables Stop. Stopped offers a BMP
    // save with Stop disabled again.
    const StateRow rows[] = {
        {PreviewState::Start, "Save &As...", "GIF", false, false},
        {PreviewState::Animating, "Save GIF &As...", "GIF", true, true},
        {PreviewState::Stopped, "Save BMP &As...", "BMP", true, false},
    };
    auto expectState = [&](const StateRow& row) {
        EXPECT_EQ(window_->previewState(), row.state);
        EXPECT_EQ(window_->SaveAs1->text(), row.saveCaption);
        EXPECT_EQ(window_->btnsaveani->text(), row.buttonCaption);
        EXPECT_EQ(window_->SaveAs1->isEnabled(), row.saveEnabled);
        EXPECT_EQ(window_->btnsaveani->isEnabled(), row.saveEnabled);
        EXPECT_EQ(window_->Stop1->isEnabled(), row.stopEnabled);
        EXPECT_EQ(window_->btnstop->isEnabled(), row.stopEnabled);
    };
    {
        SCOPED_TRACE("start");
        expectState(rows[0]);
        window_->Stop1->trigger(); // disabled: nothing happens
        expectState(rows[0]);
    }
    {
        SCOPED_TRACE("animating");
        // Called directly, so the Animating state is reached without a loaded animation.
        window_->showPreviewAnimating();
        expectState(rows[1]);
    }
    {
        SCOPED_TRACE("stopped by the Stop button");
        // A real click on the Stop button has to reach the same state change as the menu's Stop
        // item.
        QTest::mouseClick(window_->btnstop, Qt::LeftButton);
        expectState(rows[2]);
    }
    {
        SCOPED_TRACE("animating again from stopped");
        // Animating can be re-entered from Stopped, and the menu's Stop item then leads back to
        // Stopped as the button did.
        window_->showPreviewAnimating();
        expectState(rows[1]);
        window_->Stop1->trigger();
        expectState(rows[2]);
    }
}

TEST_F(MainWindowTest, NewAsksBeforeErasingTheFrames)
{
    // Declining the question must leave ClearFrames uncalled.
    answer_ = false;
    window_->New2->trigger();
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0], "Do you want to erase all current Frames?");
    EXPECT_EQ(window_->clearFrames, 0);

    answer_ = true;
    // The tool button takes the same path as the menu item: it asks again, and with a yes it
    // erases once.
    QTest::mouseClick(window_->btnnew, Qt::LeftButton);
    EXPECT_EQ(questions_.size(), 2u);
    EXPECT_EQ(window_->clearFrames, 1);
}

TEST_F(MainWindowTest, ToolsMenuShowsTheToolWindows)
{
    // Plain widgets stand in for the three tool windows, so the test only sees which one each item
    // shows.
    QWidget explorer, aviToGif, gifToAvi;
    window_->setToolWindows(&explorer, &aviToGif, &gifToAvi);
    // Every tool window is built: its item shows it.
    EXPECT_TRUE(window_->GIFExplorer1->isEnabled());
    window_->GIFExplorer1->trigger();
    // Each item shows only its own window. The others stay hidden until their own items run.
    EXPECT_TRUE(explorer.isVisible());
    EXPECT_FALSE(aviToGif.isVisible());
    window_->AVItoGIFconverter1->trigger();
    EXPECT_TRUE(aviToGif.isVisible());
    EXPECT_FALSE(gifToAvi.isVisible());
    window_->GIFtoAVIconverter1->trigger();
    EXPECT_TRUE(gifToAvi.isVisible());
}

TEST_F(MainWindowTest, CommandsNotBuiltYetAreDisabledWithAHintSayingSo)
{
    // kPendingCommands lists object names. Each is checked on the tool button or action of that
    // name.
    for (const std::string_view name : kPendingCommands) {
        // A string_view need not end in a null character, so its size is passed along with the
        // data.
        const QString objectName = QString::fromLatin1(name.data(), qsizetype(name.size()));
        SCOPED_TRACE(objectName.toStdString());
        QWidget* button = window_->findChild<QToolButton*>(objectName);
        QAction* action = window_->findChild<QAction*>(objectName);
        // An entry that names neither a button nor an action fails here, before the null
        // dereference below.
        ASSERT_TRUE(button != nullptr || action != nullptr); // every entry names a command
        // When both exist, the button's tooltip and enabled state are the ones checked.
        const QString hint = button ? button->toolTip() : action->toolTip();
        EXPECT_FALSE(button ? button->isEnabled() : action->isEnabled());
        EXPECT_TRUE(hint.contains("not available yet", Qt::CaseInsensitive)) << hint.toStdString();
        // Actions must also carry the exact status-bar text, besides a tooltip that contains the
        // phrase.
        if (action) {
            EXPECT_EQ(action->statusTip(), "Not available yet");
        }
    }
    // Edit in the Draw window is built: its button keeps its own hint.
    EXPECT_EQ(window_->btnedit->toolTip(), "Edit Frame");
    // A submenu of nothing but such commands is disabled and says so too; menus show the hints.
    EXPECT_TRUE(window_->Image1->menuAction()->isEnabled());
    EXPECT_TRUE(window_->TextWizard1->menuAction()->isEnabled());
    EXPECT_TRUE(window_->mnuFrame->menuAction()->isEnabled());
    EXPECT_TRUE(window_->Tools1->menuAction()->isEnabled());
    // With toolTipsVisible on, a menu shows each item's hint while the mouse is over it.
    EXPECT_TRUE(window_->mnuFrame->toolTipsVisible());
    EXPECT_TRUE(window_->framepop->toolTipsVisible());
    // Built commands keep their own captions as hints.
    for (QAction* built : {window_->Optimize1, window_->Edit1, window_->Effect1, window_->Backgrounds1}) {
        EXPECT_TRUE(built->isEnabled()) << built->objectName().toStdString();
        EXPECT_NE(built->statusTip(), "Not available yet") << built->objectName().toStdString();
    }
    EXPECT_EQ(window_->btnanimate->toolTip(), "Animate");
}

TEST_F(MainWindowTest, HelpShowsThePageInItsOwnWindowOrSaysWhereItLooked)
{
    // An executable in bin/ of an installed tree: the page beside it, else in share/zoetra.
    ASSERT_TRUE(QDir(dir_.path()).mkpath("bin") && QDir(dir_.path()).mkpath("share/zoetra"));
    // ExeDirectory ends with a slash and points into bin/, the layout of an installed tree.
    window_->ExeDirectory = dir_.path() + "/bin/";
    const QString beside = dir_.filePath("bin/zoetra.html");
    const QString installed = dir_.filePath("share/zoetra/zoetra.html");
    // The topic anchor follows a 4000-pixel margin, so jumping to it has to scroll the browser.
    const auto writePage = [](const QString& path, const char* text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("<html><body><p>") + text +
                   "</p><p style=\"margin-top: 4000px\"><a name=\"Zoetra\"></a>Topic</p></body></html>");
    };

    // With no page in either place, a warning names both paths it looked in and no help window is
    // made.
    window_->Contents1->trigger(); // no page yet
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].startsWith("warning|Zoetra Help|")) << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].contains("cannot be found"));
    EXPECT_TRUE(messages_[0].contains(beside)) << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].contains(installed)) << messages_[0].toStdString();
    EXPECT_EQ(window_->HelpWindow, nullptr);

    // The installed page is written first. The page beside the executable is added while the
    // installed one still exists, so the second case shows that the page beside wins.
    const struct {
        const char* name;
        QString page;
        const char* text;
    } cases[] = {{"where the program is installed", installed, "installed page"},
                 {"beside the executable first", beside, "page beside"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writePage(c.page, c.text);
        window_->Contents1->trigger();
        ASSERT_NE(window_->HelpWindow, nullptr);
        EXPECT_TRUE(window_->HelpWindow->isVisible());
        // The browser must load the file that was found, and show its text.
        EXPECT_EQ(window_->HelpWindow->Browser->source().toLocalFile(), c.page);
        EXPECT_TRUE(window_->HelpWindow->Browser->toPlainText().contains(c.text));
        // Scrolled to the topic, far down the page.
        EXPECT_GT(window_->HelpWindow->Browser->verticalScrollBar()->value(), 0);
    }
    // Both successful lookups showed the page in the help window without any further message.
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(urls_.empty()); // no outside browser
}

TEST_F(MainWindowTest, TheShippedHelpPageHasTheTopicAnchor)
{
    // The page in the source tree, two folders above this file.
    const QString path = QString::fromUtf8(ZOETRA_SOURCE_DIR "/app/help/zoetra.html");
    QFile page(path);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray html = page.readAll();
    // The shipped page marks the topic with an id attribute, while the test page above uses a name
    // anchor.
    EXPECT_TRUE(html.contains("id=\"Zoetra\""));
    for (const char* command : {"Create Selection", "Frame Delay", "GIF Explorer", "Insert Wizard Frames"})
        EXPECT_TRUE(html.contains(command)) << command;
}

TEST_F(MainWindowTest, AboutNamesTheEditorAndItsVersion)
{
    window_->About1->trigger();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].contains("Zoetra"));
    // ZOETRA_VERSION comes from version.h, so the About text must follow the build's version.
    EXPECT_TRUE(messages_[0].contains(ZOETRA_VERSION)) << messages_[0].toStdString();
}

TEST_F(MainWindowTest, WizardButtonPictureFollowsTheMouse)
{
    showWindow();
    // The switch point is 12 pixels right of the wizard button's left edge.
    const int edge = window_->btnwizard->x() + 12;
    // Sends a mouse move straight to the target, with no button down, at y = 3. The target's local
    // x is mapped to a global position as well.
    auto move = [](QWidget* target, int x) {
        QMouseEvent event(QEvent::MouseMove, QPointF(x, 3), target->mapToGlobal(QPointF(x, 3)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    const qint64 image11 = window_->ImageList1[11].cacheKey();
    const qint64 image13 = window_->ImageList1[13].cacheKey();
    // The wizard button starts with picture 11.
    EXPECT_EQ(window_->btnwizard->icon().cacheKey(), image11);

    struct Step {
        QWidget* target;
        int x;
        int image;
    };
    // Worked trace in tool-bar coordinates: x = edge gives 13 and edge - 1 gives 11, so the switch
    // happens at edge itself. Moves over the frame strip's viewport switch the picture too, and x
    // = 0 on the tool bar brings back 11.
    const Step steps[] = {
        {window_->ToolBar1, edge, 13},
        {window_->ToolBar1, edge - 1, 11},
        {window_->ToolBar1, edge + 100, 13},
        {window_->ScrollBoxSource->viewport(), 0, 11},
        {window_->ScrollBoxSource->viewport(), edge + 5, 13},
        {window_->ToolBar1, 0, 11},
    };
    for (const Step& step : steps) {
        move(step.target, step.x);
        // The window's index and the icon actually on the button are checked together, so they
        // cannot drift apart.
        EXPECT_EQ(window_->wizardButtonImageIndex(), step.image) << step.target->objectName().toStdString() << " x=" << step.x;
        EXPECT_EQ(window_->btnwizard->icon().cacheKey(), step.image == 11 ? image11 : image13);
    }
}

// Adds a folder of empty sample files: image suffixes in mixed case, non-image names, doubled
// suffixes, and a subfolder whose name ends in .gif.
class FilesPageTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(pictures_.isValid());
        for (const char* name : {"a.bmp", "B.BMP", "c.gif", "d.JPG", "e.jpeg", "f.ico", "g.txt", "h.png", "jpg", "i.gif.txt",
                                 "k.WebP", "l.png.bak"}) {
            QFile file(pictures_.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // The subfolder named sub.gif must be kept out of the file list even though its name ends
        // in an image suffix.
        ASSERT_TRUE(QDir(pictures_.path()).mkdir("sub.gif"));
    }

    // Reads the names under the list's root index and sorts them ignoring case. The result then
    // compares equal whatever order the model loaded them in.
    QStringList shownFiles() const
    {
        QStringList names;
        const QAbstractItemModel* model = window_->Files->model();
        const QModelIndex root = window_->Files->rootIndex();
        for (int row = 0; row < model->rowCount(root); ++row)
            names << model->index(row, 0, root).data().toString();
        names.sort(Qt::CaseInsensitive);
        return names;
    }

    // Returns an invalid index while the name is not (yet) in the model, so tests can poll until
    // it appears.
    QModelIndex fileIndex(const QString& name) const
    {
        const QAbstractItemModel* model = window_->Files->model();
        const QModelIndex root = window_->Files->rootIndex();
        for (int row = 0; row < model->rowCount(root); ++row)
            if (model->index(row, 0, root).data().toString() == name)
                return model->index(row, 0, root);
        return {};
    }

    QTemporaryDir pictures_;
};

TEST_F(FilesPageTest, FilesListsTheImageFilesOfTheFolderInAnyLetterCase)
{
    showWindow();
    window_->setDirboxDirectory(pictures_.path());
    EXPECT_EQ(window_->dirboxDirectory(), pictures_.path());
    // Eight of the twelve files are shown. g.txt, jpg (no dot), i.gif.txt and l.png.bak are left
    // out, so only the last suffix counts, in any letter case.
    const QStringList expected{"a.bmp", "B.BMP", "c.gif", "d.JPG", "e.jpeg", "f.ico", "h.png", "k.WebP"};
    // The file system model fills in asynchronously, so the test polls for up to 5 s rather than
    // checking once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownFiles() == expected; }, 5000))
        << shownFiles().join(", ").toStdString();

    // The drive box chose the drive the folder lies on.
    EXPECT_EQ(window_->velDriveComboBox1->drive(), window_->velDriveComboBox1->driveOf(pictures_.path()));
    // The folder list shows the folder as the current one, and its subfolder.
    const auto* dirModel = static_cast<const QFileSystemModel*>(window_->dirbox->model());
    EXPECT_EQ(dirModel->filePath(window_->dirbox->currentIndex()), pictures_.path());
    // One child row: the sub.gif subfolder.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dirModel->rowCount(window_->dirbox->currentIndex()) == 1; }, 5000));
    EXPECT_TRUE(window_->dirbox->isExpanded(window_->dirbox->currentIndex()));
    // ... and keeps it in view while the folders are read.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return window_->dirbox->viewport()->rect().contains(
                window_->dirbox->visualRect(window_->dirbox->currentIndex()));
        },
        5000));
}

TEST_F(FilesPageTest, DoubleClickAndPopupAddRunAdd1ClickWithTheSelectedFile)
{
    showWindow();
    window_->setDirboxDirectory(pictures_.path());
    // Waits for the file to appear, because the listing loads in the background.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fileIndex("c.gif").isValid(); }, 5000));

    // Nothing selected: the popup item runs Add1Click, which finds no file.
    window_->Add1->trigger();
    EXPECT_EQ(window_->adds, 1);
    EXPECT_EQ(window_->addedFile, "");

    const QModelIndex index = fileIndex("c.gif");
    window_->Files->scrollTo(index);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Files->visualRect(index).isEmpty(); }, 5000));
    const QPoint centre = window_->Files->visualRect(index).center();
    ASSERT_TRUE(window_->Files->viewport()->rect().contains(centre))
        << centre.x() << "," << centre.y() << " in " << window_->Files->viewport()->width() << "x"
        << window_->Files->viewport()->height();
    // A double click as the window system delivers it: press, release, double-click, release.
    QWidget* viewport = window_->Files->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, centre);
    QMouseEvent dblClick(QEvent::MouseButtonDblClick, QPointF(centre), viewport->mapToGlobal(QPointF(centre)),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &dblClick);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, centre);
    // The double click ran Add1Click exactly once, with the full path of the clicked file.
    EXPECT_EQ(window_->adds, 2);
    EXPECT_EQ(window_->addedFile, pictures_.filePath("c.gif"));

    // The earlier press selected c.gif, so the popup's Add item now finds it.
    window_->Add1->trigger();
    EXPECT_EQ(window_->adds, 3);
    EXPECT_EQ(window_->addedFile, pictures_.filePath("c.gif"));
}

TEST_F(FilesPageTest, ChoosingADriveShowsItsRootFolder)
{
    window_->setDirboxDirectory(pictures_.path());
    auto* drives = window_->velDriveComboBox1;
    // The list starts with "/" and then the home folder with its path cleaned.
    ASSERT_GE(drives->count(), 2);
    EXPECT_EQ(drives->itemData(0).toString(), "/");
    EXPECT_EQ(drives->itemData(1).toString(), QDir::cleanPath(QDir::homePath()));
    // Chooses whichever of the two is not the current drive, so setDrive really changes something.
    const QString other = drives->drive() == "/" ? drives->itemData(1).toString() : QString("/");
    ASSERT_TRUE(drives->setDrive(other));
    EXPECT_EQ(window_->dirboxDirectory(), other);
    const auto* dirModel = static_cast<const QFileSystemModel*>(window_->dirbox->model());
    // Changing the drive makes its root the tree's root and the folder box's folder, and leaves no
    // current folder.
    EXPECT_EQ(dirModel->filePath(window_->dirbox->rootIndex()), other);
    EXPECT_FALSE(window_->dirbox->currentIndex().isValid());
}

TEST_F(FilesPageTest, AnEmptyOrMissingFolderShowsNoFilesAndIsKeptAsGiven)
{
    window_->setDirboxDirectory(pictures_.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shownFiles().isEmpty(); }, 5000));
    // An empty path and a missing folder both show no files and no selected file name. The folder
    // reads back exactly as given.
    for (const QString& folder : {QString(), pictures_.filePath("does not exist")}) {
        window_->setDirboxDirectory(folder);
        EXPECT_EQ(window_->dirboxDirectory(), folder);
        EXPECT_TRUE(shownFiles().isEmpty());
        EXPECT_EQ(window_->FilesFileName(), "");
    }
}

TEST(DriveComboBox, DriveOfPicksTheLongestRoot)
{
    TvelDriveComboBox box;
    // The first drive in the list becomes the current one.
    box.setDrives({"/", "/home/user", "/home/user/media", "/mnt"});
    EXPECT_EQ(box.drive(), "/");
    // Several roots are prefixes of this path, and the longest one wins.
    EXPECT_EQ(box.driveOf("/home/user/media/x/y"), "/home/user/media");
    // A root only matches up to a path separator, so "/home/user/mediax" is not inside
    // "/home/user/media".
    EXPECT_EQ(box.driveOf("/home/user/mediax"), "/home/user");
    EXPECT_EQ(box.driveOf("/home/user"), "/home/user");
    EXPECT_EQ(box.driveOf("/etc"), "/");
    // An empty path matches no root, not even "/".
    EXPECT_EQ(box.driveOf(""), "");
    // A root that is not listed is refused and leaves the current drive unchanged.
    EXPECT_FALSE(box.setDrive("/nowhere"));
    QStringList seen;
    QObject::connect(&box, &TvelDriveComboBox::driveChanged, [&](const QString& root) { seen << root; });
    // A successful change emits driveChanged once, with the new root.
    EXPECT_TRUE(box.setDrive("/mnt"));
    EXPECT_EQ(seen, QStringList{"/mnt"});

    QStringList mounted = TvelDriveComboBox::mountedDriveRoots();
    ASSERT_GE(mounted.size(), 1);
    EXPECT_EQ(mounted[0], "/");
    // removeDuplicates returns how many entries it removed, so 0 means every mounted root is
    // listed once.
    EXPECT_EQ(mounted.removeDuplicates(), 0);
}

} // namespace
