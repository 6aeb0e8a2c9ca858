#pragma once
// The Draw window's text gadget (`tex`): a caption in a font on a transparent background, sized
// to its text. The text is drawn exactly as the picture's canvas writes it (no antialiasing, the
// cell's top-left at the control's top-left), so painting it into the picture gives what the
// label shows.

#include "draw/mouse_control.h"
#include "platform/canvas.h"

#include <QImage>
#include <QMenu>
#include <QPointer>

#include <string>

class TTextLabel : public TMouseControl {
    Q_OBJECT
public:
    explicit TTextLabel(QWidget* parent = nullptr);

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& caption);
    const Font& textFont() const { return font_; }
    void setTextFont(const Font& font);

    // Shown on a right click; the label does not own it.
    void setPopupmenu(QMenu* menu) { popupmenu_ = menu; }

    const QImage& shown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void render();

    std::string caption_;
    Font font_;
    QImage shown_;
    QPointer<QMenu> popupmenu_;
};
