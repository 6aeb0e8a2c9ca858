// The main window itself: construction and life cycle, the layout of the client area, the order
// of the menus and of the tool bar, the dialogs, and the dialogue with the user every command
// shares. Each command family builds its own menus and tool buttons next to its handlers, in a
// file of its own (editor/README.md lists which file holds which menu); this file only calls
// those builders in the order the window shows them.

#include "editor/main_window.h"

#include "editor/controls/tab_bar.h"
#include "editor/editor_messages.h"
#include "editor/frame_list_box.h"
#include "editor/frame_strip.h"
#include "editor/frames/frame_document.h"
#include "editor/frames/frame_thumbnails.h"
#include "editor/tool_images.h"
#include "editor/pending_commands.h"
#include "editor/settings_path.h"
#include "editor/window_design.h"
#include "editor/wizards/wizard_settings.h"
#include "gif/gif_defaults.h"
#include "gif/gif_image.h"
#include "platform/bitmap.h"
#include "widgets/busy_cursor.h"
#include "widgets/preview_image.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <initializer_list>
#include <iostream>

namespace {

// Tool button size in pixels. A drop-down button adds kDropDownArrowWidth for its arrow part, so
// it is 27 + 12 = 39 pixels wide.
constexpr int kButtonWidth = 27;
constexpr int kButtonHeight = 25;
constexpr int kDropDownArrowWidth = 12;

// Shows an information box over the active window when a widget application runs. Under a plain
// QCoreApplication there can be no message box, so the text goes to standard error as "title:
// text".
void defaultMessage(const QString& title, const QString& text)
{
    // Message boxes need a QApplication, so the cast tells a widget application from a core-only
    // one.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::information(QApplication::activeWindow(), title, text);
    else
        std::cerr << title.toStdString() << ": " << text.toStdString() << std::endl;
}

// Same as defaultMessage, but with the warning icon, and it falls back to standard error in the
// same way.
void defaultWarning(const QString& title, const QString& text)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::warning(QApplication::activeWindow(), title, text);
    else
        std::cerr << title.toStdString() << ": " << text.toStdString() << std::endl;
}

// Yes is the default button, so pressing Enter answers true.
bool defaultConfirm(const QString& title, const QString& question)
{
    return QMessageBox::question(QApplication::activeWindow(), title, question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

} // namespace

// FrameWidth, FrameHeight and FrameCounter are references into *document_. They bind safely only
// because document_ is declared first and so is built before them; thumbnails_ also takes the
// document, so it must follow it.
TZoetraF::TZoetraF(const QString& settingsFile, Hooks hooks, QWidget* parent)
    : QMainWindow(parent), document_(std::make_unique<FrameDocument>()),
      thumbnails_(std::make_unique<FrameThumbnails>(*document_)), FrameWidth(document_->frameWidth()),
      FrameHeight(document_->frameHeight()), FrameCounter(document_->frameCounter()), hooks_(std::move(hooks)),
      settingsFile_(settingsFile)
{
    // A caller that answers the messages but not the warnings gets the warnings as messages.
    if (!hooks_.warning)
        hooks_.warning = hooks_.message ? hooks_.message : defaultWarning;
    // Filled after warning on purpose. Had the default message been set first, an unset warning
    // would always fall back to an information box, even when the caller gave no message hook.
    if (!hooks_.message)
        hooks_.message = defaultMessage;
    // The default runs the dialog's own event loop and returns its result code.
    if (!hooks_.showModal)
        hooks_.showModal = [](QDialog* dialog) { return dialog->exec(); };
    if (!hooks_.confirm)
        hooks_.confirm = defaultConfirm;
    if (!hooks_.openUrl)
        hooks_.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    // A cancelled box returns initial. For example, askInput("Delay", "...", "10") cancelled gives
    // "10", the same as accepting the text unchanged.
    if (!hooks_.input)
        hooks_.input = [this](const QString& title, const QString& prompt, const QString& initial) {
            bool ok = false;
            const QString answer = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, initial, &ok);
            return ok ? answer : initial;
        };
    // Returns an empty string on cancel and also when the dialog was accepted with nothing
    // selected; otherwise it returns the first selected file.
    if (!hooks_.chooseFile)
        hooks_.chooseFile = [](QFileDialog* dialog) {
            if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
                return QString();
            return dialog->selectedFiles().first();
        };
    // An empty settings path, whether passed in or defaulted, is replaced by settingsFilePath().
    if (settingsFile_.isEmpty())
        settingsFile_ = settingsFilePath();

    setObjectName("ZoetraF");
    setWindowTitle("Vels Zoetra 12");
    QFont font("Arial");
    font.setPixelSize(14);
    setFont(font);

    // ImageList1 must be filled before any builder calls makeToolButton, because toolIcon indexes
    // it by the ToolImage value.
    ImageList1 = makeImageList();
    buildPopupMenus();
    buildMenus();
    // The tool bar is made here, so ToolBar1 exists before the button builders parent their
    // buttons on it.
    buildToolBar();
    // buildClientArea fills ScrollBoxSource, FrameStrip and List through buildFrameViews;
    // eventFilter and the destructor rely on these pointers.
    buildClientArea();
    buildDialogs();
    // The preview state is set only after the controls it concerns exist.
    setPreviewState(PreviewState::Start);
    disablePendingCommands(*this);

    // The window height is the design client height plus the menu bar's preferred height, so the
    // area below the menu bar keeps the design height.
    designHeight_ = kDesignClientHeight + menuBar()->sizeHint().height();
    setGeometry(kDesignLeft, kDesignTop, kDesignClientWidth, designHeight_);

    // FormCreate runs last, so the defaults it sets, and then LoadSettings, work on a fully built
    // window.
    FormCreate();
}

