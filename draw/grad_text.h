#pragma once
// Lines of text whose letters are filled with a colour gradient, on a transparent background,
// the Draw window's gradient text gadget.
//
// The control sizes itself to its text: every setter that changes what is drawn, and every
// change of width from outside, measures the text with word wrap from the current width,
// resizes the control to the measured size and renders the picture again
// (renderGradText, draw/model/gradient_text_image.h). Painting only draws that picture, white
// left out, so a narrower control re-wraps the text and grows taller at once (a hidden one
// when it is shown, as Qt delivers the resize only then).
//
// Setters ignore an unchanged value and otherwise store it and repaint. Assigning an empty list
// of lines is ignored. The font is the platform's Font (face, size, style and colour): a black
// font shows the gradient through the letters, any other colour solid letters.

#include "draw/model/gradient_text_image.h"
#include "draw/mouse_control.h"

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QStringList>

class TGradText : public TMouseControl {
    Q_OBJECT
public:
    explicit TGradText(QWidget* parent = nullptr);

    TColor beginColor() const { return look_.beginColor; }
    void setBeginColor(TColor color);
    TColor endColor() const { return look_.endColor; }
    void setEndColor(TColor color);
    TGradientStyle gradientStyle() const { return look_.gradientStyle; }
    void setGradientStyle(TGradientStyle style);
    TJustification justification() const { return look_.justification; }
    void setJustification(TJustification justification);
    const Font& textFont() const { return look_.font; }
    void setTextFont(const Font& font);
    const QStringList& lines() const { return lines_; }
    void setLines(const QStringList& lines);

    // The lines joined with carriage returns; setting it splits the text at line breaks.
    const QString& caption() const { return joined_; }
    void setCaption(const QString& text);

    // Shown on a right click; the control does not own it.
    QMenu* popupmenu() const { return popupmenu_; }
    void setPopupmenu(QMenu* menu) { popupmenu_ = menu; }

    // What the control shows, white meaning transparent (the Draw window copies it into the
    // frame).
    const QImage& picture() const { return picture_; }

signals:
    void onDblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Measures, resizes and renders; then repaints.
    void relayout();

    GradTextLook look_;
    QStringList lines_;
    QString joined_;
    QImage picture_;
    QImage shown_; // picture_ with white transparent
    QSize laidOutSize_;
    bool laying_ = false;
    QPointer<QMenu> popupmenu_;
};
