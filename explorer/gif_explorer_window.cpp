/*
 * The explorer's main window: it reads a GIF from a file or the clipboard into one owned
 * TGIFImage, shows its blocks as a tree and shows a property list and a preview page for the
 * selected block. loadInto resets the view, lets the image's OnWarning handler collect warnings
 * into warnings_ under warningsLock_, builds the tree and then shows the collected warnings in one
 * box. Choosing a tree item leads to selectNode, which computes view flags from the block kind and
 * the View options, then fills the properties and the preview (animation, frame, palette or text).
 * The Animation menu's checks are gathered into checks_, settled by settleAnimationChecks and
 * turned into paint options for the TAnimationView. busy_ keeps a read, a reset and a warning box
 * from overlapping.
 */
#include "explorer/gif_explorer_window.h"

#include "explorer/animation_speed_window.h"
#include "explorer/animation_view.h"
#include "explorer/frame_view.h"
#include "explorer/model/block_properties.h"
#include "explorer/model/composed_screen.h"
#include "explorer/model/explorer_messages.h"
#include "explorer/model/hex_dump.h"
#include "explorer/model/preview_geometry.h"
#include "explorer/model/text_format.h"
#include "explorer/model/view_flags.h"
#include "explorer/node_icons.h"
#include "explorer/palette_view.h"
#include "gif/gif_application_extension.h"
#include "gif/gif_comment_extension.h"
#include "gif/gif_defaults.h"
#include "gif/gif_image.h"
#include "gif/gif_messages.h"
#include "gif/gif_painter.h"
#include "gif/gif_sub_image.h"
#include "platform/exceptions.h"
#include "platform/image_file.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

// Each tree item holds the address of its TGIFObject in this role as a quintptr; selectNode and
// selectObject read it back.
constexpr int kObjectRole = Qt::UserRole;

// Converts with the string's length, so the text is not cut at an embedded zero byte.
QString qs(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Offers Abort, Ignore and an extra "All" button, with Ignore as the default. Any way out of the
// box other than All or Ignore counts as Abort.
TGIFExplorerF::WarningAnswer defaultWarnings(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Abort | QMessageBox::Ignore,
                    QApplication::activeWindow());
    // Modal for the whole application: nothing may reach the image while the box is open.
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* all = box.addButton(explorermsg::AllButton, QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Ignore);
    box.exec();
    if (box.clickedButton() == all)
        return TGIFExplorerF::WarningAnswer::All;
    if (box.clickedButton() == box.button(QMessageBox::Ignore))
        return TGIFExplorerF::WarningAnswer::Ignore;
    return TGIFExplorerF::WarningAnswer::Abort;
}

// The library default paint options without poDirect while a dialog that previews pictures is
// open, restored on every path.
class WithoutDirectPainting {
public:
    // Saves the current defaults first, then clears only the poDirect bit.
    WithoutDirectPainting() : saved_(GIFDefaults().PaintOptions)
    {
        GIFDefaults().PaintOptions &= TGIFPaintOptions(~paintOption(poDirect));
    }
    // Puts back the value saved at construction, whatever it was.
    ~WithoutDirectPainting() { GIFDefaults().PaintOptions = saved_; }
    WithoutDirectPainting(const WithoutDirectPainting&) = delete;
    WithoutDirectPainting& operator=(const WithoutDirectPainting&) = delete;

private:
    TGIFPaintOptions saved_;
};

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

class BusyFlag {
public:
    // Sets the flag for the object's lifetime and clears it on destruction whatever it was before,
    // so callers check the flag before making one.
    explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& flag_;
};

