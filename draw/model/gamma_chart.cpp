/*
 * Computes the gamma chart pixel by pixel from two formulas, a hue for each band of rows and a
 * shade for each column. It also maps points of the centred chart back to colours for the panel's
 * read-out.
 */
#include "draw/model/gamma_chart.h"

#include "draw/model/draw_control_texts.h"
#include "draw/model/qt_color.h"

namespace {

constexpr int kMiddle = kGammaChartWidth / 2; // 22
constexpr int kRowsPerHue = kGammaChartHeight / 6; // 16

TColor hueOfRow(int y)
{
    // For y = 20, t = 4 · 255 / 16 = 63 in run 1, whose red falls, giving (192, 255, 0).
    const int t = (y % kRowsPerHue) * 255 / kRowsPerHue;
    // Runs 0 to 5 cover rows 0 to 95, and run 5 falls to the default case.
    switch (y / kRowsPerHue) {
    case 0:
        return rgbColor(255, std::uint8_t(t), 0);
    case 1:
        return rgbColor(std::uint8_t(255 - t), 255, 0);
    case 2:
        return rgbColor(0, 255, std::uint8_t(t));
    case 3:
        return rgbColor(0, std::uint8_t(255 - t), 255);
    case 4:
        return rgbColor(std::uint8_t(t), 0, 255);
    default:
        return rgbColor(255, 0, std::uint8_t(255 - t));
    }
}

std::uint8_t shade(int v, int x)
{
    if (x <= kMiddle)
        return std::uint8_t(v * x / kMiddle);
    // Right of the middle the channel climbs toward 255: v = 0 at x = 33 gives 255 · 11 / 22 =
    // 127.
    return std::uint8_t(v + (255 - v) * (x - kMiddle) / (kGammaChartWidth - 1 - kMiddle));
}

} // namespace

TColor gammaChartColor(int x, int y)
{
    const TColor hue = hueOfRow(y);
    return rgbColor(shade(redOf(hue), x), shade(greenOf(hue), x), shade(blueOf(hue), x));
}

QImage makeGammaChart()
{
    QImage chart(kGammaChartWidth, kGammaChartHeight, QImage::Format_RGB32);
    for (int y = 0; y < kGammaChartHeight; ++y)
        for (int x = 0; x < kGammaChartWidth; ++x)
            chart.setPixel(x, y, toQRgb(gammaChartColor(x, y)));
    return chart;
}

QPoint centredOrigin(QSize areaSize, QSize pictureSize)
{
    return QPoint((areaSize.width() - pictureSize.width()) / 2, (areaSize.height() - pictureSize.height()) / 2);
}

std::optional<TColor> gammaChartColorAt(QSize areaSize, QPoint point)
{
    // In an area of 60 × 100 the chart starts at (7, 2), so that point reads chart pixel (0, 0).
    const QPoint p = point - centredOrigin(areaSize, QSize(kGammaChartWidth, kGammaChartHeight));
    if (p.x() < 0 || p.y() < 0 || p.x() >= kGammaChartWidth || p.y() >= kGammaChartHeight)
        return std::nullopt;
    return gammaChartColor(p.x(), p.y());
}

ColorReadout colorReadout(std::optional<TColor> color)
{
    if (!color)
        return {kGammaNoRed, kGammaNoGreen, kGammaNoBlue, kGammaNoColor, clGray};
    return {QStringLiteral("R %1").arg(redOf(*color)), QStringLiteral("G %1").arg(greenOf(*color)),
            QStringLiteral("B %1").arg(blueOf(*color)), QString(), *color};
}
