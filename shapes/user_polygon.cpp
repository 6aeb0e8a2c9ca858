/*
 * Turns the text form of a user polygon into points in unit-square coordinates, then lays those
 * points out in a shape box. parseUserVectorString takes the text after the first "=", splits it
 * with commaItems, pairs the items as x,y and checks each one with parseCoordinate. An odd item
 * count, a count out of range or any bad item refuses the whole text. userPolygonPoints scales
 * each unit point by the box's width and height and adds the box origin.
 */
#include "shapes/user_polygon.h"

#include "shapes/shape_arithmetic.h"

#include <charconv>
#include <cmath>

namespace {

// Only space, tab, CR and LF separate items; any other character, including other whitespace,
// stays part of an item.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The platform's comma text: items separated by a comma or by blanks (a comma with blanks
// around it is one separator, two commas in a row leave an empty item between them); an item
// in double quotes keeps its blanks and commas, "" inside it stands for one quote.
std::vector<std::string> commaItems(std::string_view text)
{
    std::vector<std::string> items;
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Leading blanks are skipped so that indented text does not begin with an empty item.
    while (i < n && isBlank(text[i]))
        ++i;
    while (i < n) {
        std::string item;
        if (text[i] == '"') {
            ++i;
            while (i < n) {
                if (text[i] == '"') {
                    // A doubled quote inside quotes adds one quote and stays in the item. A quote
                    // that is never closed takes the rest of the text.
                    if (i + 1 < n && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            // An unquoted item ends at a comma or a blank, so "1 2" gives two items and ",1" gives
            // an empty item followed by "1".
            while (i < n && text[i] != ',' && !isBlank(text[i]))
                item += text[i++];
        }
        items.push_back(item);
        // Blanks, then an optional comma, then more blanks count as one separator.
        while (i < n && isBlank(text[i]))
            ++i;
        if (i < n && text[i] == ',') {
            ++i;
            while (i < n && isBlank(text[i]))
                ++i;
            if (i == n)
                items.emplace_back(); // a trailing comma leaves an empty last item
        }
    }
    return items;
}

// Accepts one leading "+" (which std::from_chars refuses), but not "+-", since "-1" would parse
// after the "+" is removed. An empty item gives an error from from_chars. Text left after the
// number also refuses the item: "0.5x" stops before "x".
std::optional<double> parseCoordinate(const std::string& item)
{
    std::string_view s = item;
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-')
            return std::nullopt;
    }
    double value = 0.0;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // A value too large for a double, such as "1e400", gives an error code and is refused.
    if (result.ec != std::errc() || result.ptr != s.data() + s.size())
        return std::nullopt;
    // from_chars accepts "inf" and "nan"; isfinite refuses them, and the bound refuses magnitudes
    // above kMaxUserCoordinate.
    if (!std::isfinite(value) || std::fabs(value) > kMaxUserCoordinate)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::vector<UserPoint>> parseUserVectorString(std::string_view text)
{
    const std::size_t eq = text.find('=');
    if (text.empty() || eq == std::string_view::npos)
        return std::nullopt;
    const std::vector<std::string> items = commaItems(text.substr(eq + 1));
    // The count must be even and between 2 and 2 × kMaxUserPoints: "s=0,0,1" has 3 items and is
    // refused, while "s=0,0" gives one point.
    if (items.size() % 2 != 0 || items.size() < 2 || items.size() > 2 * kMaxUserPoints)
        return std::nullopt;
    std::vector<UserPoint> points;
    for (std::size_t i = 0; i < items.size(); i += 2) {
        const auto x = parseCoordinate(items[i]);
        const auto y = parseCoordinate(items[i + 1]);
        if (!x || !y)
            return std::nullopt;
        points.push_back({*x, *y});
    }
    return points;
}

std::string userShapeName(std::string_view text) { return std::string(text.substr(0, text.find('='))); }

std::vector<Point> userPolygonPoints(const std::vector<UserPoint>& points, const ShapeBox& b)
{
    std::vector<Point> out;
    out.reserve(points.size());
    for (const UserPoint& p : points)
        out.push_back({roundEven(double(b.x1 - b.x0) * p.x) + b.x0, roundEven(double(b.y1 - b.y0) * p.y) + b.y0});
    return out;
}