// A page of the preview notebook, laid out top to bottom without margins.
QVBoxLayout* addPage(QStackedWidget* notebook, QWidget*& page, const char* name)
{
    // The notebook takes ownership of the page once it is added.
    page = new QWidget;
    page->setObjectName(name);
    notebook->addWidget(page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(48);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TGIFExplorerF::TGIFExplorerF(Hooks hooks, QWidget* parent)
    : QMainWindow(parent), hooks_(std::move(hooks)), flags_(viewflag::Initial)
{
    // Empty hooks get defaults here, so later code calls hooks_ members without checking them.
    if (!hooks_.chooseFile)
        hooks_.chooseFile = [](QFileDialog* dialog) {
            // Cancelling, or accepting without a file, returns an empty string, which every caller
            // treats as "no choice".
            if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
                return QString();
            return dialog->selectedFiles().first();
        };
    if (!hooks_.warnings)
        hooks_.warnings = defaultWarnings;
    if (!hooks_.error)
        hooks_.error = [](const QString& title, const QString& text) {
            QMessageBox::warning(QApplication::activeWindow(), title, text);
        };

    setObjectName("GIFExplorerF");
    setWindowTitle(explorermsg::Caption);
    // Every GIF image made from now on paints straight onto its target.
    GIFDefaults().PaintOptions |= paintOption(poDirect);

    image_ = std::make_unique<TGIFImage>();
    // Warnings may come from a painter's thread; warningHandler takes warningsLock_ before
    // touching warnings_.
    image_->OnWarning = [this](const TGIFObject* sender, int severity, const std::string& message) {
        warningHandler(sender, severity, message);
    };
    image_->onProgress = [this](Graphic&, ProgressStage stage, int percent, bool, const Rect&,
                                const std::string& message) { imageProgress(int(stage), percent, message); };
    const QColor window = palette().color(QPalette::Window);
    // The Window colour packed as TColor: red in the low byte, then green, then blue.
    image_->BackgroundPaintColor = TColor(window.red() | window.green() << 8 | window.blue() << 16);
    // Shows a one-based "frame n of m" counter, or clears it when the painter has no active frame.
    // The same handler serves each frame and the end of painting.
    auto frameCounter = [this](TGIFPainter& painter) {
        if (painter.ActiveFrame() < 0)
            StatusPanel1->clear();
        else
            StatusPanel1->setText(qs(formatText(explorermsg::FrameCounter, painter.ActiveFrame() + 1,
                                                painter.Image()->Images().Count())));
    };
    image_->OnPaintFrame = frameCounter;
    image_->OnPaintEnd = frameCounter;

    // Both builds come before resetView, which uses widgets from the menus and the client area.
    buildMenus();
    buildClientArea();
    resize(1100, 700);
    resetView();
    // Set once here, then again on every change of the clipboard.
    updateClipboardCommand();
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &TGIFExplorerF::updateClipboardCommand);
}

TGIFExplorerF::~TGIFExplorerF()
{
    // Set first; the speed window's destroy callback checks it. The callback is also detached, so
    // it cannot touch the menu while the window is torn down.
    destroying_ = true;
    if (speedWindow_)
        speedWindow_->onDestroyed = {};
    ImagePreview->clear();
    // The preview outlives the image (children go after members): it must not reach it then.
    ImagePreview->setImage(nullptr);
    // The tree items hold raw pointers into the image, so they go before the image is cleared.
    TreeViewGIF->clear();
    image_->Clear();
}

TFormAnimationSpeed* TGIFExplorerF::speedWindow() const { return speedWindow_.data(); }

// ---- Building -------------------------------------------------------------------------------

void TGIFExplorerF::buildMenus()
{
    // Adds a named menu action, with a shortcut only when key is not empty.
    auto item = [this](QMenu* menu, const char* name, const QString& text, const QKeySequence& key = {}) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        if (!key.isEmpty())
            action->setShortcut(key);
        return action;
    };
    // The same as item, but the action is checkable and starts with the given state.
    auto option = [&](QMenu* menu, const char* name, const QString& text, bool checked) {
        QAction* action = item(menu, name, text);
        action->setCheckable(true);
        action->setChecked(checked);
        return action;
    };

    QMenu* file = menuBar()->addMenu("&File");
    Openfile1 = item(file, "Openfile1", "&Open file", QKeySequence(Qt::Key_F3));
    Openwithpreview1 = item(file, "Openwithpreview1", "O&pen with preview", QKeySequence(Qt::CTRL | Qt::Key_F3));
    Openfromclipboard1 = item(file, "Openfromclipboard1", "Op&en from clipboard");
    Close1 = item(file, "Close1", "&Close", QKeySequence(Qt::ALT | Qt::Key_F3));
    file->addSeparator();
    Selectbackground1 = item(file, "Selectbackground1", "Select &background");
    file->addSeparator();
    Exit1 = item(file, "Exit1", "E&xit", QKeySequence(Qt::ALT | Qt::Key_X));
    connect(Openfile1, &QAction::triggered, this, &TGIFExplorerF::Openfile1Click);
    connect(Openwithpreview1, &QAction::triggered, this, &TGIFExplorerF::Openwithpreview1Click);
    // Wrapped in a lambda because OpenFromClipboard returns a bool that triggered has no use for.
    connect(Openfromclipboard1, &QAction::triggered, this, [this] { OpenFromClipboard(); });
    // Close goes through Reset, which does nothing while a read or a warning box is busy.
    connect(Close1, &QAction::triggered, this, &TGIFExplorerF::Reset);
    connect(Selectbackground1, &QAction::triggered, this, &TGIFExplorerF::Selectbackground1Click);
    connect(Exit1, &QAction::triggered, this, &QWidget::close);

    QMenu* view = menuBar()->addMenu("&View");
    Properties1 = option(view, "Properties1", "&Properties", true);
    Preview1 = option(view, "Preview1", "P&review", true);
    Warnings1 = option(view, "Warnings1", "&Warnings", true);
    view->addSeparator();
    ComposedScreen1 = option(view, "ComposedScreen1", "&Composed Screen", false);
    ComposedScreen1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(ComposedScreen1, &QAction::triggered, this, &TGIFExplorerF::showComposedScreen);
    ZoomIn1 = item(view, "ZoomIn1", "Zoom &In", QKeySequence::ZoomIn);
    // Replaces the shortcut given above with Ctrl+Plus and Ctrl+Equal.
    ZoomIn1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    ZoomOut1 = item(view, "ZoomOut1", "Zoom &Out", QKeySequence(Qt::CTRL | Qt::Key_Minus));
    ActualSize1 = item(view, "ActualSize1", "&Actual Size", QKeySequence(Qt::CTRL | Qt::Key_0));
    // +1 and -1 step the zoom; 0 returns it to 1.
    connect(ZoomIn1, &QAction::triggered, this, [this] { ZoomClick(1); });
    connect(ZoomOut1, &QAction::triggered, this, [this] { ZoomClick(-1); });
    connect(ActualSize1, &QAction::triggered, this, [this] { ZoomClick(0); });
    connect(Properties1, &QAction::triggered, this, &TGIFExplorerF::ViewOptionClick);
    connect(Preview1, &QAction::triggered, this, &TGIFExplorerF::ViewOptionClick);

    QMenu* animation = menuBar()->addMenu("&Animation");
    Animate1 = option(animation, "Animate1", "A&nimate", true);
    Loop1 = option(animation, "Loop1", "&Loop", false);
    Clearonloop1 = option(animation, "Clearonloop1", "&Clear on loop", false);
    Speed1 = animation->addMenu("S&peed");
    Speed1->menuAction()->setObjectName("Speed1");
    // QActionGroup is exclusive by default, so checking one speed unchecks the others.
    auto* speeds = new QActionGroup(this);
    auto speed = [&](const char* name, const QString& text, int percent) {
        // Only 100% starts checked.
        QAction* action = option(Speed1, name, text, percent == 100);
        speeds->addAction(action);
        connect(action, &QAction::triggered, this, [this, percent] { SpeedClick(percent); });
        return action;
    };
    Speed50 = speed("N501", "50%", 50);
    Speed100 = speed("N1001", "100%", 100);
    Speed200 = speed("N2001", "200%", 200);
    Speed400 = speed("N4001", "400%", 400);
    Speed800 = speed("N8001", "800%", 800);
    Speed1->addSeparator();
    // "n % ..." is neither checkable nor in the group; it opens the speed window.
    SpeedN = item(Speed1, "Nspeed1", "n % ...");
    connect(SpeedN, &QAction::triggered, this, &TGIFExplorerF::SpeedNClick);
    animation->addSeparator();
    Threaded1 = option(animation, "Threaded1", "&Threaded", true);
    Buffered1 = option(animation, "Buffered1", "&Buffered", false);
    animation->addSeparator();
    Stretch1 = option(animation, "Stretch1", "&Stretch", false);
    Tile1 = option(animation, "Tile1", "T&ile", false);
    Transparent1 = option(animation, "Transparent1", "T&ransparent", true);
    animation->addSeparator();
    Dither1 = option(animation, "Dither1", "&Dither", true);
    Autodither1 = option(animation, "Autodither1", "A&uto dither", true);
    animation->addSeparator();
    TiledBackground1 = option(animation, "TiledBackground1", "T&iled Background", false);
    for (QAction* a : {Animate1, Loop1, Clearonloop1, Threaded1, Buffered1, Stretch1, Tile1, Transparent1, Dither1,
                       Autodither1, TiledBackground1})
        connect(a, &QAction::triggered, this, &TGIFExplorerF::AnimationOptionClick);
    // The enabling rules hold from the start.
    settleAnimationChecks(checks_);
    // The AnimationEnabled result is not used here; Loop, Buffered and Autodither follow the
    // settled checks directly.
    Loop1->setEnabled(checks_.animate);
    Buffered1->setEnabled(checks_.threaded);
    Autodither1->setEnabled(checks_.dither);
}

