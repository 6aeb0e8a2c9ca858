#pragma once
// The editor's main window: tool bar, the strip of frame pictures, the tab bar with the frame
// list and the file browser, and the animation preview; its menus and settings.
//
// The working state shared by the editor's commands lives in public members named as the
// commands refer to it. Every control, menu item and tool button carries its name as Qt object
// name. The class is defined over several files, one per command family: each builds its menus
// and tool buttons next to its handlers (the file is named at each group below, and
// editor/README.md maps every menu to its file).

#include "editor/tool_images.h"
#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/geometry.h"

#include <QFont>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using FrameId = std::uint64_t;

class Bitmap;
class QAction;
class QCheckBox;
class QColorDialog;
class QDialog;
class QFileDialog;
class QFileSystemModel;
class QFontDialog;
class QFrame;
class QLabel;
class QListView;
class QMenu;
class QMenuBar;
class QProgressBar;
class QScrollArea;
class QSplitter;
class QStandardItemModel;
class QToolBar;
class QToolButton;
class QTreeView;
class QUrl;
struct SourceFrame;
class FrameDocument;
class FrameThumbnails;
struct FrameRecord;
class TFrameListBox;
class TFrameStrip;
class TGIFImage;
class TPainterEffectsF;
class TPainterQBF;
class TPainterReduceF;
class TDrawF;
class TPreviewImage;
class TTemplatesF;
class THelpWindow;
struct AssemblyFrame;
class TvelDriveComboBox;
class TvelTabBar;
class TvelTabSection;

// What the preview and the commands that depend on it show.
enum class PreviewState {
    Start,     // nothing assembled yet
    Animating, // an assembled GIF plays
    Stopped,   // the animation was stopped; a still picture shows
};

class TZoetraF : public QMainWindow {
    Q_OBJECT
    // First of the members: the frame size and counter below refer into it.
    std::unique_ptr<FrameDocument> document_;
    std::unique_ptr<FrameThumbnails> thumbnails_;

public:
    // The window's dialogue with the user, replaceable for tests.
    struct Hooks {
        // An information message.
        std::function<void(const QString& title, const QString& text)> message;
        // An error or warning, shown with the warning icon. Unset: the message hook when one is
        // given, otherwise a warning box.
        std::function<void(const QString& title, const QString& text)> warning;
        // A question answered Yes (true) or No (false).
        std::function<bool(const QString& title, const QString& question)> confirm;
        // Opens a document in the desktop's viewer; false when that failed.
        std::function<bool(const QUrl& url)> openUrl;
        // An input box; returns the answer, or initial when it is cancelled.
        std::function<QString(const QString& title, const QString& prompt, const QString& initial)> input;
        // Runs a file dialog; returns the chosen file, empty when it is cancelled.
        std::function<QString(QFileDialog* dialog)> chooseFile;
        // Shows a window modally; returns its result (QDialog::Accepted for OK).
        std::function<int(QDialog* dialog)> showModal;
        // Progress of long work (what, done, total); returns false to cancel it. Unset: a
        // progress window with Cancel, shown when the work takes half a second.
        std::function<bool(const QString& what, int done, int total)> progress;
    };

    // settingsFile empty: settingsFilePath(). Unset hooks use message boxes, QDesktopServices
    // and QDialog::exec; an unset warning goes to the message hook when that one is given.
    explicit TZoetraF(const QString& settingsFile = QString(), Hooks hooks = Hooks(), QWidget* parent = nullptr);
    ~TZoetraF() override;

    const QString& settingsFile() const { return settingsFile_; }

    // Links to the tool windows the Tools menu shows (they are created after this window).
    void setToolWindows(QWidget* gifExplorer, QWidget* aviToGif, QWidget* gifToAvi);
    // The colour reduction window whose choice ReduceFrame applies to every assembled frame.
    // Without one, frames are reduced with its start-up choice.
    void setReduceWindow(TPainterReduceF* reduceWindow);
    // The windows "&Effects..." and "Backgrounds..." hand a frame to. Without them the two
    // commands do nothing.
    void setEffectWindows(TPainterEffectsF* effectsWindow, TPainterQBF* quickBackWindow);
    // The editor of the text wizards' lines. Without one, the window makes its own when needed.
    void setTemplatesWindow(TTemplatesF* templatesWindow);
    // The Draw window: Edit and the double-clicks hand it a frame, and the actor wizards move its
    // actor along its path. Without one, Edit does nothing and the actor wizards show the frame
    // alone.
    void setDrawWindow(TDrawF* drawWindow);