TZoetraF::~TZoetraF()
{
    // FormDestroy saves the settings here unless it already ran; its destroyed_ flag makes a
    // second call return at once.
    FormDestroy();
    // The views go before the frames they show.
    delete ScrollBoxSource;
    // Left to Qt, both views would be deleted only in the QWidget base destructor, which runs
    // after document_ and thumbnails_ are destroyed. Deleting them here also removes them from the
    // window's children first.
    delete List;
}

// The values set here are defaults; LoadSettings then overrides those the settings file holds.
void TZoetraF::FormCreate()
{
    // Every GIF image made from now on, the preview included, paints straight onto its target.
    GIFDefaults().PaintOptions |= paintOption(poDirect);
    // The trailing '/' lets callers append a file name directly.
    ExeDirectory = QCoreApplication::applicationDirPath() + '/';
    // This writes into the frame document through the FrameCounter reference.
    FrameCounter = 1;
    LoopCount = 0;
    RotationAngle = 90;
    WorkBitmap = std::make_unique<Bitmap>();
    TextWizardFont = defaultTextWizardFont();
    TextWizardLines = QStringList{"Zoetra"};
    AccentColor = clRed;
    // An exception from LoadSettings becomes a warning through the warning hook, and the window
    // still opens.
    try {
        LoadSettings();
    } catch (const std::exception& e) {
        // An unreadable settings file leaves the defaults in place.
        reportFileError(editormsg::SettingsNotRead, settingsFile_, QString::fromStdString(e.what()));
    }
}

// Runs on every accepted close, from closeEvent.
void TZoetraF::FormClose()
{
    // Emptying the preview ends a running animation.
    stopPreview();
    // The painters are stopped before the GIF they paint from is freed.
    previewGIF_.reset();
}

void TZoetraF::FormDestroy()
{
    // The first call, from the destructor at the latest, does the work; any later call returns at
    // once.
    if (destroyed_)
        return;
    destroyed_ = true;
    stopPreview();
    previewGIF_.reset();
    WorkBitmap.reset();
    TextWizardFont = Font{};
    TextWizardLines.clear();
    try {
        // A failure is reported, not thrown. This runs from the destructor, where an exception
        // escaping would end the program.
        SaveSettings();
    } catch (const std::exception& e) {
        reportFileError(editormsg::SettingsNotSaved, settingsFile_, QString::fromStdString(e.what()));
    }
}

// The order is: abort the wizard, stop the preview, accept, then emit closed. The settings are
// saved only later, when the destructor calls FormDestroy.
void TZoetraF::closeEvent(QCloseEvent* event)
{
    // Closing the window counts as Abort of a running wizard.
    AbortWizard();
    FormClose();
    event->accept();
    // Emitted after the close is accepted, so listeners see a window that is already closing.
    emit closed();
}

// ---------------------------------------------------------------------------------------
// The dialogue with the user

void TZoetraF::reportError(const QString& text) { hooks_.warning("Zoetra", text); }

