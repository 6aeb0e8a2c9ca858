#pragma once
// What the Painter Effects and QuickBack windows share: the busy cursor of a rendering and a
// bitmap shown in a label.

#include "platform/bitmap.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>

namespace fxwindow {

// Shows the busy cursor for as long as it lives (restored on every path, errors included).
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The label shows bitmap at its size (nothing for an empty one).
inline void showBitmap(QLabel* label, const Bitmap& bitmap)
{
    label->setPixmap(bitmap.empty() ? QPixmap() : QPixmap::fromImage(bitmap.toQImage()));
    label->resize(bitmap.width(), bitmap.height());
}

} // namespace fxwindow