    // ---- The frames: the frame document, its store and undo history ----
    FrameDocument& frames() { return *document_; }
    const FrameDocument& frames() const { return *document_; }
    FrameThumbnails& thumbnails() { return *thumbnails_; }
    // Changed since the frames were last marked saved (undoing back to that point counts as
    // unchanged); framesChangedSinceSaved() tells of every change of it.
    bool framesChanged() const;
    void markFramesSaved();

    // ---- Working state of the editor ----
    // The frame size and the next name's number are the frame document's.
    int& FrameWidth;
    int& FrameHeight;
    int NewFrameWidth = 120;
    int NewFrameHeight = 60;
    int& FrameCounter;
    int DefaultDelay = 10;
    int LoopCount = 0;
    int WizardFrameCount = 10;
    int RotationAngle = 90;
    std::unique_ptr<Bitmap> WorkBitmap;
    QString ExeDirectory; // with a trailing "/"
    Font TextWizardFont; // face, size, colour and style of the text wizards
    QStringList TextWizardLines;
    TColor AccentColor = clRed;
    Point MarkPosition;
    Point PopupPoint;
    // Initial folders of OpenDialog1 and SaveDialog1 (kept as typed, an empty text included).
    QString OpenDialog1InitialDir;
    QString SaveDialog1InitialDir;

    // ---- Settings (main_window_settings.cpp) ----
    void LoadSettings();
    void SaveSettings(); // throws when the settings file cannot be written

    // ---- Preview states (preview.cpp) ----
    PreviewState previewState() const { return previewState_; }
    // An animation was assembled and plays (assembly and wizard previews call this).
    void showPreviewAnimating();
    // The animation was stopped and a still picture shows.
    void showPreviewStopped();

    // ---- Frame list (frame_list.cpp; framepopFrame: frame_popup_commands.cpp) ----
    int frameCount() const;
    // The frame of list index (null when there is none); its pixels: frames().picture(index).
    const FrameRecord* FrameImage(int index) const;
    // The name part of the line of list index ("Frame3" of "Frame3=10").
    QString frameName(int index) const;
    // The value part of the line as an integer; 30 when it is not one.
    int GetFrameDelay(int index) const;
    // Appends a picture file as frames (loader by extension, fitted to the frame size; an
    // animated GIF gives every frame it shows, with its delays). Errors of the file pass on
    // with texts naming it; no frame is added then. Returns the report of the warnings met
    // while reading it, empty when there were none.
    QString AddImageFile(const QString& path);
    // Appends a picture as a frame, at its own size.
    void Append(const Bitmap& picture);
    void ArrangeFrames();
    void ListClick();
    // A mouse button went down on frame index in the strip: it becomes current and the only
    // selected frame.
    void IFrameMouseDown(int index);
    // The drop of a drag within List or the strip at row: the selected frames (or the current
    // one) move there together.
    void ListDragDrop(int row);
    void DeselectAll();
    void GetWorkBitmap(int index);
    void PutWorkBitmap(int index);
    void ClearWorkBitmap();
    void InsertWorkFrame();
    // The frame framepop works on: the one it opened on in the strip, or the current line's
    // when it opened on List; -1 for none.
    int framepopFrame() const;
    FrameId framepopFrameId() const { return framepopFrame_; }

    // ---- Hand-offs from the tool windows ----
    // The pixels of a frame, to hand to a tool window (an empty bitmap when it is gone).
    Bitmap framePicture(FrameId frame) const;
    // Takes a picture back into a frame as one undoable step named what ("Draw", "Effects"...);
    // the frame is found by its id, so frames added or moved meanwhile do not matter. False when
    // the frame is gone.
    bool takeFramePicture(FrameId frame, const Bitmap& picture, const QString& what);