// The multi-argument arg() fills %1 and %2 in one pass, so a "%1" inside reason is not substituted
// again. On Windows, for example, "C:/a/b.gif" is shown as "C:\a\b.gif".
void TZoetraF::reportFileError(const char* what, const QString& file, const QString& reason)
{
    // The reason often names the file already; it is named once in front either way.
    hooks_.warning("Zoetra", QString::fromUtf8(what).arg(QDir::toNativeSeparators(file), reason));
}

// Always goes through the hook, so tests can answer prompts without a dialog.
QString TZoetraF::askInput(const QString& title, const QString& prompt, const QString& initial)
{
    return hooks_.input(title, prompt, initial);
}

// Only std::exception is caught and shown as a warning; any other exception passes on to the
// caller.
void TZoetraF::guarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        reportError(QString::fromUtf8(e.what()));
    }
}

// A thrown error and a returned warning report end up in the same single warning box.
void TZoetraF::readFile(const std::function<QString()>& read)
{
    QString report;
    {
        // The inner block ends the busy cursor before the warning box opens, so the user is not
        // left with a busy cursor over the box.
        const BusyCursor busy;
        try {
            report = read();
        } catch (const std::exception& e) {
            report = QString::fromUtf8(e.what());
        }
    }
    // An empty report means a clean read, and nothing is shown.
    if (!report.isEmpty())
        reportError(report);
}

// ---------------------------------------------------------------------------------------
// Menus and tool bar: the order in which the window shows them

void TZoetraF::buildPopupMenus()
{
    // The popups are built before the menu bar and the tool bar, so those builders find framepop,
    // frameeffectpop, filespop and wizpop already made.
    buildFramePopup();       // framepop: frame_popup_commands.cpp
    buildFrameEffectsMenu(); // frameeffectpop: image_commands.cpp
    buildFilesPopup();       // filespop: files_page.cpp
    buildWizardMenu();       // wizpop: wizard_commands.cpp
}

void TZoetraF::buildMenus()
{
    // The menu bar keeps the object name the commands look it up by.
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    buildAnimationMenu(bar); // animation_commands.cpp
    buildEditMenu(bar);      // edit_commands.cpp
    buildFrameMenu(bar);     // frame_menu_commands.cpp, its Image submenu image_commands.cpp
    buildOptionsMenu(bar);   // options_commands.cpp
    buildToolsMenu(bar);     // tools_commands.cpp
    buildHelpMenu(bar);      // help_commands.cpp
}

// Indexes ImageList1 by the enum's value; the list must hold an icon for every ToolImage used.
const QIcon& TZoetraF::toolIcon(ToolImage image) const { return ImageList1[std::size_t(image)]; }

// The button is parented on ToolBar1, so this may only be called after buildToolBar has created
// it. A width of -1 gives the standard 27 pixels.
QToolButton* TZoetraF::makeToolButton(const char* name, const QString& hint, ToolImage image, int width)
{
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(toolIcon(image));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(width < 0 ? kButtonWidth : width, kButtonHeight);
    return button;
}

QToolButton* TZoetraF::makeDropDownButton(const char* name, const QString& hint, ToolImage image, QMenu* menu)
{
    // Widened by the arrow part: 27 + 12 = 39 pixels.
    QToolButton* button = makeToolButton(name, hint, image, kButtonWidth + kDropDownArrowWidth);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    // A click on the button part of a drop-down button opens its menu as well.
    connect(button, &QToolButton::clicked, button, &QToolButton::showMenu);
    return button;
}

void TZoetraF::buildToolBar()
{
    // ToolBar1 is created before the button builders below, because makeToolButton parents each
    // button on it.
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setWindowTitle("Tool bar");
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    // Mouse tracking delivers moves without a pressed button, and the event filter passes them on
    // to updateWizardButtonImage.
    ToolBar1->setMouseTracking(true);
    ToolBar1->installEventFilter(this);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    buildAnimationButtons();    // animation_commands.cpp
    buildFrameButtons();        // frame_menu_commands.cpp
    buildFrameEffectsButton();  // image_commands.cpp
    buildWizardButtons();       // wizard_commands.cpp

    // Left to right, the groups parted by separators.
    const std::initializer_list<std::initializer_list<QToolButton*>> groups = {
        {btnnew, btnopen, btnsaveani},
        {btnnewframe, btnedit, ToolButton10, btnduplicate, btndeleteframe, btndelay},
        {btnwizard, btnstop, btnwizinsert},
        {btnanimate, btnanimateselection},
    };
    // Separators go only between groups: the four groups get three separators and none at the
    // ends.
    bool first = true;
    for (const auto& group : groups) {
        if (!first)
            ToolBar1->addSeparator();
        first = false;
        for (QToolButton* button : group)
            ToolBar1->addWidget(button);
    }
}

