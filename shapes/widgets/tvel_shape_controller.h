#pragma once
// TvelShapeController: the popup menu that edits shape controls.
//
// buildMenu() makes the menu from the shape enumerations (kinds, fill directions, mouse modes)
// and the brush and pen styles, with a 16 by 16 icon drawn live for every kind, fill direction
// and user shape. A shape whose popup menu is this controller opens it with popupFor(); every
// command then acts on that shape (target()). Each command item carries its kind, direction or
// style as the action's data, so nothing depends on the caption a desktop shows (which may gain
// accelerator marks).
//
// The controller also hands its mouse mode and grid snapping to its shapes, keeps the selection
// (Shift-click) for alignment and joint moves, and stretches connected member shapes. Member
// shapes are the ones a host adds with addMember(); group selection, connectors and "Delete
// Object" act on them only. Both lists hold guarded pointers and are pruned whenever they are
// read: a shape destroyed by anyone (its own "Delete Object" included, which deletes later, once
// the menu's event has finished) never dangles in them.
//
// Dialogs are injected (Hooks) so the controller runs in tests; unset hooks use Qt's colour,
// font and input dialogs.

#include "platform/canvas.h"
#include "shapes/shape_kinds.h"

#include <QIcon>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TvelShape;

class TvelShapeController : public QMenu {
    Q_OBJECT
public:
    struct Hooks {
        // A colour dialog preset with initial; nothing when it is cancelled.
        std::function<std::optional<TColor>(TColor initial)> chooseColor;
        // A font dialog preset with initial; nothing when it is cancelled.
        std::function<std::optional<Font>(const Font& initial)> chooseFont;
        // An input box; returns the answer, or initial when it is cancelled.
        std::function<QString(const QString& title, const QString& prompt, const QString& initial)> input;
    };

    static constexpr int kIconSize = 16;
    static constexpr int kFirstFillIcon = kShapeTypeCount;                     // 76
    static constexpr int kFirstUserIcon = kShapeTypeCount + kFillDirectionCount; // 102

    explicit TvelShapeController(Hooks hooks = Hooks(), QWidget* parent = nullptr);
    ~TvelShapeController() override;

    // Lines in the form of a user vector string ("name=x,y,...").
    std::vector<std::string> userShapes;
    TColor backColor = clWhite;
    TShapeMouseMode mouseMode = TShapeMouseMode::mmfixed;
    bool mouseModeController = false;
    bool mouseGrid = false;
    int mouseGridSize = 10;

    std::function<void(TvelShapeController&)> onShapeDeleted;
    std::function<void(TvelShapeController&, TShapeMouseMode)> onMouseModeChanged;
    std::function<void(TvelShapeController&, TvelShape&)> onShapeSelected;

    // The colours of the icons' preview shape.
    TColor brushColor() const { return brushColor_; }
    void setBrushColor(TColor color) { brushColor_ = color; }
    TColor gradientColor() const { return gradientColor_; }
    void setGradientColor(TColor color) { gradientColor_ = color; }

    // Rebuilds icons and items; mouseMode becomes mmfixed and mouseModeController false.
    void buildMenu();
    const std::vector<QIcon>& icons() const { return icons_; }

    // Shows the menu for shape at a global position (without waiting for it to close).
    void popupFor(TvelShape* shape, const QPoint& globalPos);
    // The shape the commands act on (null when it is gone).
    TvelShape* target() const { return target_; }
    void setTarget(TvelShape* shape) { target_ = shape; }
    // Sets the check marks from the target: Gradient, ActiveMouse, PolyLineMode, and the radio
    // items of its mouse mode, brush style and pen style.
    void refreshChecks();

    void addMember(TvelShape* shape);
    std::vector<TvelShape*> members();
    std::vector<TvelShape*> selection();

    // Shift + left press on shape.
    void toggleSelection(TvelShape* shape);
    // shape has moved by (dx, dy): the other selected shapes follow, connected members stretch.
    void jointMove(TvelShape* shape, int dx, int dy);

    // The item captioned text (a top-level item, or one in a sub-menu when menu is given).
    QAction* item(const QString& text, QMenu* menu = nullptr) const;

private:
    void runOnTarget(const std::function<void(TvelShape&)>& command);
    QMenu* subMenu(const char* title);
    // Checkable items of one radio group, each with its position as data, entered in the name
    // index for the check marks.
    void addRadioItems(QMenu* menu, const std::vector<QString>& names);
    QAction* addCommand(QMenu* menu, const QString& text, const std::function<void()>& run);
    void addIcons();
    QIcon iconOf(TvelShapeType kind, bool gradient, TvelFillDirection direction, const std::string& user);
    void askInput(const char* title, const char* prompt, QString initial, const std::function<void(const QString&)>& take);
    std::optional<TColor> chooseColor(TColor initial);
    void alignSelection(int command);
    void deleteObjects();

    Hooks hooks_;
    TColor brushColor_ = clBlue;
    TColor gradientColor_ = clWhite;
    std::vector<QIcon> icons_;
    std::map<QString, QAction*> names_;
    QPointer<TvelShape> target_;
    std::vector<QPointer<TvelShape>> members_;
    std::vector<QPointer<TvelShape>> selected_;
};