void TGIFExplorerF::buildClientArea()
{
    SplitterVertical = new QSplitter(Qt::Horizontal, this);
    SplitterVertical->setObjectName("SplitterVertical");
    SplitterVertical->setOpaqueResize(true);
    SplitterVertical->setChildrenCollapsible(false);

    auto* left = new QWidget(SplitterVertical);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(2);
    TreeViewGIF = new QTreeWidget(left);
    TreeViewGIF->setObjectName("TreeViewGIF");
    TreeViewGIF->setHeaderHidden(true);
    // The title and, dimmed beside it, the block's digest.
    TreeViewGIF->setColumnCount(2);
    TreeViewGIF->header()->setStretchLastSection(true);
    TreeViewGIF->setUniformRowHeights(true);
    TreeViewGIF->setIconSize(QSize(16, 16));
    TreeViewGIF->setSelectionMode(QAbstractItemView::SingleSelection);
    ProgressBar = new QProgressBar(left);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->setMaximumHeight(10);
    ProgressBar->hide(); // shown while a file is read
    leftLayout->addWidget(TreeViewGIF, 1);
    leftLayout->addWidget(ProgressBar);
    // Every change of the current item, including one made by code, goes to selectNode.
    connect(TreeViewGIF, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { selectNode(current); });

    auto* right = new QWidget(SplitterVertical);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);
    SplitterHorizontal = new QSplitter(Qt::Vertical, right);
    SplitterHorizontal->setObjectName("SplitterHorizontal");
    SplitterHorizontal->setOpaqueResize(true);
    SplitterHorizontal->setChildrenCollapsible(false);

    ListViewInfo = new QTreeWidget(SplitterHorizontal);
    ListViewInfo->setObjectName("ListViewInfo");
    ListViewInfo->setColumnCount(2);
    ListViewInfo->setHeaderLabels({explorermsg::PropertyColumn, explorermsg::ValueColumn});
    ListViewInfo->setRootIsDecorated(false);
    ListViewInfo->setAlternatingRowColors(true);
    ListViewInfo->setColumnWidth(0, 100);
    ListViewInfo->setColumnWidth(1, 200);
    ListViewInfo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Ctrl+C copies the selected rows as "name<TAB>value" lines.
    auto* copy = new QAction(ListViewInfo);
    copy->setShortcut(QKeySequence::Copy);
    // With WidgetShortcut, Ctrl+C copies only while the list has focus.
    copy->setShortcutContext(Qt::WidgetShortcut);
    ListViewInfo->addAction(copy);
    connect(copy, &QAction::triggered, this, [this] {
        QStringList lines;
        for (int i = 0; i < ListViewInfo->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = ListViewInfo->topLevelItem(i);
            if (row->isSelected())
                lines << row->text(0) + '\t' + row->text(1);
        }
        // Nothing is copied when no rows are selected or when there is no clipboard.
        if (!lines.isEmpty() && QGuiApplication::clipboard())
            QGuiApplication::clipboard()->setText(lines.join('\n'));
    });

    NotebookPreview = new QStackedWidget(SplitterHorizontal);
    NotebookPreview->setObjectName("NotebookPreview");

    QVBoxLayout* fileLayout = addPage(NotebookPreview, PagePreviewFile, "PagePreviewFile");
    LabelScaled = new QLabel(PagePreviewFile);
    LabelScaled->setObjectName("LabelScaled");
    LabelScaled->hide();
    ScrollBoxFile = new QScrollArea(PagePreviewFile);
    ScrollBoxFile->setObjectName("ScrollBoxFile");
    // The animation view is resized to the viewport; its minimum size, set by play and setZoom,
    // brings in scroll bars.
    ScrollBoxFile->setWidgetResizable(true);
    ImagePreview = new TAnimationView;
    ScrollBoxFile->setWidget(ImagePreview);
    fileLayout->addWidget(LabelScaled);
    fileLayout->addWidget(ScrollBoxFile, 1);

    QVBoxLayout* imageLayout = addPage(NotebookPreview, PagePreviewImage, "PagePreviewImage");
    ScrollBoxImage = new QScrollArea(PagePreviewImage);
    ScrollBoxImage->setObjectName("ScrollBoxImage");
    // The frame view keeps the fixed size setZoom gives it and is centred when smaller than the
    // viewport.
    ScrollBoxImage->setAlignment(Qt::AlignCenter);
    PaintBoxImage = new TFrameView;
    ScrollBoxImage->setWidget(PaintBoxImage);
    imageLayout->addWidget(ScrollBoxImage);

    QVBoxLayout* paletteLayout = addPage(NotebookPreview, PagePreviewPalette, "PagePreviewPalette");
    PaintBoxPalette = new TPaletteView(PagePreviewPalette);
    paletteLayout->addWidget(PaintBoxPalette);

    QVBoxLayout* textLayout = addPage(NotebookPreview, PagePreviewText, "PagePreviewText");
    MemoText = new QPlainTextEdit(PagePreviewText);
    MemoText->setObjectName("MemoText");
    MemoText->setReadOnly(true);
    MemoText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A fixed-width font keeps the columns of hex dumps aligned.
    MemoText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    textLayout->addWidget(MemoText);

    SplitterHorizontal->addWidget(ListViewInfo);
    SplitterHorizontal->addWidget(NotebookPreview);
    SplitterHorizontal->setStretchFactor(0, 0);
    SplitterHorizontal->setStretchFactor(1, 1);
    // Only the preview grows when the splitter's height changes.
    SplitterHorizontal->setSizes({170, 330});

    PanelColor = new QWidget(right);
    PanelColor->setObjectName("PanelColor");
    auto* colorLayout = new QHBoxLayout(PanelColor);
    colorLayout->setContentsMargins(4, 0, 4, 0);
    LabelIndex = valueLabel(PanelColor, "LabelIndex");
    LabelRed = valueLabel(PanelColor, "LabelRed");
    LabelGreen = valueLabel(PanelColor, "LabelGreen");
    LabelBlue = valueLabel(PanelColor, "LabelBlue");
    LabelHex = valueLabel(PanelColor, "LabelHex");
    // Each caption label is followed by its value label in the panel.
    const std::pair<const char*, QLabel*> fields[] = {
        {"  Index: ", LabelIndex}, {"Red: ", LabelRed}, {"Green: ", LabelGreen}, {"Blue: ", LabelBlue},
        {"Hex: ", LabelHex}};
    for (const auto& [caption, value] : fields) {
        colorLayout->addWidget(new QLabel(caption, PanelColor));
        colorLayout->addWidget(value);
    }
    colorLayout->addStretch(1);
    rightLayout->addWidget(SplitterHorizontal, 1);
    rightLayout->addWidget(PanelColor);

    SplitterVertical->addWidget(left);
    SplitterVertical->addWidget(right);
    SplitterVertical->setStretchFactor(1, 1);
    SplitterVertical->setSizes({500, 600});
    setCentralWidget(SplitterVertical);

    // The frame view and the palette view both report to the same colour panel.
    PaintBoxImage->onColorInfo = [this](int index, QRgb color) { showColorInfo(index, color); };
    PaintBoxPalette->onColorInfo = [this](int index, QRgb color) { showColorInfo(index, color); };

    StatusPanel0 = new QLabel(this);
    StatusPanel0->setObjectName("StatusPanel0");
    StatusPanel0->setMinimumWidth(350);
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setObjectName("StatusPanel1");
    StatusPanel1->setMinimumWidth(130);
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1, 1);

    // A stretched or tiled animation fills the visible area: play it again at the new size.
    connect(SplitterVertical, &QSplitter::splitterMoved, this, &TGIFExplorerF::schedulePlay);
    connect(SplitterHorizontal, &QSplitter::splitterMoved, this, &TGIFExplorerF::schedulePlay);
}