// ---------------------------------------------------------------------------------------
// The client area

void TZoetraF::buildClientArea()
{
    // The vertical splitter holds the frame strip on top and Panel1 below it.
    dfsSplitter2 = new QSplitter(Qt::Vertical, this);
    dfsSplitter2->setObjectName("dfsSplitter2");
    dfsSplitter2->setHandleWidth(3);
    dfsSplitter2->setChildrenCollapsible(false);
    setCentralWidget(dfsSplitter2);

    // The frame strip and the frame list: views of the frame document (frame_list.cpp).
    buildFrameViews();
    // The strip made by buildFrameViews is moved into the splitter; addWidget below fixes its
    // place.
    ScrollBoxSource->setParent(dfsSplitter2);

    // The pointer is a child of the strip's contents, so it scrolls with the frame pictures.
    FramePointer = new QLabel(FrameStrip);
    FramePointer->setObjectName("FramePointer");
    QFont pointerFont("MS Sans Serif");
    pointerFont.setPixelSize(14);
    FramePointer->setFont(pointerFont);
    FramePointer->setAutoFillBackground(true);
    QPalette pointerPalette = FramePointer->palette();
    pointerPalette.setColor(QPalette::Window, Qt::yellow);
    pointerPalette.setColor(QPalette::WindowText, Qt::black);
    FramePointer->setPalette(pointerPalette);
    // Clicks pass through the pointer to the frame pictures under it.
    FramePointer->setAttribute(Qt::WA_TransparentForMouseEvents);
    FramePointer->move(40, 80);
    FramePointer->adjustSize();
    // Zero width keeps the label invisible until followCurrentFrame gives it text.
    FramePointer->resize(0, FramePointer->height()); // no text yet: nothing to show

    Panel1 = new QWidget(dfsSplitter2);
    Panel1->setObjectName("Panel1");
    Panel1->setMinimumHeight(3);
    auto* panel1Layout = new QHBoxLayout(Panel1);
    panel1Layout->setContentsMargins(4, 4, 4, 4);
    panel1Layout->setSpacing(0);

    dfsSplitter1 = new QSplitter(Qt::Horizontal, Panel1);
    dfsSplitter1->setObjectName("dfsSplitter1");
    dfsSplitter1->setHandleWidth(3);
    dfsSplitter1->setChildrenCollapsible(false);
    panel1Layout->addWidget(dfsSplitter1);

    velTabBar1 = new TvelTabBar(dfsSplitter1);
    velTabBar1->setObjectName("velTabBar1");
    velTabBar1->setTabHeight(20);
    velTabBar1->setFrameWidth(1);
    velTabBar1->setMinimumWidth(3);

    velTabSection1 = new TvelTabSection(velTabBar1);
    velTabSection1->setObjectName("velTabSection1");
    velTabSection1->setCaption("Frames");
    // List is reparented from wherever buildFrameViews left it into the Frames tab.
    List->setParent(velTabSection1);
    auto* framesLayout = new QVBoxLayout(velTabSection1);
    framesLayout->setContentsMargins(0, 0, 0, 0);
    framesLayout->addWidget(List);

    velTabSection2 = new TvelTabSection(velTabBar1);
    velTabSection2->setObjectName("velTabSection2");
    velTabSection2->setCaption("Files");
    buildFilesPage();
    // The Files tab is the one shown at start.
    velTabBar1->setActiveSection(velTabSection2);

    Panel2 = new QFrame(dfsSplitter1);
    Panel2->setObjectName("Panel2");
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setMinimumWidth(3);
    auto* panel2Layout = new QVBoxLayout(Panel2);
    panel2Layout->setContentsMargins(1, 1, 1, 1);
    panel2Layout->setSpacing(0);

    Panel5 = new QWidget(Panel2);
    Panel5->setObjectName("Panel5");
    auto* panel5Layout = new QHBoxLayout(Panel5);
    panel5Layout->setContentsMargins(6, 3, 6, 3);
    panel5Layout->setSpacing(12);
    CheckBoxMerge = new QCheckBox("Merge", Panel5);
    CheckBoxMerge->setObjectName("CheckBoxMerge");
    CheckBoxCrop = new QCheckBox("Crop", Panel5);
    CheckBoxCrop->setObjectName("CheckBoxCrop");
    anisize = new QLabel("0", Panel5);
    anisize->setObjectName("anisize");
    panel5Layout->addWidget(CheckBoxMerge);
    panel5Layout->addWidget(CheckBoxCrop);
    panel5Layout->addWidget(anisize);
    AssemblyProgress = new QProgressBar(Panel5);
    AssemblyProgress->setObjectName("AssemblyProgress");
    // The range is 0 to 100, so assembly progress is set in percent.
    AssemblyProgress->setRange(0, 100);
    AssemblyProgress->setTextVisible(false);
    AssemblyProgress->setMaximumSize(120, 12);
    AssemblyProgress->hide();
    panel5Layout->addWidget(AssemblyProgress);
    WizardProgress = new QProgressBar(Panel5);
    WizardProgress->setObjectName("WizardProgress");
    WizardProgress->setFormat(editormsg::WizardProgress);
    WizardProgress->setMaximumWidth(160);
    WizardProgress->hide();
    panel5Layout->addWidget(WizardProgress);
    btnwizabort = new QToolButton(Panel5);
    btnwizabort->setObjectName("btnwizabort");
    btnwizabort->setText(editormsg::WizardAbort);
    btnwizabort->setToolTip(editormsg::WizardAbortHint);
    btnwizabort->hide();
    // This is the second way to abort a wizard; closing the window is the other.
    connect(btnwizabort, &QToolButton::clicked, this, &TZoetraF::AbortWizard);
    panel5Layout->addWidget(btnwizabort);
    panel5Layout->addStretch(1);
    panel2Layout->addWidget(Panel5);

    ImageAnimate = new TPreviewImage(Panel2);
    ImageAnimate->setObjectName("ImageAnimate");
    ImageAnimate->setAlignment(Qt::AlignCenter);
    ImageAnimate->setToolTip("Animated GIF\npreview window");
    ImageAnimate->setMinimumSize(1, 1);
    panel2Layout->addWidget(ImageAnimate, 1);

    dfsSplitter1->addWidget(velTabBar1);
    dfsSplitter1->addWidget(Panel2);
    // Stretch factors 0 and 1 make only Panel2 grow on resize; the tab bar starts at 187 pixels
    // and Panel2 gets the rest of the design width.
    dfsSplitter1->setStretchFactor(0, 0);
    dfsSplitter1->setStretchFactor(1, 1);
    dfsSplitter1->setSizes({187, kDesignClientWidth - 187});

    dfsSplitter2->addWidget(ScrollBoxSource);
    dfsSplitter2->addWidget(Panel1);
    dfsSplitter2->setStretchFactor(0, 0);
    dfsSplitter2->setStretchFactor(1, 1);
    // Likewise, the strip starts 141 pixels high and only Panel1 grows.
    dfsSplitter2->setSizes({141, kDesignClientHeight - 141});
}

