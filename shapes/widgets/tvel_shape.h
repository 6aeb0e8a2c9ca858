#pragma once
// TvelShape: a lightweight control that shows one vector shape (a predefined kind or a user
// polygon) with pen, brush, optional gradient fill and a caption that can be centred, placed
// freely and turned; the user moves and resizes it, and moves or turns its caption, with the
// mouse.
//
// The control paints through the shapes library's paintShape into a bitmap of its own size and
// shows the pixels the shape covers; the rest of the control lets its parent show through.
// paintTo() draws the same picture, scaled and offset, onto any canvas (for burning a shape into
// a frame); the selection marker is never part of it.
//
// Setters ignore an unchanged value and otherwise store it and repaint. A control never becomes
// smaller than kMinimumSize on either side, also while it is dragged to a negative size.
//
// A shape whose popup menu is a TvelShapeController opens that menu on a right click and takes
// its mouse mode, grid snapping, selection and joint moves from it. The controller is held by
// QPointer: destroying it first leaves the shape without one.

#include "platform/canvas.h"
#include "shapes/shape_kinds.h"
#include "shapes/shape_painter.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

class TvelShapeController;

class TvelShape : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultSize = 65;
    static constexpr int kMinimumSize = 4;

    explicit TvelShape(QWidget* parent = nullptr);
    ~TvelShape() override;

    // Stored only.
    QString groupName;
    QString connectorN, connectorS, connectorE, connectorW;
    bool activeMouse = false;
    TShapeMouseMode mouseMode = TShapeMouseMode::mmfixed;

    // Called during paint instead of drawing the caption when byUser is set; userCanvas() is the
    // canvas being painted then.
    std::function<void(TvelShape&)> onUserDraw;
    Canvas* userCanvas() const { return paintCanvas_; }

    const std::string& userVectorString() const { return userVectorString_; }
    // Ignored (false) when the text is no acceptable point list; the old outline stays.
    bool setUserVectorString(const std::string& text);
    const std::vector<UserPoint>& userPoints() const { return style_.userPoints; }

    const Brush& brush() const { return style_.brush; }
    void setBrush(const Brush& brush);
    const Pen& pen() const { return style_.pen; }
    void setPen(const Pen& pen);
    TColor gradientColor() const { return style_.gradientColor; }
    void setGradientColor(TColor color);
    bool gradient() const { return style_.gradient; }
    void setGradient(bool on);
    TvelShapeType shape() const { return style_.kind; }
    void setShape(TvelShapeType kind);
    TvelFillDirection fillDirection() const { return style_.fillDirection; }
    void setFillDirection(TvelFillDirection direction);
    const Font& captionFont() const { return style_.caption.font; }
    void setCaptionFont(const Font& font);
    const std::string& caption() const { return style_.caption.text; }
    void setCaption(const std::string& text);
    int captionX() const { return style_.caption.x; }
    void setCaptionX(int x);
    int captionY() const { return style_.caption.y; }
    void setCaptionY(int y);
    bool captionCentered() const { return style_.caption.centered; }
    void setCaptionCentered(bool on);
    int captionAngle() const { return style_.caption.angle; }
    void setCaptionAngle(int degrees);
    bool byUser() const { return byUser_; }
    void setByUser(bool on);
    bool polyLineMode() const { return style_.polyLineMode; }
    void setPolyLineMode(bool on);
    bool selected() const { return selected_; }
    void setSelected(bool on);

    TvelShapeController* popupMenu() const { return controller_; }
    void setPopupMenu(TvelShapeController* controller);

    // Bounds that keep both sides at least kMinimumSize.
    void setBounds(int left, int top, int width, int height);

    // The whole look as one value (what paintTo paints).
    const ShapeStyle& style() const { return style_; }

    // Paints the shape onto canvas at (x, y) scaled by (scaleX, scaleY). Throws Exception for a
    // scale that is not a finite number above 0.
    void paintTo(Canvas& canvas, int x, int y, double scaleX, double scaleY);

    // The picture the control shows, on white (for tests and icons).
    Bitmap picture();

signals:
    // After the shape's own handling of a press, a move while dragging, and a release.
    void mousePressed(TvelShape* shape);
    void mouseMoved(TvelShape* shape);
    void mouseReleased(TvelShape* shape);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    template <class T>
    void change(T& field, const T& value);
    // Drops the shown picture and schedules a repaint.
    void invalidate();
    static void drawMarker(Canvas& canvas, const ShapeBox& box);
    ShapeBox paintOn(Canvas& canvas, const PaintTransform& transform);
    // The controller when it decides mouse modes and snapping, else null.
    TvelShapeController* modeController() const;

    ShapeStyle style_;
    std::string userVectorString_;
    bool byUser_ = false;
    bool selected_ = false;
    QPointer<TvelShapeController> controller_;
    Canvas* paintCanvas_ = nullptr;
    bool buttonDown_ = false;
    QPoint grab_;
    QImage shown_; // what paintEvent shows, made again after any change
};