// ---- Reading --------------------------------------------------------------------------------

bool TGIFExplorerF::Open(const QString& fileName)
{
    // Stored as an absolute path, so Openwithpreview1Click can later take the folder from
    // fileName_.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    return loadInto(path, [&] { image_->loadFromFile(path.toStdString()); });
}

bool TGIFExplorerF::OpenFromClipboard()
{
    // The clipboard's display name doubles as fileName_, so later code can tell a clipboard read
    // from a file.
    return loadInto(explorermsg::ClipboardName, [&] { image_->LoadFromClipboard(); });
}

bool TGIFExplorerF::loadInto(const QString& name, const std::function<void()>& load)
{
    // Returns false without doing anything while another read or a warning box is in progress.
    if (busy_)
        return false;
    BusyFlag busy(busy_);
    WaitCursor wait;
    // The previous image and every view of it are dropped before loading.
    resetView();
    fileName_ = name;
    {
        // Taken under the lock because a painter's thread may still add warnings.
        std::lock_guard<std::mutex> lock(warningsLock_);
        warnings_.clear();
    }
    QElapsedTimer timer;
    timer.start();
    std::string error;
    // While reading_ is set, warningHandler only collects; the box is shown once the tree is
    // built.
    reading_ = true;
    try {
        load();
    } catch (const std::exception& e) {
        error = e.what();
    }
    reading_ = false;
    // Milliseconds taken by the read, with fractions.
    readMs_ = double(timer.nsecsElapsed()) / 1e6;
    if (!error.empty()) {
        // A clipboard error is shown as the library gave it; a file error is prefixed with
        // CannotReadFile and the quoted name.
        std::string text = name == explorermsg::ClipboardName
                               ? error
                               : formatText(gifmsg::CannotReadFile, quotedFileName(name.toStdString()).c_str()) +
                                     " " + error;
        {
            std::lock_guard<std::mutex> lock(warningsLock_);
            // Warnings gathered before the error are added only when the Warnings option is on;
            // either way they are dropped.
            if (!warnings_.empty() && Warnings1->isChecked())
                text += "\n\n" + warnings_.report();
            warnings_.clear();
        }
        // Reset again, so an image left half read is not shown.
        resetView();
        reportError(qs(text));
        return false;
    }
    timer.restart();
    buildTree();
    setWindowTitle(explorermsg::CaptionPrefix + QFileInfo(name).fileName());
    // The preview gets the image only after the tree is built.
    ImagePreview->setImage(image_.get());
    // Making the root current runs selectNode for it.
    TreeViewGIF->setCurrentItem(TreeViewGIF->topLevelItem(0));
    TreeViewGIF->setFocus();
    treeMs_ = double(timer.nsecsElapsed()) / 1e6;
    // busy_ is still set here, so a flush queued by a painter waits until this box is closed.
    if (flushWarningsNow() == WarningAnswer::Abort) {
        // As if the read had ended with "GIF Aborted".
        resetView();
        return false;
    }
    return true;
}