void TZoetraF::buildDialogs()
{
    // No name filter is set, so the dialog lists every file; a name typed without a suffix gets
    // ".gif".
    SaveDialog = new QFileDialog(this, "Save animated GIF");
    SaveDialog->setObjectName("SaveDialog");
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
    SaveDialog->setDefaultSuffix("gif");

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName("SaveDialog1");
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setDefaultSuffix("bmp");
    SaveDialog1->setNameFilter("Bitmap Files (*.bmp)");

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName("OpenDialog1");
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    // ExistingFile accepts only a file that is already there.
    OpenDialog1->setDefaultSuffix("gif");
    OpenDialog1->setNameFilter("GIF Files (*.gif)");

    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName("ColorDialog1");
    FontDialog1 = new QFontDialog(this);
    FontDialog1->setObjectName("FontDialog1");
}

// ---------------------------------------------------------------------------------------
// Mouse tracking

bool TZoetraF::eventFilter(QObject* watched, QEvent* event)
{
    // Handles moves from ToolBar1 and from FrameStrip when FrameStrip's events reach this filter.
    // A strip position is mapped into ScrollBoxSource coordinates, so x is measured from the
    // visible strip rather than from the scrolled contents.
    if (event->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        if (watched == ToolBar1)
            updateWizardButtonImage(pos.x());
        else if (watched == FrameStrip)
            updateWizardButtonImage(FrameStrip->mapTo(ScrollBoxSource, pos).x());
    }
    // The event is always passed on and never consumed here.
    return QMainWindow::eventFilter(watched, event);
}