    // ---- Assembly, saving and opening (animation_commands.cpp) ----
    // Builds the animation of all frames or of the selected ones and shows it in the preview.
    void CreateAnimation(bool all);
    // Saves the preview to path: the GIF while it animates, the still bitmap once stopped.
    void SavePreview(const QString& path);
    // The save dialogs (the animation's and a frame's) open in the folder last saved in, which
    // becomes the "Save" folder of the settings.
    void showLastSaveFolder(QFileDialog* dialog);
    void rememberSaveFolder(const QString& file);
    // Reads a GIF file as frames, replacing the frames there are: one frame for every image,
    // the picture the animation shows at that image, with the image's delay. Errors pass on
    // with texts naming the file, and leave the frames as they were. Returns the report of the
    // warnings met while reading it, empty when there were none.
    QString OpenGIF(const QString& path);
    // Appends the picture gif shows at image index as a frame, with the image's delay (fitted
    // to the frame size).
    void AddGIFFrame(TGIFImage& gif, int index);
    // The assembled animation the preview plays (null when there is none).
    const TGIFImage* previewGIF() const { return previewGIF_.get(); }
    // The still picture of a stopped preview.
    const Bitmap* previewStill() const { return previewStill_.get(); }

    // ---- Wizards (wizard_commands.cpp) ----
    // Runs wizard number on the current frame and the one after it: the frames go into wizlist,
    // the window shows step k of N with an Abort button and, once done, the preview plays them.
    // Without a current frame, or on the last one, only wizlist is emptied. While it runs, the
    // commands that change frames or the work bitmap, and the wizards, are disabled; closing the
    // window or Abort stops it (the frames made so far are dropped).
    void RunWizard(int number);
    void ResetWizardList();
    void PreviewWizardFrames();
    bool wizardRunning() const { return wizardRunning_; }
    // Stops a running wizard after the frame it is making.
    void AbortWizard();
    // Menu item of a wizard number in wizpop (null for a number without one).
    QAction* wizardItem(int number) const;

    // ---- Frame operations (image_commands.cpp) ----
    // The frame the Image menu and the frame-effects drop-down work on: the current one (-1:
    // none).
    int currentFrame() const;

    // ---- The "Files" page (files_page.cpp) ----
    // Folder shown in dirbox; empty when none is chosen.
    QString dirboxDirectory() const { return dirboxDirectory_; }
    // Shows folder in dirbox (choosing its drive) and its image files in Files. An empty or
    // missing folder is kept as the folder's name, with nothing shown in Files.
    void setDirboxDirectory(const QString& folder);
    // Path of the file selected in Files; empty when none is.
    QString FilesFileName() const;

    // ---- Wizard button picture (wizard_commands.cpp) ----
    // Mouse at horizontal position x in the tool bar or the frame strip.
    void updateWizardButtonImage(int x);
    int wizardButtonImageIndex() const { return int(wizardButtonImage_); }

    // ---- Controls ----
    QToolBar* ToolBar1 = nullptr;
    TFrameStrip* ScrollBoxSource = nullptr; // the frame strip, a view of the frames
    QWidget* FrameStrip = nullptr;          // the strip's contents (its viewport): the pointer's parent
    QLabel* FramePointer = nullptr;
    QSplitter* dfsSplitter2 = nullptr;
    QWidget* Panel1 = nullptr;
    TvelTabBar* velTabBar1 = nullptr;
    TvelTabSection* velTabSection1 = nullptr;
    TvelTabSection* velTabSection2 = nullptr;
    TFrameListBox* List = nullptr;
    TvelDriveComboBox* velDriveComboBox1 = nullptr;
    QTreeView* dirbox = nullptr;
    QListView* Files = nullptr;
    QSplitter* dfsSplitter1 = nullptr;
    QFrame* Panel2 = nullptr;
    QWidget* Panel5 = nullptr;
    QCheckBox* CheckBoxMerge = nullptr;
    QCheckBox* CheckBoxCrop = nullptr;
    QLabel* anisize = nullptr;
    QProgressBar* AssemblyProgress = nullptr; // progress of the assembly, shown while it runs
    QProgressBar* WizardProgress = nullptr;   // "Step k of N" while a wizard runs
    QToolButton* btnwizabort = nullptr;       // stops a running wizard
    TPreviewImage* ImageAnimate = nullptr;

    QFileDialog* SaveDialog = nullptr;
    QFileDialog* SaveDialog1 = nullptr;
    QFileDialog* OpenDialog1 = nullptr;
    QColorDialog* ColorDialog1 = nullptr;
    QFontDialog* FontDialog1 = nullptr;
    std::vector<QIcon> ImageList1;
    std::vector<Bitmap> wizlist; // frames generated by the last wizard

