#pragma once
// What the Painter Effects and QuickBack windows share: the scroll box that shows the picture.

#include "platform/bitmap.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>

namespace fxwindow {

// The scroll box "ScrollBox" filling the left part of a window, holding the picture label
// "image" (returned in image), which takes the size of its picture.
inline QScrollArea* pictureScrollBox(QWidget* parent, QLabel*& image)
{
    auto* box = new QScrollArea(parent);
    box->setObjectName("ScrollBox");
    box->setBackgroundRole(QPalette::Dark);
    image = new QLabel;
    image->setObjectName("image");
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setWidget(image);
    return box;
}

// The label shows bitmap at its size (nothing for an empty one).
inline void showBitmap(QLabel* label, const Bitmap& bitmap)
{
    label->setPixmap(bitmap.empty() ? QPixmap() : QPixmap::fromImage(bitmap.toQImage()));
    label->resize(bitmap.width(), bitmap.height());
}

} // namespace fxwindow