void TGIFExplorerF::buildTree()
{
    // The root shows the file's name; its folder is in the tooltip.
    GIFBlockNode root = buildBlockTree(*image_, QFileInfo(fileName_).fileName().toStdString());
    {
        // Images the read found damaged carry a warning sign and what was wrong.
        std::lock_guard<std::mutex> lock(warningsLock_);
        attachWarnings(root, warnings_);
    }
    // Built once and kept for every later tree.
    static const QList<QIcon> icons = explorerNodeIcons();
    const QIcon warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const QBrush dimmed(palette().color(QPalette::Disabled, QPalette::Text));
    const QBrush damaged(QColor(0xB0, 0, 0));
    // Updates stay off while the whole tree is built.
    TreeViewGIF->setUpdatesEnabled(false);
    // A recursive generic lambda that passes itself as self. Each item's children are collected
    // first and added in one call.
    auto make = [&](auto& self, const GIFBlockNode& node, QTreeWidgetItem* parent) -> QTreeWidgetItem* {
        auto* item = new QTreeWidgetItem(QStringList{qs(node.title), qs(node.summary)});
        item->setIcon(0, icons[blockIcon(node.kind)]);
        item->setForeground(1, dimmed);
        if (!node.warnings.empty()) {
            QStringList lines;
            for (const std::string& w : node.warnings)
                lines << qs(w);
            item->setIcon(0, warningIcon);
            item->setForeground(0, damaged);
            item->setForeground(1, damaged);
            // The summary, then three spaces, then the warnings joined by "; ", e.g. "12 x 8   bad
            // code; short data".
            item->setText(1, qs(node.summary) + (node.summary.empty() ? "" : "   ") + lines.join("; "));
            item->setToolTip(0, lines.join("\n"));
        }
        // The block's address is stored for selectNode and selectObject.
        item->setData(0, kObjectRole, QVariant::fromValue<quintptr>(quintptr(node.object)));
        QList<QTreeWidgetItem*> children;
        children.reserve(qsizetype(node.children.size()));
        for (const GIFBlockNode& child : node.children)
            children << self(self, child, item);
        item->addChildren(children);
        (void)parent;
        return item;
    };
    QTreeWidgetItem* top = make(make, root, nullptr);
    top->setToolTip(0, fileName_);
    TreeViewGIF->addTopLevelItem(top);
    top->setExpanded(true);
    TreeViewGIF->resizeColumnToContents(0);
    TreeViewGIF->setUpdatesEnabled(true);
}

void TGIFExplorerF::Reset()
{
    // A reset is ignored while a read or a warning box is in progress.
    if (busy_)
        return;
    resetView();
}

void TGIFExplorerF::resetView()
{
    // The preview's painters are stopped first; image_->Clear comes last, after everything that
    // points into the image is dropped.
    ImagePreview->clear();
    LabelScaled->hide();
    if (speedWindow_)
        speedWindow_->hide();
    setWindowTitle(explorermsg::Caption);
    selected_ = nullptr;
    {
        // Blocks currentItemChanged, so clearing the tree does not run selectNode for items that
        // are going away.
        const QSignalBlocker block(TreeViewGIF);
        TreeViewGIF->clear();
    }
    ListViewInfo->clear();
    NotebookPreview->hide();
    PanelColor->hide();
    PaintBoxImage->setFrame(nullptr, 0, 0);
    PaintBoxPalette->setColorMap(nullptr);
    MemoText->clear();
    StatusPanel1->clear();
    flags_ = viewflag::Initial;
    image_->Clear();
}

void TGIFExplorerF::imageProgress(int stage, int percent, const std::string& message)
{
    // At the end of a stage the bar is hidden and lastPercent_ is reset, so the next read shows
    // even its first value.
    if (stage == int(ProgressStage::Ending)) {
        ProgressBar->setValue(0);
        ProgressBar->hide();
        StatusPanel0->clear();
        lastPercent_ = -1;
        return;
    }
    // The same percentage again changes nothing and is skipped.
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    ProgressBar->show();
    ProgressBar->setValue(percent);
    StatusPanel0->setText(qs(message));
    // repaint() paints at once; update() would wait for the event loop, which does not run while
    // load() holds this thread.
    ProgressBar->repaint();
    StatusPanel0->repaint();
}

// ---- Warnings -------------------------------------------------------------------------------

void TGIFExplorerF::warningHandler(const TGIFObject* sender, int severity, const std::string& message)
{
    // Locked because a painter's thread may call this too.
    std::lock_guard<std::mutex> lock(warningsLock_);
    warnings_.add(sender, severity, message);
    // During a read, loadInto shows the warnings itself; otherwise at most one flush is pending at
    // a time.
    if (reading_ || flushScheduled_)
        return;
    // Reported while painting (possibly by a painter's thread): shown together, later.
    flushScheduled_ = true;
    // Queued to this window's thread, so the box never opens on a painter's thread.
    QMetaObject::invokeMethod(this, [this] { flushWarnings(); }, Qt::QueuedConnection);
}

void TGIFExplorerF::flushWarnings()
{
    if (busy_) {
        // The box of a read is open; these join the next box.
        QTimer::singleShot(100, this, &TGIFExplorerF::flushWarnings);
        return;
    }
    // Busy while the box is open, so a read or a reset started from the menus does nothing
    // meanwhile.
    BusyFlag busy(busy_);
    if (flushWarningsNow() == WarningAnswer::Abort)
        ImagePreview->stop();
}

TGIFExplorerF::WarningAnswer TGIFExplorerF::flushWarningsNow()
{
    ReadWarnings pending;
    {
        std::lock_guard<std::mutex> lock(warningsLock_);
        // The warnings are swapped out under the lock, so new ones can gather while the box is
        // open. flushScheduled_ is cleared, so the next warning schedules a new flush.
        std::swap(pending, warnings_);
        flushScheduled_ = false;
    }
    // With the Warnings option off, pending warnings are dropped and the answer is Ignore.
    if (pending.empty() || !Warnings1->isChecked())
        return WarningAnswer::Ignore;
    const WarningAnswer answer = hooks_.warnings(windowTitle(), qs(pending.report()));
    // All turns the Warnings option off, so later warnings are dropped without a box.
    if (answer == WarningAnswer::All)
        Warnings1->setChecked(false);
    return answer;
}