    // Main menu
    QMenu* mnuEdit = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
    QAction* SelectAll1 = nullptr;
    QAction* DeleteKey1 = nullptr; // the Delete key in the strip and List
    QMenu* StripZoom1 = nullptr;   // the strip's zoom
    QMenu* WholeAnimation1 = nullptr;
    QAction* ResizeAnimation1 = nullptr;
    QAction* CropAnimation1 = nullptr;
    QAction* ReverseAnimation1 = nullptr;
    QAction* SpeedAnimation1 = nullptr;
    QAction* RemoveDuplicates1 = nullptr;
    QMenu* Animation1 = nullptr;
    QAction* New2 = nullptr;
    QAction* Create1 = nullptr;
    QAction* CreateSelection1 = nullptr;
    QAction* Open2 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* Stop1 = nullptr;
    QMenu* mnuFrame = nullptr;
    QAction* Delete2 = nullptr;
    QAction* Edit1 = nullptr;
    QAction* New1 = nullptr;
    QAction* Arrange1 = nullptr;
    QMenu* Image1 = nullptr;
    QAction* Blur2 = nullptr;
    QAction* FlipLeftRight2 = nullptr;
    QAction* FlipTopDown1 = nullptr;
    QMenu* Mirror1 = nullptr;
    QAction* Right8 = nullptr;
    QAction* Down3 = nullptr;
    QMenu* Scroll1 = nullptr;
    QAction* Up1 = nullptr;
    QAction* Down1 = nullptr;
    QAction* Left1 = nullptr;
    QAction* Right1 = nullptr;
    QAction* Duplicate1 = nullptr;
    QAction* Invert1 = nullptr;
    QMenu* Options1 = nullptr;
    QAction* FrameDelay1 = nullptr;
    QAction* SetFrames1 = nullptr;
    QAction* SetLoops1 = nullptr;
    QAction* DefTrans = nullptr;
    QAction* RotationAngle2 = nullptr;
    QMenu* TextWizard1 = nullptr;
    QAction* TextWizardFont1 = nullptr;
    QAction* TextWizardText1 = nullptr;
    QAction* TextWizardColor1 = nullptr;
    QAction* AccentColor1 = nullptr;
    QMenu* Tools1 = nullptr;
    QAction* GIFExplorer1 = nullptr;
    QAction* AVItoGIFconverter1 = nullptr;
    QAction* GIFtoAVIconverter1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* Contents1 = nullptr;
    QAction* About1 = nullptr;
    // The help window, made when the help is first shown.
    THelpWindow* HelpWindow = nullptr;

    // Tool bar
    QToolButton* btnnew = nullptr;
    QToolButton* btnopen = nullptr;
    QToolButton* btnsaveani = nullptr;
    QToolButton* btnnewframe = nullptr;
    QToolButton* btnedit = nullptr;
    QToolButton* ToolButton10 = nullptr;
    QToolButton* btnduplicate = nullptr;
    QToolButton* btndeleteframe = nullptr;
    QToolButton* btndelay = nullptr;
    QToolButton* btnwizard = nullptr;
    QToolButton* btnstop = nullptr;
    QToolButton* btnwizinsert = nullptr;
    QToolButton* btnanimate = nullptr;
    QToolButton* btnanimateselection = nullptr;

