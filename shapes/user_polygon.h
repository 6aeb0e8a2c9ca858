#pragma once
// User polygons: outlines given as text, "name=x1,y1,x2,y2,...".
//
// Coordinates are reals in the unit square of the shape box (0..1 spans it). The text after the
// first "=" is a comma text: commas and blanks separate items, double quotes group them. It must
// hold an even number of items, 2 to 100, each a finite number written in the C locale (a point
// as decimal mark, whatever the user's locale says) and within ±kMaxUserCoordinate. Any other
// text is refused as a whole: parseUserVectorString answers nothing and the caller keeps the
// outline it had.

#include "shapes/shape_box.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct UserPoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const UserPoint&, const UserPoint&) = default;
};

inline constexpr int kMaxUserPoints = 50;
inline constexpr double kMaxUserCoordinate = 16.0;
inline constexpr const char* kDefaultUserVectorString = "usrRectangle=0,0,1,0,1,1,0,1";

std::optional<std::vector<UserPoint>> parseUserVectorString(std::string_view text);

// The name before the first "=" (the whole text without one).
std::string userShapeName(std::string_view text);

// The points laid out in the box: (round((x1 - x0) × ux) + x0, round((y1 - y0) × uy) + y0).
std::vector<Point> userPolygonPoints(const std::vector<UserPoint>& points, const ShapeBox& box);