void TGIFExplorerF::reportError(const QString& text) { hooks_.error(explorermsg::Caption, text); }

// ---- Selection ------------------------------------------------------------------------------

bool TGIFExplorerF::selectObject(const TGIFObject* object)
{
    // A depth-first walk over every item; false when no item holds the object.
    QTreeWidgetItemIterator it(TreeViewGIF);
    for (; *it; ++it)
        if ((*it)->data(0, kObjectRole).value<quintptr>() == quintptr(object)) {
            TreeViewGIF->setCurrentItem(*it);
            return true;
        }
    return false;
}

void TGIFExplorerF::selectNode(QTreeWidgetItem* item)
{
    // A null item, or one whose stored address is 0, leaves the window with no selection and no
    // views.
    auto* object = item ? reinterpret_cast<TGIFObject*>(item->data(0, kObjectRole).value<quintptr>()) : nullptr;
    if (!object) {
        ImagePreview->stop();
        selected_ = nullptr;
        flags_ = viewflag::Initial;
        ListViewInfo->clear();
        NotebookPreview->hide();
        PanelColor->hide();
        StatusPanel1->clear();
        return;
    }
    const GIFBlockKind kind = blockKind(*object);
    const unsigned flags = viewFlags(kind, Properties1->isChecked(), Preview1->isChecked());
    // Only when the kind changes, or nothing was selected, does it stop the animation, hide the
    // speed window and clear the frame counter. Choosing another block of the same kind keeps
    // them.
    if (!selected_ || blockKind(*selected_) != kind) {
        // flags_ still holds the previous selection's flags here.
        if (flags_ & viewflag::Animation)
            ImagePreview->stop();
        if (!(flags & viewflag::Animation) && speedWindow_)
            speedWindow_->hide();
        if (!(flags & viewflag::Image))
            StatusPanel1->clear();
    }
    selected_ = object;
    // flags_ is set before showProperties and showPreviewPage, which both read it.
    flags_ = flags;
    showProperties();
    showPreviewPage();
}

void TGIFExplorerF::showProperties()
{
    ListViewInfo->clear();
    // The list is always cleared, and hidden when the Properties option is off.
    ListViewInfo->setVisible(flags_ & viewflag::Properties);
    if (!selected_)
        return;
    QList<QTreeWidgetItem*> rows;
    for (const PropertyRow& row : blockProperties(*selected_, fileName_.toStdString()))
        rows << new QTreeWidgetItem(QStringList{qs(row.name), qs(row.value)});
    ListViewInfo->addTopLevelItems(rows);
    ListViewInfo->resizeColumnToContents(0);
    // The column fits its contents plus 8, but is never narrower than 100: 70 gives 100 and 130
    // gives 138.
    ListViewInfo->setColumnWidth(0, std::max(100, ListViewInfo->columnWidth(0) + 8));
}

void TGIFExplorerF::showPreviewPage()
{
    // A local copy, turned off below for a frame without pixels.
    bool preview = (flags_ & viewflag::Preview) != 0;
    const GIFBlockKind kind = blockKind(*selected_);
    LabelScaled->hide();
    switch (kind) {
    case GIFBlockKind::Image:
        // The animation page is set only when the flags include Animation; whether the notebook is
        // shown at the end still follows preview.
        if (flags_ & viewflag::Animation) {
            NotebookPreview->setCurrentWidget(PagePreviewFile);
            NotebookPreview->setVisible(true);
            applyAnimationOptions();
        }
        break;
    case GIFBlockKind::Frame: {
        auto* frame = static_cast<TGIFSubImage*>(selected_);
        // An empty frame shows no preview, and the frame view is emptied.
        if (frame->Empty()) {
            preview = false;
            PaintBoxImage->setFrame(nullptr, 0, 0);
        } else if (preview) {
            PaintBoxImage->setFrame(frame, image_->GetWidth(), image_->GetHeight());
            NotebookPreview->setCurrentWidget(PagePreviewImage);
            // setFrame dropped the composed screen, so it is made again for this frame before
            // scrolling to it.
            showComposedScreen();
            showFrameInView();
        }
        break;
    }
    case GIFBlockKind::ColorMap:
        if (preview) {
            NotebookPreview->setCurrentWidget(PagePreviewPalette);
            NotebookPreview->setVisible(true);
            PaintBoxPalette->setColorMap(static_cast<TGIFColorMap*>(selected_));
        }
        break;
    case GIFBlockKind::Comment:
        if (preview) {
            QStringList lines;
            for (const std::string& line : static_cast<TGIFCommentExtension*>(selected_)->Text)
                lines << QString::fromLatin1(line.data(), qsizetype(line.size()));
            MemoText->setPlainText(lines.join('\n'));
            NotebookPreview->setCurrentWidget(PagePreviewText);
        }
        break;
    case GIFBlockKind::Application:
        if (preview) {
            // Only unknown application extensions get a hex dump; any other shows empty text.
            const auto* unknown = dynamic_cast<TGIFUnknownAppExtension*>(selected_);
            MemoText->setPlainText(unknown ? qs(hexDump(unknown->Blocks)) : QString());
            NotebookPreview->setCurrentWidget(PagePreviewText);
        }
        break;
    default:
        break;
    }
    NotebookPreview->setVisible(preview);
    // The colour panel appears only with a preview and when the flags include ColorInfo.
    PanelColor->setVisible(preview && (flags_ & viewflag::ColorInfo));
    // The panel starts empty until the mouse is over a pixel.
    showColorInfo(-1, 0);
    // A speed window made earlier comes back with the animation; WA_ShowWithoutActivating keeps
    // focus in this window.
    if ((flags_ & viewflag::Animation) && speedWindow_ && !speedWindow_->isVisible()) {
        speedWindow_->setAttribute(Qt::WA_ShowWithoutActivating);
        speedWindow_->show();
    }
}

