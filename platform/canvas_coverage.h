#pragma once
// What the canvas's own files (canvas.cpp, canvas_figures.cpp, canvas_flood_fill.cpp,
// canvas_text.cpp, canvas_copies.cpp) share: Canvas::Coverage, the pixels one call paints,
// and the small rectangle arithmetic of clipping. Not for other code: Canvas is the interface.

#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/geometry.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace canvas_detail {

inline constexpr TColor kRgbMask = 0xFFFFFF;

inline int clampToInt(std::int64_t v) { return int(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

inline int clampToInt(double v)
{
    if (!(v > double(INT32_MIN)))
        return INT32_MIN;
    if (!(v < double(INT32_MAX)))
        return INT32_MAX;
    return int(v);
}

// The smallest rectangle holding every non-empty one of rects (empty when there is none).
inline Rect unitedBounds(const std::vector<Rect>& rects)
{
    Rect u;
    bool first = true;
    for (const Rect& r : rects) {
        if (r.isEmpty())
            continue;
        if (first) {
            u = r;
            first = false;
        } else {
            u = {std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
                 std::max(u.bottom, r.bottom)};
        }
    }
    return u;
}

} // namespace canvas_detail

// ---------------------------------------------------------------------------------------------
// Coverage: which pixels one call paints with the pen and which with the brush.

class Canvas::Coverage {
public:
    static constexpr std::uint8_t kBrush = 1;
    static constexpr std::uint8_t kPen = 2;

    explicit Coverage(const Rect& area)
        : area_(area.isEmpty() ? Rect{} : area),
          cells_(std::size_t(area_.width()) * std::size_t(area_.height()), std::uint8_t(0))
    {
    }

    const Rect& area() const { return area_; }
    bool contains(std::int64_t x, std::int64_t y) const
    {
        return x >= area_.left && x < area_.right && y >= area_.top && y < area_.bottom;
    }
    std::uint8_t at(int x, int y) const { return cells_[offset(x, y)]; }
    void set(int x, int y, std::uint8_t v) { cells_[offset(x, y)] = v; }
    // Marks x0..x1 (inclusive) of row y, cut to the area.
    void setRun(std::int64_t y, std::int64_t x0, std::int64_t x1, std::uint8_t v)
    {
        if (y < area_.top || y >= area_.bottom)
            return;
        x0 = std::max<std::int64_t>(x0, area_.left);
        x1 = std::min<std::int64_t>(x1, area_.right - 1);
        if (x0 > x1)
            return;
        std::memset(&cells_[offset(int(x0), int(y))], v, std::size_t(x1 - x0 + 1));
    }

private:
    std::size_t offset(int x, int y) const
    {
        return std::size_t(y - area_.top) * std::size_t(area_.width()) + std::size_t(x - area_.left);
    }

    Rect area_;
    std::vector<std::uint8_t> cells_;
};
