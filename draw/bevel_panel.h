#pragma once
// A panel with bevels, the container the gamma panel is built from (the panel itself, the
// chart holder, the swatch holder, the read-out and its preview).
//
// From the outside in: the outer bevel, the inner bevel (each BevelWidth pixels, raised = light
// on top and left and shadow on bottom and right, lowered the other way round), then the face in
// Color, with the caption centred on it. Children are placed in the panel's own coordinates;
// clientInset() tells how far the bevels reach in. A panel with parentColor set paints its face
// in the colour of the nearest panel above it that has its own colour.
//
// Setters ignore an unchanged value and otherwise store it and repaint.

#include "draw/mouse_control.h"

#include "platform/color.h"

#include <QString>

class QPainter;

enum class TPanelBevel { bvNone, bvLowered, bvRaised };

// Draws a frame `width` pixels wide just inside rect (right and bottom edges exclusive): top and
// left in `topLeft`, bottom and right in `bottomRight`; rect shrinks to the inside of the frame.
void drawFrame3D(QPainter& painter, QRect& rect, TColor topLeft, TColor bottomRight, int width);

class TBevelPanel : public TMouseControl {
    Q_OBJECT
public:
    explicit TBevelPanel(QWidget* parent = nullptr);

    TPanelBevel bevelInner() const { return bevelInner_; }
    void setBevelInner(TPanelBevel bevel);
    TPanelBevel bevelOuter() const { return bevelOuter_; }
    void setBevelOuter(TPanelBevel bevel);
    int bevelWidth() const { return bevelWidth_; }
    void setBevelWidth(int width); // at least 1
    TColor color() const { return color_; }
    void setColor(TColor color);
    bool parentColor() const { return parentColor_; }
    void setParentColor(bool on);
    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);

    // The colour the face is painted in (the parent's when parentColor is set).
    TColor effectiveColor() const;
    // Pixels the bevels take from each side.
    int clientInset() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPanelBevel bevelInner_ = TPanelBevel::bvNone;
    TPanelBevel bevelOuter_ = TPanelBevel::bvRaised;
    int bevelWidth_ = 1;
    TColor color_;
    bool parentColor_ = false;
    QString caption_;
};