void TGIFExplorerF::showColorInfo(int index, unsigned rgb)
{
    // A negative index clears every value label.
    if (index < 0) {
        for (QLabel* label : {LabelIndex, LabelRed, LabelGreen, LabelBlue, LabelHex})
            label->clear();
        return;
    }
    LabelIndex->setNum(index);
    LabelRed->setNum(qRed(rgb));
    LabelGreen->setNum(qGreen(rgb));
    LabelBlue->setNum(qBlue(rgb));
    // Upper-case RRGGBB: red 255, green 128, blue 0 gives FF8000.
    LabelHex->setText(QString::asprintf("%02X%02X%02X", qRed(rgb), qGreen(rgb), qBlue(rgb)));
}

// ---- Animation --------------------------------------------------------------------------------

void TGIFExplorerF::AnimationOptionClick() { applyAnimationOptions(); }

void TGIFExplorerF::applyAnimationOptions()
{
    // checks_ is read afresh from the menu on each call.
    checks_.animate = Animate1->isChecked();
    checks_.loop = Loop1->isChecked();
    checks_.clearOnLoop = Clearonloop1->isChecked();
    checks_.threaded = Threaded1->isChecked();
    checks_.buffered = Buffered1->isChecked();
    checks_.stretch = Stretch1->isChecked();
    checks_.tile = Tile1->isChecked();
    checks_.transparent = Transparent1->isChecked();
    checks_.dither = Dither1->isChecked();
    checks_.autoDither = Autodither1->isChecked();
    checks_.tiledBackground = TiledBackground1->isChecked();
    // settleAnimationChecks may change the checks, so Stretch and Tile are written back along with
    // the enabled states.
    const AnimationEnabled enabled = settleAnimationChecks(checks_);
    Loop1->setEnabled(enabled.loop);
    Autodither1->setEnabled(enabled.autoDither);
    Buffered1->setEnabled(enabled.buffered);
    Stretch1->setEnabled(enabled.stretch);
    Stretch1->setChecked(checks_.stretch);
    Tile1->setEnabled(enabled.tile);
    Tile1->setChecked(checks_.tile);
    playPreview();
}

void TGIFExplorerF::playPreview()
{
    // Plays only while an Image node is selected and the flags include Animation.
    if (!(flags_ & viewflag::Animation) || !selected_ || blockKind(*selected_) != GIFBlockKind::Image)
        return;
    // A hidden window stops the painters and starts none; showEvent plays again.
    if (!isVisible()) {
        ImagePreview->stop();
        return;
    }
    const bool fill = checks_.stretch || checks_.tile;
    // The background is passed only when Tiled Background is checked, and always tiled.
    ImagePreview->setBackground(checks_.tiledBackground ? background_ : QImage(), true);
    try {
        // The viewport size matters only when stretching or tiling.
        ImagePreview->play(previewPaintOptions(checks_), fill, ScrollBoxFile->viewport()->size());
    } catch (const std::exception& e) {
        // An allocation refused or failed: reported, the window carries on without the preview.
        ImagePreview->clear();
        reportError(qs(formatText(explorermsg::CannotShowPreview, e.what())));
        return;
    }
    const int d = ImagePreview->divisor();
    LabelScaled->setText(qs(formatText(explorermsg::ScaledPreview, image_->GetWidth(), image_->GetHeight(), d)));
    // The "scaled" label appears only when the screen is shown reduced, e.g. at 1:2.
    LabelScaled->setVisible(d > 1);
}

void TGIFExplorerF::schedulePlay()
{
    // Only a stretched or tiled animation depends on the size of the visible area.
    if ((checks_.stretch || checks_.tile) && (flags_ & viewflag::Animation))
        QTimer::singleShot(0, this, &TGIFExplorerF::playPreview);
}

void TGIFExplorerF::SpeedClick(int percent)
{
    // The library default applies to images made from now on; SetAnimationSpeed below changes the
    // loaded image.
    GIFDefaults().AnimationSpeed = percent;
    // Checks the menu item whose text matches; another value leaves the group as it is.
    for (QAction* a : {Speed50, Speed100, Speed200, Speed400, Speed800})
        if (a->text() == QString::number(percent) + '%')
            a->setChecked(true);
    // Keeps the speed window in step with the menu.
    if (speedWindow_)
        speedWindow_->setSpeed(percent);
    image_->SetAnimationSpeed(percent);
}

void TGIFExplorerF::SpeedNClick()
{
    if (!speedWindow_) {
        // Made once and parented to this window; later calls only show it again.
        speedWindow_ = new TFormAnimationSpeed(this);
        // A change in the window goes only to the loaded image.
        speedWindow_->onSpeed = [this](int speed) { image_->SetAnimationSpeed(speed); };
        speedWindow_->onDestroyed = [this] {
            // Once the window is gone, the menu shows 100% again, unless this window is itself
            // being destroyed.
            if (!destroying_)
                Speed100->setChecked(true);
        };
        // Placed with its right edge at this window's top-right corner.
        const QPoint topRight = mapToGlobal(QPoint(width(), 0));
        speedWindow_->move(topRight.x() - speedWindow_->width(), topRight.y());
    }
    speedWindow_->show();
    speedWindow_->raise();
    speedWindow_->activateWindow();
}

// ---- Dialogs --------------------------------------------------------------------------------

QString TGIFExplorerF::askForFile(const char* title, const char* name, const char* filter, const QString& folder,
                                  bool pictureDialog)
{
    // While a dialog that may preview pictures is open, GIF images made for it animate through
    // their own bitmaps.
    std::optional<WithoutDirectPainting> indirect;
    // The guard lives to the end of this function, covering the chooseFile hook.
    if (pictureDialog)
        indirect.emplace();
    QFileDialog dialog(this, title);
    dialog.setObjectName(name);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    if (filter == explorermsg::GIFFilter)
        dialog.setDefaultSuffix("gif");
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    // An empty string means no file was chosen.
    return hooks_.chooseFile(&dialog);
}