    // Popup menus
    QMenu* framepop = nullptr;
    QAction* Optimize1 = nullptr;
    QAction* Transparent1 = nullptr;
    QAction* Backgrounds1 = nullptr;
    QAction* Effect1 = nullptr;
    QAction* MarkTextPosition1 = nullptr;
    QAction* SaveAs2 = nullptr;
    QMenu* frameeffectpop = nullptr;
    QAction* FlipLeftRight1 = nullptr;
    QAction* FlipUpDown1 = nullptr;
    QAction* Rotate1 = nullptr;
    QAction* Trace2 = nullptr;
    QMenu* Shadow2 = nullptr;
    QAction* UpLeft2 = nullptr;
    QAction* UpRight1 = nullptr;
    QAction* DownLeft2 = nullptr;
    QAction* DownRight2 = nullptr;
    QMenu* Overlay1 = nullptr;
    QAction* N50Opaque1 = nullptr;
    QAction* N25Opaque1 = nullptr;
    QMenu* filespop = nullptr;
    QAction* Add1 = nullptr;
    QMenu* wizpop = nullptr;

signals:
    // The window was closed by the user; the program ends.
    void closed();
    // framesChanged() became what changed says.
    void framesChangedSinceSaved(bool changed);

public slots:
    // Animation menu (animation_commands.cpp)
    void New2Click();
    virtual void ClearFrames();
    virtual void Create1Click();
    virtual void CreateSelection1Click();
    virtual void Open2Click();
    virtual void ButtonSaveClick();
    void Stop1Click();
    // Edit menu (edit_commands.cpp)
    void Undo1Click();
    void Redo1Click();
    void SelectAll1Click();
    // The Delete key: asks, then deletes the selected frames.
    void DeleteKeyPressed();
    // Edit, Whole Animation (animation_edit_commands.cpp)
    void ResizeAnimation1Click();
    void CropAnimation1Click();
    void ReverseAnimation1Click();
    void SpeedAnimation1Click();
    void RemoveDuplicates1Click();
    // Frame menu and tool bar (frame_menu_commands.cpp; InsertWizardFrames: wizard_commands.cpp)
    void Delete2Click();
    virtual void Delete1Click();
    virtual void Edit1Click();
    // A frame picture double-clicked: it becomes the current frame and is edited in the Draw
    // window; on "Update Frame" it takes the edited picture, on any other close it stays as it
    // was. Edit1Click and ListDblClick do the same with the current line's frame.
    void IFrameDblClick(int index);
    void ListDblClick();
    virtual void goNewClick();
    virtual void Arrange1Click();
    virtual void DuplicateFrame();
    virtual void Delay1Click();
    virtual void InsertWizardFrames();
    // Image menu (image_commands.cpp; Invert1Click: frame_menu_commands.cpp)
    virtual void Blur2Click();
    virtual void FlipLeftRight2Click();
    virtual void FlipTopDown1Click();
    virtual void Right8Click();
    virtual void Down3Click();
    virtual void Up1Click();
    virtual void Down1Click();
    virtual void Left1Click();
    virtual void Right1Click();
    virtual void Invert1Click();
    // Options menu (options_commands.cpp)
    virtual void FrameDelay1Click();
    virtual void SetFrames1Click();
    virtual void SetLoops1Click();
    virtual void DefTransClick();
    virtual void RotationAngle1Click();
    virtual void TextWizardFont1Click();
    virtual void TextWizardText1Click();
    virtual void TextWizardColor1Click();
    virtual void AccentColor1Click();
    // Tools menu (tools_commands.cpp)
    void GIFExplorer1Click();
    void AVItoGIFconverter1Click();
    void GIFtoAVIconverter1Click();
    // Help menu (help_commands.cpp)
    void Contents1Click();
    void About1Click();
    // framepop (frame_popup_commands.cpp)
    virtual void Optimize1Click();
    virtual void Transparent1Click();
    virtual void Backgrounds1Click();
    virtual void Effect1Click();
    virtual void MarkTextPosition1Click();
    virtual void SaveAs2Click();
    // frameeffectpop (image_commands.cpp)
    virtual void FlipLeftRight1Click();
    virtual void FlipUpDown1Click();
    virtual void Rotate1Click();
    virtual void Trace2Click();
    virtual void UpLeft2Click();
    virtual void UpRight1Click();
    virtual void DownLeft2Click();
    virtual void DownRight2Click();
    virtual void N50Opaque1Click();
    virtual void N25Opaque1Click();
    // filespop and Files (files_page.cpp)
    virtual void Add1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void FormCreate();
    void FormClose();
    // Frees the working objects and writes the settings; runs once, at the latest from the
    // destructor. A settings file that cannot be written is reported to the user.
    void FormDestroy();

    // framepop opens over frame index (of the strip, or List's current frame when fromList)
    // at a screen position (frame_popup_commands.cpp).
    void popupFramepop(int index, bool fromList, const QPoint& globalPos);

    Hooks hooks_;

private:
    // ---- The window (main_window.cpp): the order of its menus and tool bar ----
    void buildPopupMenus();
    void buildMenus();
    void buildToolBar();
    void buildClientArea();
    void buildDialogs();
    // The picture of ImageList1 that shows image.
    const QIcon& toolIcon(ToolImage image) const;
    // A button of ToolBar1, 27 pixels wide unless width is given; the family that runs it makes
    // it, buildToolBar places it.
    QToolButton* makeToolButton(const char* name, const QString& hint, ToolImage image, int width = -1);
    // A button with a drop-down menu that a click on either part opens.
    QToolButton* makeDropDownButton(const char* name, const QString& hint, ToolImage image, QMenu* menu);
    void reportError(const QString& text);
    // The frame framepop hands to a tool window: none without one, and none (with the message
    // " empty bitmap") when it has no pixels.
    FrameId handOffFrame();
    // A failed operation on file: a warning that names the file (what: a text of editormsg with
    // %1 for the file and %2 for the reason).
    void reportFileError(const char* what, const QString& file, const QString& reason);
    // Runs a command; an error is shown with its message.
    void guarded(const std::function<void()>& command);
    QString askInput(const QString& title, const QString& prompt, const QString& initial);
    // Runs read, which reads a file and returns the report of its warnings, under the busy
    // cursor; afterwards shows its error or that report, in one warning box.
    void readFile(const std::function<QString()>& read);

