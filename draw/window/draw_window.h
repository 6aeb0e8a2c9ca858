#pragma once
// The Draw window "Zoetra Draw": one frame of the animation painted by hand.
//
// The main window hands it a copy of a frame's picture (loadFrame, or editFrame for the whole
// hand-off); the user paints on it with the raster tools (rectangle, line, ellipse, round
// rectangle, freehand, flood fill, dropper, selection and paste), pen, brush and zoom, and with
// the floating gadgets: a text label, a gradient text, a vector shape and three actors, each
// painted into the picture on request. "Update Frame" closes the window with OK and the picture
// goes back, brought to the frame's size. The window lives for the whole run: tool, pen, brush,
// gadgets, actors and the recorded actor path stay from one use to the next.
//
// Its pixel work is widget-free (draw/model: raster_tools.h, picture_zoom.h,
// gadget_painting.h); the actors and the path live in an ActorStage, which the actor wizards
// read. The window only collects the mouse and the menus and shows the results.
//
// Layout: the tool bar `drawbar` on top; the scroll box `ScrollBox1` holding the picture `pic`
// at 0,0 and, above it, the gadgets (positions in the scroll box's content, where the picture's
// pixels start at 0,0, so every gadget paints where it stands); on the right the 90 pixel wide
// `Panel1` with the colour picker `gamma` and, at its bottom, the 3 by 3 actor grid.
//
// Dialogs are injected (Hooks) so the window runs in tests; unset hooks use Qt's dialogs.

#include "draw/model/raster_tools.h"
#include "editor/wizards/actor_stage.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

#include <QDialog>
#include <QPoint>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QButtonGroup;
class QMenu;
class QScrollArea;
class QToolBar;
class QToolButton;
class TActorImage;
class TDrawPicture;
class TGammaPanel;
class TGradText;
class TTextLabel;
class TvelArrayButton;
class TvelShape;
class TvelShapeController;

