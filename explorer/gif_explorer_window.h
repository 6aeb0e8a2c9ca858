#pragma once
// The GIF Explorer: the block structure of a GIF file as a tree, a property list for the
// selected block and a preview of it (the animation, a frame on its logical screen, a colour
// table as a grid of cells, a comment's text or a hex dump of unknown application data).
//
// What the window shows is computed by the widget-free functions of explorer/model (tree,
// properties, view flags, palette grid, hex dump, warnings, animation options); the window
// collects input and shows results. Dialogs go through Hooks so that tests drive the window on
// the offscreen platform.
//
// Warnings of a read are gathered and shown together in one application-modal box after the
// read, never a box per warning in the middle of it; while the box is open (or a read runs)
// the window refuses to open, close or reset the image.

#include "explorer/model/animation_options.h"
#include "explorer/model/gif_block_tree.h"
#include "explorer/model/read_warnings.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

class QAction;
class QActionGroup;
class QFileDialog;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TAnimationView;
class TFormAnimationSpeed;
class TFrameView;
class TGIFImage;
class TGIFObject;
class TPaletteView;

class TGIFExplorerF : public QMainWindow {
    Q_OBJECT
public:
    enum class WarningAnswer { Abort, Ignore, All };

    struct Hooks {
        // Runs a file dialog; returns the chosen file, empty when it is cancelled.
        std::function<QString(QFileDialog* dialog)> chooseFile;
        // The warnings of one read in one application-modal box with Abort, Ignore and All.
        std::function<WarningAnswer(const QString& title, const QString& text)> warnings;
        // An error message.
        std::function<void(const QString& title, const QString& text)> error;
    };

    explicit TGIFExplorerF(Hooks hooks = Hooks(), QWidget* parent = nullptr);
    ~TGIFExplorerF() override;

    // Opens the GIF file; false when it could not be read (the window is reset then) or the
    // window is busy.
    bool Open(const QString& fileName);
    // Opens the GIF on the clipboard.
    bool OpenFromClipboard();
    // Empties the window.
    void Reset();

    // ---- State, for the tests and the status of the window ----
    TGIFImage& modelImage() { return *image_; }
    const QString& currentFileName() const { return fileName_; }
    TGIFObject* selectedObject() const { return selected_; }
    unsigned viewFlagsNow() const { return flags_; }
    const AnimationChecks& animationChecks() const { return checks_; }
    // Selects the tree node of object (false when no node shows it).
    bool selectObject(const TGIFObject* object);
    // The speed window, null until "n % ..." first opens it.
    TFormAnimationSpeed* speedWindow() const;
    // Milliseconds the last Open took to read the file and to show the tree.
    double lastReadMilliseconds() const { return readMs_; }
    double lastTreeMilliseconds() const { return treeMs_; }

    // ---- Controls ----
    QTreeWidget* TreeViewGIF = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QTreeWidget* ListViewInfo = nullptr;
    QStackedWidget* NotebookPreview = nullptr;
    QWidget* PagePreviewFile = nullptr;
    QWidget* PagePreviewImage = nullptr;
    QWidget* PagePreviewPalette = nullptr;
    QWidget* PagePreviewText = nullptr;
    TAnimationView* ImagePreview = nullptr;
    QLabel* LabelScaled = nullptr;
    TFrameView* PaintBoxImage = nullptr;
    QScrollArea* ScrollBoxImage = nullptr;
    QScrollArea* ScrollBoxFile = nullptr;
    TPaletteView* PaintBoxPalette = nullptr;
    QPlainTextEdit* MemoText = nullptr;
    QWidget* PanelColor = nullptr;
    QLabel* LabelIndex = nullptr;
    QLabel* LabelRed = nullptr;
    QLabel* LabelGreen = nullptr;
    QLabel* LabelBlue = nullptr;
    QLabel* LabelHex = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QSplitter* SplitterVertical = nullptr;
    QSplitter* SplitterHorizontal = nullptr;

    // ---- Menu ----
    QAction* Openfile1 = nullptr;
    QAction* Openwithpreview1 = nullptr;
    QAction* Openfromclipboard1 = nullptr;
    QAction* Close1 = nullptr;
    QAction* Selectbackground1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Properties1 = nullptr;
    QAction* Preview1 = nullptr;
    QAction* Warnings1 = nullptr;
    QAction* ComposedScreen1 = nullptr;
    QAction* ZoomIn1 = nullptr;
    QAction* ZoomOut1 = nullptr;
    QAction* ActualSize1 = nullptr;
    QAction* Animate1 = nullptr;
    QAction* Loop1 = nullptr;
    QAction* Clearonloop1 = nullptr;
    QMenu* Speed1 = nullptr;
    QAction* Speed50 = nullptr;
    QAction* Speed100 = nullptr;
    QAction* Speed200 = nullptr;
    QAction* Speed400 = nullptr;
    QAction* Speed800 = nullptr;
    QAction* SpeedN = nullptr;
    QAction* Threaded1 = nullptr;
    QAction* Buffered1 = nullptr;
    QAction* Stretch1 = nullptr;
    QAction* Tile1 = nullptr;
    QAction* Transparent1 = nullptr;
    QAction* Dither1 = nullptr;
    QAction* Autodither1 = nullptr;
    QAction* TiledBackground1 = nullptr;

    // ---- Commands ----
    void Openfile1Click();
    void Openwithpreview1Click();
    void Selectbackground1Click();
    void AnimationOptionClick();
    void SpeedClick(int percent);
    void SpeedNClick();
    void ViewOptionClick();
    // Zooms the image and animation views by steps of kZoomLevels (0: back to 1:1).
    void ZoomClick(int steps);
    int zoom() const { return zoom_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildMenus();
    void buildClientArea();
    void buildTree();
    void selectNode(QTreeWidgetItem* item);
    void showProperties();
    void showPreviewPage();
    void applyAnimationOptions();
    void playPreview();
    void showColorInfo(int index, unsigned rgb);
    void updateClipboardCommand();
    bool loadInto(const QString& name, const std::function<void()>& load);
    void warningHandler(const TGIFObject* sender, int severity, const std::string& message);
    void flushWarnings();
    void imageProgress(int stage, int percent, const std::string& message);
    void reportError(const QString& text);
    void resetView();
    WarningAnswer flushWarningsNow();
    void schedulePlay();
    void showFrameInView();
    // With View > Composed Screen, the image view shows the screen after the selected image.
    void showComposedScreen();
    // A file chosen in an open dialog starting in folder (empty: the dialog's own choice);
    // empty when cancelled. While a picture dialog is open the library default lacks poDirect.
    QString askForFile(const char* title, const char* name, const char* filter, const QString& folder,
                       bool pictureDialog);

    Hooks hooks_;
    std::unique_ptr<TGIFImage> image_;
    QString fileName_;
    TGIFObject* selected_ = nullptr;
    unsigned flags_;
    AnimationChecks checks_;
    QImage background_;
    bool destroying_ = false;
    int zoom_ = 1;
    QPointer<TFormAnimationSpeed> speedWindow_;
    // Warnings of the read in progress, or reported by painting, waiting for their box.
    std::mutex warningsLock_;
    ReadWarnings warnings_;
    bool flushScheduled_ = false;
    // A read runs or the warning box is open: no other read, close or reset.
    bool busy_ = false;
    bool reading_ = false;
    int lastPercent_ = -1;
    double readMs_ = 0;
    double treeMs_ = 0;
};
