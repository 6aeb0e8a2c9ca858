#pragma once
// The colour chart of the gamma panel and what the panel reads from it, made without a widget.
//
// The chart is 45 × 96 pixels. Each row is one hue: the rows run through six runs of 16 rows,
// red → yellow → green → cyan → blue → magenta → back toward red, the changing channel of row y
// being (y mod 16) · 255 div 16. Each row runs from black in column 0 through the full colour in
// the middle column 22 to white in column 44: a channel v is v · x div 22 left of the middle
// and v + (255 − v) · (x − 22) div 22 right of it.
//
// The chart is shown unstretched and centred in the area of its image control, so a point of
// that control maps to a chart pixel only after the centring offset is taken off; points in the
// margin round the chart have no colour (the panel then shows "None" and ignores clicks).

#include "platform/color.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

constexpr int kGammaChartWidth = 45;
constexpr int kGammaChartHeight = 96;

// The colour of chart pixel (x, y), 0 ≤ x < 45, 0 ≤ y < 96.
TColor gammaChartColor(int x, int y);
// The whole chart as an RGB32 image.
QImage makeGammaChart();

// Where a picture of pictureSize starts when centred in an area of areaSize (halves truncated;
// negative when the picture is larger).
QPoint centredOrigin(QSize areaSize, QSize pictureSize);

// The chart colour under a point of the chart's image control of size areaSize; nothing
// outside the chart.
std::optional<TColor> gammaChartColorAt(QSize areaSize, QPoint point);

// The read-out of a colour under the mouse: the three label texts, the preview caption and the
// preview colour. Without a colour: "R - - -", "G - - -", "B - - -", "None" on grey.
struct ColorReadout {
    QString red;
    QString green;
    QString blue;
    QString caption;
    TColor preview = clGray;
    friend bool operator==(const ColorReadout&, const ColorReadout&) = default;
};
ColorReadout colorReadout(std::optional<TColor> color);