class TDrawF : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        // An input box; returns the answer, or initial when it is cancelled.
        std::function<QString(const QString& title, const QString& prompt, const QString& initial)> input;
        // A font dialog preset with initial; nothing when it is cancelled.
        std::function<std::optional<Font>(const Font& initial)> chooseFont;
        // A colour dialog preset with initial; nothing when it is cancelled.
        std::function<std::optional<TColor>(TColor initial)> chooseColor;
        // The actor open dialog, first showing folder, listing the files filter names (a Qt
        // name filter); returns the chosen file, empty when it is cancelled.
        std::function<QString(const QString& folder, const QString& filter)> openActorFile;
        // An error shown to the user.
        std::function<void(const QString& text)> warning;
    };

    // settingsFile: where the window's placement is kept (section "DrawF"); empty: nowhere.
    explicit TDrawF(const QString& settingsFile = QString(), Hooks hooks = Hooks(), QWidget* parent = nullptr);
    ~TDrawF() override;

    // ---- The hand-off ----
    // The picture `pic` takes the picture's size and all its pixels (a transparent picture's
    // transparent colour too); frameWidth by frameHeight is the animation's frame size, which
    // Erase Frame and the zoom work from.
    void loadFrame(const Bitmap& picture, int frameWidth, int frameHeight);
    // The picture as it is now.
    const Bitmap& picture() const;
    // The whole edit of a frame: loadFrame, the window shown modally by showModal, and on OK
    // ("Update Frame") the picture brought back to the frame size ("x1": resampled when zoomed,
    // its pixels exactly as painted otherwise). Nothing when the window was closed otherwise.
    std::optional<Bitmap> editFrame(const Bitmap& picture, int frameWidth, int frameHeight,
                                    const std::function<int(QDialog*)>& showModal);

    // ---- What the actor wizards read, and the tools' state ----
    ActorStage& actorStage() { return actors_; }
    const ActorStage& actorStage() const { return actors_; }
    RasterTools& tools() { return tools_; }
    // The folder the actor open dialog shows first; empty at start.
    QString ActorDirectory;

    // ---- Commands, named after their controls ----
    void chooseTool(TDrawTool tool);
    void Pointer1Click();
    void ToolButton11Click(); // Erase Frame
    void btnclearbrushClick();
    void btnsolidbrushClick();
    void ToolButton19Click(); // show or hide the text gadget
    void ToolButton3Click();  // show or hide the gradient text gadget
    void btnsmartshapeClick();
    void ToolButton2Click();  // the shape sized to the frame
    void ToolButton12Click(); // Paint shape
    void btnOKClick();        // Update Frame
    void setPenWidth(int width);
    void PenOther1Click();
    void PenSolid1Click();
    void PenClear1Click();
    void zoom1Click();
    void zoom2Click();
    void zoom4Click();
    void gammaChange();
    // Text gadget menu
    void Caption1Click();
    void Font1Click();
    void Bold1Click();
    void Italic1Click();
    void Underline1Click();
    void Paint1Click();
    void PaintShadow1Click();
    void BringtoFront1Click();
    // Gradient text gadget menu
    void GradCaption1Click();
    void GradFont1Click();
    void BeginColor1Click();
    void EndColor1Click();
    void GradPaint1Click();
    void GradBringtoFront1Click();
    // The actor grid: column 0 loads, 1 shows or hides, 2 paints the actor of the row.
    void velArrayButton1ArrayButtonClicked(int acol, int arow);
    void loadActor(int index);
    void showActor(int index);
    void paintActor(int index);

    // ---- Controls ----
    QToolBar* drawbar = nullptr;
    QToolButton* btndraw = nullptr;
    QToolButton* btnselect = nullptr;
    QToolButton* ToolButton7 = nullptr;  // paste
    QToolButton* ToolButton16 = nullptr; // dropper
    QToolButton* ToolButton11 = nullptr; // erase
    QToolButton* btnclearbrush = nullptr;
    QToolButton* btnsolidbrush = nullptr;
    QToolButton* ToolButton19 = nullptr;
    QToolButton* ToolButton3 = nullptr;
    QToolButton* btnsmartshape = nullptr;
    QToolButton* btnomove = nullptr;
    QToolButton* btnosize = nullptr;
    QToolButton* btntmove = nullptr;
    QToolButton* btntextrotate = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QToolButton* ToolButton12 = nullptr;
    QToolButton* btnOK = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QWidget* ScrollContent = nullptr; // the scroll box's content: parent of pic and the gadgets
    TDrawPicture* pic = nullptr;
    TTextLabel* tex = nullptr;
    TGradText* GradText1 = nullptr;
    TvelShape* velShape1 = nullptr;
    std::array<TActorImage*, ActorStage::kActorCount> actorImages{}; // actor, actor2, actor3
    QWidget* Panel1 = nullptr;
    TGammaPanel* gamma = nullptr;
    TvelArrayButton* velArrayButton1 = nullptr;
    QMenu* drawpop = nullptr;
    QMenu* picpop = nullptr;
    QMenu* texpop = nullptr;
    QMenu* gradpop = nullptr;
    TvelShapeController* velShapeController1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void buildMenus();
    void buildToolBar();
    void buildClientArea();
    void buildGadgets();
    QToolButton* addButton(const char* name, const char* hint, int icon);
    QAction* addItem(QMenu* menu, const char* name, const char* caption);

    Canvas& canvas();
    // The picture's canvas takes the window's brush style after a command changed it.
    void setBrushStyle(BrushStyle style);
    QString askInput(const char* title, const char* prompt, const QString& initial);
    std::optional<Font> chooseFont(const Font& initial);
    std::optional<TColor> chooseColor(TColor initial);
    void warn(const QString& text);
    // Runs a command; a refusal is shown with its message.
    void guarded(const std::function<void()>& command);

    // The mouse on the picture and on the gadgets.
    void picMouseDown(Qt::MouseButton button, int x, int y);
    void picMouseMove(int x, int y);
    void picMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void texMouseDown(Qt::MouseButton button, int x, int y);
    void texMouseMove(int x, int y);
    void GradText1MouseDown(Qt::MouseButton button, int x, int y);
    void GradText1MouseMove(int x, int y);
    void actorMouseDown(int index, Qt::MouseButton button, int x, int y);
    void actorMouseMove(int index, int x, int y);
    void actorMouseUp(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // A point of control in the scroll box's content.
    QPoint inContent(const QWidget* control, int x, int y) const;
    // The gadget's top-left corner in the picture's pixels.
    Point onPicture(const QWidget* gadget) const;
    // The scroll box's content covers the picture, the gadgets and the visible area.
    void updateScrollExtent();
    void showActorImage(int index);

    QString settingsFile_;
    Hooks hooks_;
    RasterTools tools_;
    ActorStage actors_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    bool destroyed_ = false;
    // Dragging of the gadgets: state (0 none, 1 moving, 2 the gradient text's width), where
    // the mouse grabbed the gadget, and the gradient text's width beyond the mouse.
    int texDrag_ = 0;
    QPoint texGrab_;
    int gradDrag_ = 0;
    QPoint gradGrab_;
    int gradWidthBeyond_ = 0;
    std::array<int, ActorStage::kActorCount> actorDrag_{};
    QPoint actorGrab_;
    QButtonGroup* brushGroup_ = nullptr;
    QButtonGroup* shapeModeGroup_ = nullptr;
};
