#pragma once
// Colour values (0x00BBGGRR) to and from Qt's colour types.

#include "platform/color.h"

#include <QColor>
#include <QRgb>

inline QRgb toQRgb(TColor c) { return qRgb(redOf(c), greenOf(c), blueOf(c)); }
inline QColor toQColor(TColor c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }
inline TColor fromQColor(const QColor& c)
{
    return rgbColor(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
}
