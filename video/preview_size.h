#pragma once
// How large a converter window shows a picture: its own size, within a bound that keeps the
// window on a screen (larger pictures are shown centred and cut, or fitted, by the control).

#include <QSize>

inline QSize previewSize(int width, int height)
{
    return QSize(width, height).boundedTo(QSize(800, 560)).expandedTo(QSize(160, 120));
}