    // ---- The Animation menu (animation_commands.cpp) ----
    void buildAnimationMenu(QMenuBar* bar);
    void buildAnimationButtons();
    // Assembles frames into the preview (as Create does) with the given loop count.
    void assemblePreview(const std::vector<AssemblyFrame>& frames, int loopCount);
    void reduceFrame(Bitmap& bitmap);

    // ---- The preview (preview.cpp) ----
    void setPreviewState(PreviewState state);
    void startPreview();
    // Stops the preview's painters; the preview then shows nothing.
    void stopPreview();
    void showPreviewPicture(const Bitmap& bitmap);

    // ---- The Edit menu (edit_commands.cpp) ----
    void buildEditMenu(QMenuBar* bar);
    void buildStripZoomMenu();
    void buildAnimationEditMenu(); // animation_edit_commands.cpp
    void updateUndoActions();

    // ---- The Frame menu (frame_menu_commands.cpp) ----
    void buildFrameMenu(QMenuBar* bar);
    void buildFrameButtons();

    // ---- The Image submenu and frameeffectpop (image_commands.cpp) ----
    // The Image submenu of mnuFrame.
    void buildImageMenu();
    void buildFrameEffectsMenu();
    void buildFrameEffectsButton();
    // A frame command named what on a work copy of the current frame, put back when done.
    void changeCurrentFrame(const QString& what, const std::function<void(Bitmap& work)>& change);
    // The next frame drawn over the current one, every other pixel (half) or one in four.
    void overlayNextFrame(bool half);

    // ---- The Options, Tools and Help menus (options_commands.cpp, tools_commands.cpp,
    // help_commands.cpp) ----
    void buildOptionsMenu(QMenuBar* bar);
    void buildToolsMenu(QMenuBar* bar);
    void buildHelpMenu(QMenuBar* bar);

    // ---- framepop (frame_popup_commands.cpp) ----
    void buildFramePopup();

    // ---- wizpop and the wizard buttons (wizard_commands.cpp) ----
    void buildWizardMenu();
    void buildWizardButtons();

    // ---- The "Files" page and filespop (files_page.cpp) ----
    void buildFilesPage();
    void buildFilesPopup();
    void showFilesOf(const QString& folder);
    void selectDirboxFolder(const QString& folder);

    // ---- The frame list (frame_list.cpp) ----
    void buildFrameViews();
    // Appends pictures as frames, fitted to the frame size (the first fixes it in an empty
    // list); a delay below 0 becomes DefaultDelay. One undoable step named what.
    void appendFrames(std::vector<SourceFrame> frames, const QString& what);
    // The frame pointer shows the current frame; without one it shows nothing at 40,80.
    void followCurrentFrame();

    QString settingsFile_;
    QString dirboxDirectory_;
    PreviewState previewState_ = PreviewState::Start;
    ToolImage wizardButtonImage_ = ToolImage::Wizards;
    int designHeight_ = 462;
    bool destroyed_ = false;
    bool scrollToCurrentFolder_ = false;
    QPointer<QWidget> gifExplorer_;
    QPointer<QWidget> aviToGif_;
    QPointer<QWidget> gifToAvi_;
    FrameId framepopFrame_ = 0;
    bool framepopFromList_ = false;
    QPoint framepopPoint_; // where framepop opened, in the strip's viewport
    QPointer<TPainterReduceF> reduceWindow_;
    QPointer<TPainterEffectsF> effectsWindow_;
    QPointer<TPainterQBF> quickBackWindow_;
    QPointer<TTemplatesF> templatesWindow_;
    QPointer<TDrawF> drawWindow_;
    bool wizardRunning_ = false;
    bool wizardAbort_ = false;
    std::unique_ptr<TGIFImage> previewGIF_;
    std::unique_ptr<Bitmap> previewStill_;
    QFileSystemModel* dirModel_ = nullptr;
    QFileSystemModel* fileModel_ = nullptr;
    QStandardItemModel* noFilesModel_ = nullptr;
};