void TGIFExplorerF::Openfile1Click()
{
    const QString chosen = askForFile(explorermsg::SelectGIFFile, "OpenDialog", explorermsg::GIFFilter, QString(), false);
    if (!chosen.isEmpty())
        Open(chosen);
}

void TGIFExplorerF::Openwithpreview1Click()
{
    // The dialog starts in the last file's folder, unless the last image came from the clipboard
    // or none was read.
    const bool hasFolder = fileName_ != explorermsg::ClipboardName && !fileName_.isEmpty();
    const QString folder = hasFolder ? QFileInfo(fileName_).absolutePath() : QString();
    const QString chosen = askForFile(explorermsg::SelectGIFFile, "OpenPictureDialog", explorermsg::GIFFilter, folder, true);
    if (!chosen.isEmpty())
        Open(chosen);
}

void TGIFExplorerF::Selectbackground1Click()
{
    const QString chosen =
        askForFile(explorermsg::SelectBackground, "BackgroundDialog", explorermsg::PictureFilter, QString(), true);
    if (chosen.isEmpty())
        return;
    QImage picture;
    try {
        // For a GIF only the first frame's pixels are used; an empty GIF gives a null picture.
        if (QFileInfo(chosen).suffix().compare("gif", Qt::CaseInsensitive) == 0) {
            // The first frame's own pixels: never a bitmap of the declared screen.
            TGIFImage gif;
            gif.loadFromFile(chosen.toStdString());
            if (!gif.GetEmpty())
                picture = framePicture(gif.Images().Items(0));
        } else {
            // QImage is tried first and loadImageFile second; copy() gives the picture its own
            // pixel data, independent of the temporary Bitmap.
            picture = QImage(chosen);
            if (picture.isNull())
                picture = loadImageFile(chosen.toStdString()).toQImage().copy();
        }
    } catch (const std::exception& e) {
        reportError(qs(formatText(gifmsg::CannotReadFile, quotedFileName(chosen.toStdString()).c_str()) + " " +
                       e.what()));
        return;
    }
    background_ = picture;
    // A loaded picture turns Tiled Background on; a null one turns it off.
    TiledBackground1->setChecked(!picture.isNull());
    applyAnimationOptions();
}

// ---- View -------------------------------------------------------------------------------------

void TGIFExplorerF::ViewOptionClick()
{
    QTreeWidgetItem* current = TreeViewGIF->currentItem();
    // Clearing selected_ makes selectNode treat the same item as a new kind, so everything is
    // rebuilt with the new View options.
    ImagePreview->stop();
    selected_ = nullptr;
    selectNode(current);
}

void TGIFExplorerF::ZoomClick(int steps)
{
    // steps 0 returns to 1; otherwise stepZoom moves from the current zoom.
    zoom_ = steps == 0 ? 1 : stepZoom(zoom_, steps);
    PaintBoxImage->setZoom(zoom_);
    ImagePreview->setZoom(zoom_);
    showFrameInView();
    // The status shows the zoom in percent: zoom 4 gives 400.
    StatusPanel0->setText(qs(formatText(explorermsg::ZoomStatus, zoom_ * 100)));
}

void TGIFExplorerF::showComposedScreen()
{
    TGIFSubImage* frame = PaintBoxImage->frame();
    if (!frame)
        return;
    // With the option off, the frame is shown alone.
    if (!ComposedScreen1->isChecked()) {
        PaintBoxImage->setComposed(QImage());
        return;
    }
    WaitCursor wait;
    // The painters share the frames' rendered bitmaps with the pass: none may run meanwhile.
    ImagePreview->stop();
    // The screen as the animation shows it after this frame, found by the frame's index in the
    // image.
    const Bitmap screen = composedScreen(*image_, image_->Images().IndexOf(frame));
    // copy() keeps the picture's data after the Bitmap goes; an empty result falls back to the
    // frame alone.
    PaintBoxImage->setComposed(screen.empty() ? QImage() : screen.toQImage().copy());
}

void TGIFExplorerF::showFrameInView()
{
    const TGIFSubImage* frame = PaintBoxImage->frame();
    if (!frame)
        return;
    // A frame out of view is brought to the middle of the view.
    const int z = PaintBoxImage->zoom();
    // The frame's place in view pixels; the width and height are at least 1, so a frame of zero
    // size still has a rectangle.
    const QRect place((kFrameViewMargin + frame->Left()) * z, (kFrameViewMargin + frame->Top()) * z,
                      std::max(frame->Width() * z, 1), std::max(frame->Height() * z, 1));
    QScrollBar* horizontal = ScrollBoxImage->horizontalScrollBar();
    QScrollBar* vertical = ScrollBoxImage->verticalScrollBar();
    const QSize viewport = ScrollBoxImage->viewport()->size();
    const QRect inView(horizontal->value(), vertical->value(), viewport.width(), viewport.height());
    // Scrolls only when the frame is not wholly in view. At zoom 2 with a 400 pixel viewport, a
    // frame whose centre lies at x = 700 in view pixels sets the bar to 500; QScrollBar clamps it
    // to its range.
    if (!inView.contains(place)) {
        horizontal->setValue(place.center().x() - viewport.width() / 2);
        vertical->setValue(place.center().y() - viewport.height() / 2);
    }
}

void TGIFExplorerF::updateClipboardCommand()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // Enabled only when the clipboard holds data of the GIF MIME type.
    Openfromclipboard1->setEnabled(data && data->hasFormat(GIFClipboardMimeType));
}

void TGIFExplorerF::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A stretched or tiled animation is played again at the new size.
    schedulePlay();
}

void TGIFExplorerF::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Deferred, so layout gives the viewport its size before the animation plays.
    if (flags_ & viewflag::Animation)
        QTimer::singleShot(0, this, &TGIFExplorerF::playPreview);
}

void TGIFExplorerF::hideEvent(QHideEvent* event)
{
    // Stops painting while hidden; playPreview does not restart it until the window is visible.
    ImagePreview->stop();
    QMainWindow::hideEvent(event);
}
