#pragma once
// An actor over the Draw window's picture (`actor`, `actor2`, `actor3`): an image control that
// sizes itself to its picture and leaves out the pixels of the picture's transparent colour (the
// colour of its bottom-left pixel), so what lies under it shows through. Without a picture it is
// empty.

#include "draw/mouse_control.h"
#include "platform/bitmap.h"

#include <QImage>

class TActorImage : public TMouseControl {
    Q_OBJECT
public:
    explicit TActorImage(QWidget* parent = nullptr);

    // Shows picture (a copy); an empty one shows nothing.
    void setPicture(const Bitmap& picture);
    const QImage& shown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage shown_; // the picture with its transparent colour made transparent
};
