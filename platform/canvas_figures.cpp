// The canvas's raster drawing: lines and polylines with styled and wide pens, the closed figures
// (rectangles, rounded rectangles, ellipses, arcs, pies, chords), polygons, the brush-only fills,
// and the regions of figures used as clips.

#include "platform/canvas.h"

#include "platform/bitmap.h"
#include "platform/canvas_coverage.h"

#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

using canvas_detail::clampToInt;
using canvas_detail::unitedBounds;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// On and off runs of the styled one-pixel pens, in pixels.
bool styleDraws(PenStyle style, std::int64_t step)
{
    static constexpr std::array<int, 2> dash{18, 6};
    static constexpr std::array<int, 2> dot{3, 3};
    static constexpr std::array<int, 4> dashDot{9, 6, 3, 6};
    static constexpr std::array<int, 6> dashDotDot{9, 3, 3, 3, 3, 3};
    auto onRun = [step](const auto& runs) {
        int period = 0;
        for (int r : runs)
            period += r;
        std::int64_t pos = step % period;
        if (pos < 0)
            pos += period;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (pos < runs[i])
                return i % 2 == 0;
            pos -= runs[i];
        }
        return false;
    };
    switch (style) {
    case PenStyle::Dash: return onRun(dash);
    case PenStyle::Dot: return onRun(dot);
    case PenStyle::DashDot: return onRun(dashDot);
    case PenStyle::DashDotDot: return onRun(dashDotDot);
    case PenStyle::Clear: return false;
    default: return true;
    }
}

Rect expanded(const Rect& r, int by)
{
    return {clampToInt(std::int64_t(r.left) - by), clampToInt(std::int64_t(r.top) - by),
            clampToInt(std::int64_t(r.right) + by), clampToInt(std::int64_t(r.bottom) + by)};
}

// Offsets covered by a round nib of the given diameter, as one run per row.
struct NibRow {
    int dy;
    int x0;
    int x1; // inclusive
};

std::vector<NibRow> nibRows(int width)
{
    std::vector<NibRow> rows;
    const double o = (width % 2 == 0) ? -0.5 : 0.0; // even nibs centre between pixels
    const double r = width / 2.0;
    const int dy0 = int(std::ceil(o - r - 1e-9));
    const int dy1 = int(std::floor(o + r + 1e-9));
    for (int dy = dy0; dy <= dy1; ++dy) {
        const double rest = r * r - (dy - o) * (dy - o);
        if (rest < -1e-9)
            continue;
        const double s = std::sqrt(std::max(0.0, rest));
        const int x0 = int(std::ceil(o - s - 1e-9));
        const int x1 = int(std::floor(o + s + 1e-9));
        if (x0 <= x1)
            rows.push_back({dy, x0, x1});
    }
    return rows;
}

// Calls fn(x, y, step) for the pixels of the line from a to b, steps 0..n-1 (0..n with
// includeEnd), n being the longer axis length; only steps whose coordinate along the longer
// axis falls into window are visited, so far-away lines cost nothing.
template <class F>
void forLinePixels(Point a, Point b, bool includeEnd, const Rect& window, F fn)
{
    const std::int64_t dx = std::int64_t(b.x) - a.x;
    const std::int64_t dy = std::int64_t(b.y) - a.y;
    const std::int64_t adx = dx < 0 ? -dx : dx;
    const std::int64_t ady = dy < 0 ? -dy : dy;
    const std::int64_t n = std::max(adx, ady);
    if (n == 0) {
        if (includeEnd)
            fn(std::int64_t(a.x), std::int64_t(a.y), std::int64_t(0));
        return;
    }
    const std::int64_t last = includeEnd ? n : n - 1;
    const bool xMajor = adx >= ady;
    const std::int64_t major0 = xMajor ? a.x : a.y;
    const std::int64_t minor0 = xMajor ? a.y : a.x;
    const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t minorLength = xMajor ? ady : adx;
    const std::int64_t lo = xMajor ? window.left : window.top;
    const std::int64_t hi = xMajor ? window.right : window.bottom; // exclusive
    std::int64_t first = 0, final = last;
    if (majorStep > 0) {
        first = std::max<std::int64_t>(first, lo - major0);
        final = std::min<std::int64_t>(final, hi - 1 - major0);
    } else {
        first = std::max<std::int64_t>(first, major0 - (hi - 1));
        final = std::min<std::int64_t>(final, major0 - lo);
    }
    for (std::int64_t i = first; i <= final; ++i) {
        const std::int64_t major = major0 + majorStep * i;
        // Rounded to nearest along the minor axis, halves away from the start point.
        const auto offset = std::int64_t((2 * __int128(i) * minorLength + n) / (2 * __int128(n)));
        const std::int64_t minor = minor0 + minorStep * offset;
        if (xMajor)
            fn(major, minor, i);
        else
            fn(minor, major, i);
    }
}

// Even-odd or winding fill spans of a polygon whose vertices are pixel centres: calls
// fn(x0, x1) (x1 exclusive) for row y.
template <class F>
void forPolygonRow(const std::vector<Point>& pts, bool winding, int y, F fn)
{
    struct Crossing {
        std::int64_t x; // first pixel at or right of the crossing
        int dir;
    };
    std::vector<Crossing> xs;
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point p = pts[i];
        const Point q = pts[(i + 1) % n];
        if (p.y == q.y)
            continue;
        const bool down = q.y > p.y;
        const Point top = down ? p : q;
        const Point bottom = down ? q : p;
        if (y < top.y || y >= bottom.y)
            continue;
        // x = top.x + (y - top.y) * (bottom.x - top.x) / (bottom.y - top.y), rounded up.
        const __int128 num = __int128(y - std::int64_t(top.y)) * (std::int64_t(bottom.x) - top.x);
        const __int128 den = std::int64_t(bottom.y) - top.y; // > 0
        __int128 q0 = num / den;
        if (num % den != 0 && num > 0)
            ++q0;
        xs.push_back({std::int64_t(top.x) + std::int64_t(q0), down ? 1 : -1});
    }
    std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    if (!winding) {
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
            if (xs[i].x < xs[i + 1].x)
                fn(xs[i].x, xs[i + 1].x);
        return;
    }
    int count = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        count += xs[i].dir;
        if (count != 0 && xs[i].x < xs[i + 1].x)
            fn(xs[i].x, xs[i + 1].x);
    }
}

// Bounding box of points, widened by `by` on every side.
Rect pointsBounds(const std::vector<Point>& points, int by)
{
    Rect r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Point& p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return expanded(r, by + 1);
}

// A region from the fill runs of each row, given top to bottom and left to right.
class RegionBuilder {
public:
    void add(int y, int x0, int x1) // x1 exclusive
    {
        if (x1 <= x0)
            return;
        if (!rects_.empty() && rects_.back().top() == y && rects_.back().right() + 1 >= x0) {
            rects_.back().setRight(std::max(rects_.back().right(), x1 - 1));
            return;
        }
        rects_.push_back(QRect(x0, y, x1 - x0, 1));
    }
    QRegion region() const
    {
        QRegion r;
        if (!rects_.empty())
            r.setRects(rects_.data(), int(rects_.size()));
        return r;
    }

private:
    std::vector<QRect> rects_;
};

} // namespace

// A closed figure given by its bounding box; a pixel belongs to it when its centre does.
struct Canvas::Figure {
    enum class Kind { Rectangle, Ellipse, RoundRect, Pie, Chord, Arc };
    Kind kind = Kind::Rectangle;
    Rect bounds;
    int cornerWidth = 0;
    int cornerHeight = 0;
    Point start;
    Point end;

    // A figure of its bounding box alone (rectangle, ellipse).
    static Figure boxed(Kind kind, const Rect& bounds)
    {
        Figure f;
        f.kind = kind;
        f.bounds = bounds;
        return f;
    }
    static Figure rounded(const Rect& bounds, int cornerWidth, int cornerHeight)
    {
        Figure f = boxed(Kind::RoundRect, bounds);
        f.cornerWidth = cornerWidth;
        f.cornerHeight = cornerHeight;
        return f;
    }
    // An arc, pie or chord from the ray through start to the ray through end.
    static Figure sector(Kind kind, const Rect& bounds, Point start, Point end)
    {
        Figure f = boxed(kind, bounds);
        f.start = start;
        f.end = end;
        return f;
    }

    // Figure-space values, prepared by prepare().
    double cx = 0, cy = 0, a = 0, b = 0;
    double angle1 = 0, span = kTwoPi;
    bool full = true;
    double ex1 = 0, ey1 = 0, ex2 = 0, ey2 = 0, side = 1;
    double rcx = 0, rcy = 0; // corner ellipse half-axes
    // The start and end rays with y pointing up, their squared lengths, and whether the sector
    // spans at most half a turn: inSector's quick test by cross products.
    double rayStartX = 0, rayStartY = 0, rayEndX = 0, rayEndY = 0, rayStartSquared = 0, rayEndSquared = 0;
    bool narrow = false;

    static double angleOf(double dx, double dy)
    {
        double t = std::atan2(-dy, dx); // y grows downwards; counter-clockwise on screen
        if (t < 0)
            t += kTwoPi;
        return t;
    }

    void pointOnEllipse(double theta, double& x, double& y) const
    {
        const double c = std::cos(theta), s = -std::sin(theta);
        const double t = 1.0 / std::sqrt((c * c) / (a * a) + (s * s) / (b * b));
        x = cx + t * c;
        y = cy + t * s;
    }

    void prepare()
    {
        cx = (double(bounds.left) + bounds.right) / 2.0;
        cy = (double(bounds.top) + bounds.bottom) / 2.0;
        const double width = double(bounds.right) - bounds.left;
        const double height = double(bounds.bottom) - bounds.top;
        a = width / 2.0;
        b = height / 2.0;
        rcx = std::min(double(std::max(cornerWidth, 0)), width) / 2.0;
        rcy = std::min(double(std::max(cornerHeight, 0)), height) / 2.0;
        if (kind == Kind::Pie || kind == Kind::Chord || kind == Kind::Arc) {
            angle1 = angleOf(start.x - cx, start.y - cy);
            const double angle2 = angleOf(end.x - cx, end.y - cy);
            span = angle2 - angle1;
            if (span < 0)
                span += kTwoPi;
            // Points on one ray (or the same point) mean the whole ellipse.
            const double ux = start.x - cx, uy = start.y - cy, vx = end.x - cx, vy = end.y - cy;
            full = span == 0.0 || (ux * vy - uy * vx == 0.0 && ux * vx + uy * vy >= 0.0);
            if (full)
                span = kTwoPi;
            rayStartX = ux, rayStartY = -uy, rayEndX = vx, rayEndY = -vy;
            rayStartSquared = ux * ux + uy * uy;
            rayEndSquared = vx * vx + vy * vy;
            narrow = span <= std::numbers::pi;
            if (kind == Kind::Chord && !full && a > 0 && b > 0) {
                pointOnEllipse(angle1, ex1, ey1);
                pointOnEllipse(angle1 + span, ex2, ey2);
                double mx = 0, my = 0;
                pointOnEllipse(angle1 + span / 2, mx, my);
                side = cross(mx, my) >= 0 ? 1 : -1;
            }
        }
    }

    double cross(double px, double py) const { return (ex2 - ex1) * (py - ey1) - (ey2 - ey1) * (px - ex1); }

    bool inEllipse(double px, double py) const
    {
        const double dx = (px - cx) / a, dy = (py - cy) / b;
        return dx * dx + dy * dy <= 1.0;
    }

    bool inSector(double px, double py) const
    {
        if (full)
            return true;
        const double dx = px - cx, dy = py - cy;
        if (dx == 0 && dy == 0)
            return true;
        // Away from the lines of both rays the signs of the cross products decide, without an
        // arctangent: towardStart > 0 when the point lies counter-clockwise of the start ray,
        // towardEnd > 0 when the end ray lies counter-clockwise of the point. A sector of at most
        // half a turn holds the points with both positive; a wider one all but those with both
        // negative (the open sector from the end ray round to the start ray). Points within about
        // 1e-9 radians of either line take the angles below, so the result is the angles' own.
        const double x = dx, y = -dy;
        const double towardStart = rayStartX * y - rayStartY * x;
        const double towardEnd = x * rayEndY - y * rayEndX;
        const double lengthSquared = x * x + y * y;
        constexpr double kMarginSquared = 1e-18;
        if (towardStart * towardStart > kMarginSquared * rayStartSquared * lengthSquared &&
            towardEnd * towardEnd > kMarginSquared * rayEndSquared * lengthSquared)
            return narrow ? towardStart > 0 && towardEnd > 0 : !(towardStart < 0 && towardEnd < 0);
        double rel = angleOf(dx, dy) - angle1;
        if (rel < 0)
            rel += kTwoPi;
        return rel <= span;
    }

    // Rectangles, ellipses and round rectangles hold one run of each row, found by spanOf.
    bool oneRunARow() const { return kind == Kind::Rectangle || kind == Kind::Ellipse || kind == Kind::RoundRect; }

    // The run [from, to) of row y inside a figure of oneRunARow(); false when the row holds no
    // pixel. Along a row, inside() of these figures is a function of the distance from the
    // middle (from the straight middle part, for round rectangles) that only holds fewer pixels
    // further out: every step of it (an exact difference, a division, a square, a sum) rounds
    // monotonically. So the pixel nearest the middle is inside when any is, and bisection with
    // inside() itself finds exactly the pixels a test of every pixel would.
    bool spanOf(std::int64_t y, std::int64_t& from, std::int64_t& to) const
    {
        const std::int64_t left = bounds.left, right = bounds.right;
        if (y < bounds.top || y >= bounds.bottom || left >= right)
            return false;
        const std::int64_t middle = left + (right - left - 1) / 2;
        if (!inside(middle, y))
            return false;
        std::int64_t lo = left, hi = middle;
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (inside(mid, y))
                hi = mid;
            else
                lo = mid + 1;
        }
        from = lo;
        lo = middle, hi = right - 1;
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo + 1) / 2;
            if (inside(mid, y))
                lo = mid;
            else
                hi = mid - 1;
        }
        to = lo + 1;
        return true;
    }

    bool inside(std::int64_t x, std::int64_t y) const
    {
        if (x < bounds.left || x >= bounds.right || y < bounds.top || y >= bounds.bottom)
            return false;
        const double px = double(x) + 0.5, py = double(y) + 0.5;
        switch (kind) {
        case Kind::Rectangle: return true;
        case Kind::RoundRect: {
            if (rcx <= 0 || rcy <= 0)
                return true;
            const double left = bounds.left + rcx, right = bounds.right - rcx;
            const double top = bounds.top + rcy, bottom = bounds.bottom - rcy;
            const double ccx = px < left ? left : px > right ? right : px;
            const double ccy = py < top ? top : py > bottom ? bottom : py;
            if (ccx == px || ccy == py)
                return true;
            const double dx = (px - ccx) / rcx, dy = (py - ccy) / rcy;
            return dx * dx + dy * dy <= 1.0;
        }
        case Kind::Ellipse:
        case Kind::Arc: return inEllipse(px, py);
        case Kind::Pie: return inEllipse(px, py) && inSector(px, py);
        case Kind::Chord: return inEllipse(px, py) && (full || cross(px, py) * side >= 0);
        }
        return false;
    }
};

QRegion Canvas::polygonRegion(const std::vector<Point>& points, bool winding) const
{
    RegionBuilder builder;
    const Rect bounds{0, 0, target_->width(), target_->height()};
    if (points.size() < 3 || bounds.isEmpty())
        return {};
    const Rect area = bounds.intersected(pointsBounds(points, 0));
    for (int y = area.top; y < area.bottom; ++y)
        forPolygonRow(points, winding, y, [&](std::int64_t x0, std::int64_t x1) {
            builder.add(y, int(std::max<std::int64_t>(x0, area.left)), int(std::min<std::int64_t>(x1, area.right)));
        });
    return builder.region();
}

QRegion Canvas::figureRegion(Figure figure) const
{
    RegionBuilder builder;
    figure.bounds = figure.bounds.normalized();
    const Rect area = Rect{0, 0, target_->width(), target_->height()}.intersected(figure.bounds);
    if (area.isEmpty())
        return {};
    figure.prepare();
    if (figure.oneRunARow()) {
        for (int y = area.top; y < area.bottom; ++y) {
            std::int64_t from = 0, to = 0;
            if (figure.spanOf(y, from, to))
                builder.add(y, int(std::max<std::int64_t>(from, area.left)), int(std::min<std::int64_t>(to, area.right)));
        }
        return builder.region();
    }
    for (int y = area.top; y < area.bottom; ++y) {
        int runStart = -1;
        for (int x = area.left; x <= area.right; ++x) {
            const bool in = x < area.right && figure.inside(x, y);
            if (in && runStart < 0)
                runStart = x;
            else if (!in && runStart >= 0) {
                builder.add(y, runStart, x);
                runStart = -1;
            }
        }
    }
    return builder.region();
}

QRegion Canvas::rectRegion(const Rect& r) const
{
    const Rect area = Rect{0, 0, target_->width(), target_->height()}.intersected(r.normalized());
    if (area.isEmpty())
        return {};
    return QRegion(QRect(area.left, area.top, area.width(), area.height()));
}

QRegion Canvas::ellipseRegion(const Rect& r) const
{
    return figureRegion(Figure::boxed(Figure::Kind::Ellipse, r));
}

QRegion Canvas::roundRectRegion(const Rect& r, int cornerWidth, int cornerHeight) const
{
    return figureRegion(Figure::rounded(r, cornerWidth, cornerHeight));
}

// ---------------------------------------------------------------------------------------------
// Lines

void Canvas::drawLines(const std::vector<Point>& points, bool closed, bool includeLast)
{
    if (points.empty() || !penDraws())
        return;
    const std::vector<Rect> vis = visibleRects();
    const Rect view = unitedBounds(vis);
    if (view.isEmpty())
        return;
    const int w = penWidth();
    const std::size_t segments = closed ? points.size() : points.size() - 1;
    Coverage cov(view.intersected(pointsBounds(points, w / 2 + 1)));
    if (cov.area().isEmpty())
        return;

    if (w == 1) {
        const bool styled = pen.style != PenStyle::Solid && pen.style != PenStyle::InsideFrame;
        std::int64_t base = 0; // the style pattern runs on from one segment to the next
        for (std::size_t s = 0; s < segments; ++s) {
            const Point a = points[s];
            const Point b = points[(s + 1) % points.size()];
            // Each segment leaves out its end pixel; the next segment starts on it. Open lines
            // draw their last pixel only when asked to.
            const bool withEnd = !closed && includeLast && s + 1 == segments;
            forLinePixels(a, b, withEnd, cov.area(), [&](std::int64_t x, std::int64_t y, std::int64_t i) {
                if (cov.contains(x, y) && (!styled || styleDraws(pen.style, base + i)))
                    cov.set(int(x), int(y), Coverage::kPen);
            });
            base += std::max(std::abs(std::int64_t(b.x) - a.x), std::abs(std::int64_t(b.y) - a.y));
        }
        if (segments == 0 && includeLast && cov.contains(points[0].x, points[0].y))
            cov.set(points[0].x, points[0].y, Coverage::kPen);
    } else {
        // A round nib along the centre line; both ends get their round cap.
        const std::vector<NibRow> nib = nibRows(w);
        const Rect window = expanded(cov.area(), w / 2 + 2);
        auto stamp = [&](std::int64_t x, std::int64_t y, std::int64_t) {
            for (const NibRow& row : nib)
                cov.setRun(y + row.dy, x + row.x0, x + row.x1, Coverage::kPen);
        };
        for (std::size_t s = 0; s < segments; ++s)
            forLinePixels(points[s], points[(s + 1) % points.size()], true, window, stamp);
        if (segments == 0)
            stamp(points[0].x, points[0].y, 0);
    }
    composite(cov, true);
    notifyChanged();
}

void Canvas::lineTo(int x, int y)
{
    const Point from = penPos;
    penPos = {x, y};
    if (from == penPos && penWidth() == 1)
        return;
    drawLines({from, {x, y}}, false, false);
}

void Canvas::polyline(const std::vector<Point>& points)
{
    if (points.size() < 2)
        return;
    drawLines(points, false, false);
}

// ---------------------------------------------------------------------------------------------
// Closed figures

void Canvas::drawFigure(const Figure& given, bool fill)
{
    const std::vector<Rect> vis = visibleRects();
    const Rect view = unitedBounds(vis);
    if (view.isEmpty())
        return;
    const bool outline = penDraws();
    const bool filled = fill && brush.style != BrushStyle::Clear && given.kind != Figure::Kind::Arc;
    if (!outline && !filled)
        return;
    const int w = outline ? penWidth() : 1;

    Figure fig = given;
    fig.bounds = fig.bounds.normalized();
    if (outline && w > 1 && pen.style == PenStyle::InsideFrame) {
        const std::int64_t lo = w / 2, hi = (w - 1) / 2;
        const Rect& o = fig.bounds;
        std::int64_t l = o.left + lo, t = o.top + lo, r = o.right - hi, b = o.bottom - hi;
        // A box narrower than the pen keeps a one-pixel core in its middle.
        if (r <= l)
            l = (std::int64_t(o.left) + o.right) / 2, r = l + 1;
        if (b <= t)
            t = (std::int64_t(o.top) + o.bottom) / 2, b = t + 1;
        fig.bounds = {clampToInt(l), clampToInt(t), clampToInt(r), clampToInt(b)};
    }
    if (fig.bounds.isEmpty())
        return;
    fig.prepare();

    const int reach = w / 2 + 1; // how far the nib reaches beyond a centre-line pixel
    const Rect drawn = view.intersected(expanded(fig.bounds, reach));
    if (drawn.isEmpty())
        return;
    Coverage cov(drawn);

    // Membership over the drawn area and one nib reach around it, so outline pixels just outside
    // the view still stamp their nib into it.
    const Rect area = expanded(drawn, reach + 1).intersected(expanded(fig.bounds, 1));
    Coverage inside(area);
    for (int y = area.top; y < area.bottom; ++y) {
        std::int64_t from = 0, to = 0;
        if (!fig.oneRunARow()) {
            for (int x = area.left; x < area.right; ++x)
                if (fig.inside(x, y))
                    inside.set(x, y, 1);
        } else if (fig.spanOf(y, from, to)) {
            inside.setRun(y, from, to - 1, 1);
        }
    }
    const auto isIn = [&](std::int64_t x, std::int64_t y) {
        if (inside.contains(x, y))
            return inside.at(int(x), int(y)) != 0;
        return fig.inside(x, y);
    };

    if (filled)
        for (int y = drawn.top; y < drawn.bottom; ++y)
            for (int x = drawn.left; x < drawn.right; ++x)
                if (inside.contains(x, y) && inside.at(x, y))
                    cov.set(x, y, Coverage::kBrush);

    if (outline) {
        const bool styled = w == 1 && pen.style != PenStyle::Solid && pen.style != PenStyle::InsideFrame;
        const std::vector<NibRow> nib = nibRows(w);
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (!inside.at(x, y))
                    continue;
                // The outline is the figure's outermost pixels: those with a side neighbour
                // outside it.
                if (isIn(x - 1, y) && isIn(x + 1, y) && isIn(x, y - 1) && isIn(x, y + 1))
                    continue;
                if (fig.kind == Figure::Kind::Arc && !fig.inSector(x + 0.5, y + 0.5))
                    continue;
                if (w == 1) {
                    if (cov.contains(x, y) && (!styled || styleDraws(pen.style, std::int64_t(x) + y)))
                        cov.set(x, y, Coverage::kPen);
                } else {
                    for (const NibRow& row : nib)
                        cov.setRun(std::int64_t(y) + row.dy, std::int64_t(x) + row.x0, std::int64_t(x) + row.x1,
                                   Coverage::kPen);
                }
            }
        }
    }
    composite(cov, true);
    notifyChanged();
}

void Canvas::rectangle(int x1, int y1, int x2, int y2)
{
    drawFigure(Figure::boxed(Figure::Kind::Rectangle, {x1, y1, x2, y2}), true);
}

void Canvas::roundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight)
{
    drawFigure(Figure::rounded({x1, y1, x2, y2}, cornerWidth, cornerHeight), true);
}

void Canvas::ellipse(int x1, int y1, int x2, int y2)
{
    drawFigure(Figure::boxed(Figure::Kind::Ellipse, {x1, y1, x2, y2}), true);
}

void Canvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    drawFigure(Figure::sector(Figure::Kind::Arc, {x1, y1, x2, y2}, {x3, y3}, {x4, y4}), false);
}

void Canvas::pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    drawFigure(Figure::sector(Figure::Kind::Pie, {x1, y1, x2, y2}, {x3, y3}, {x4, y4}), true);
}

void Canvas::chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    drawFigure(Figure::sector(Figure::Kind::Chord, {x1, y1, x2, y2}, {x3, y3}, {x4, y4}), true);
}

void Canvas::polygon(const std::vector<Point>& points, bool winding)
{
    if (points.empty())
        return;
    const std::vector<Rect> vis = visibleRects();
    const Rect view = unitedBounds(vis);
    if (view.isEmpty())
        return;
    const bool outline = penDraws();
    const bool filled = brush.style != BrushStyle::Clear && points.size() >= 3;
    if (!outline && !filled)
        return;
    Coverage cov(view.intersected(pointsBounds(points, outline ? penWidth() / 2 + 1 : 0)));
    if (cov.area().isEmpty())
        return;
    if (filled) {
        for (int y = cov.area().top; y < cov.area().bottom; ++y)
            forPolygonRow(points, winding, y, [&](std::int64_t x0, std::int64_t x1) {
                cov.setRun(y, x0, x1 - 1, Coverage::kBrush);
            });
    }
    if (outline) {
        // The outline closes the figure and passes through every vertex pixel.
        const int w = penWidth();
        const bool styled = w == 1 && pen.style != PenStyle::Solid && pen.style != PenStyle::InsideFrame;
        const std::vector<NibRow> nib = nibRows(w);
        const Rect window = expanded(cov.area(), w / 2 + 2);
        std::int64_t base = 0;
        const std::size_t n = points.size();
        for (std::size_t s = 0; s < n; ++s) {
            const Point a = points[s];
            const Point b = points[(s + 1) % n];
            forLinePixels(a, b, n == 1, window, [&](std::int64_t x, std::int64_t y, std::int64_t i) {
                if (w == 1) {
                    if (cov.contains(x, y) && (!styled || styleDraws(pen.style, base + i)))
                        cov.set(int(x), int(y), Coverage::kPen);
                } else {
                    for (const NibRow& row : nib)
                        cov.setRun(y + row.dy, x + row.x0, x + row.x1, Coverage::kPen);
                }
            });
            base += std::max(std::abs(std::int64_t(b.x) - a.x), std::abs(std::int64_t(b.y) - a.y));
        }
    }
    composite(cov, true);
    notifyChanged();
}

// ---------------------------------------------------------------------------------------------
// Brush-only fills

void Canvas::fillArea(const Rect& given, bool frameOnly)
{
    if (brush.style == BrushStyle::Clear)
        return;
    const Rect r = given.normalized();
    const Rect view = unitedBounds(visibleRects());
    const Rect drawn = view.intersected(r);
    if (drawn.isEmpty())
        return;
    Coverage cov(drawn);
    for (int y = drawn.top; y < drawn.bottom; ++y) {
        if (!frameOnly || y == r.top || y == r.bottom - 1) {
            cov.setRun(y, drawn.left, drawn.right - 1, Coverage::kBrush);
        } else {
            cov.setRun(y, r.left, r.left, Coverage::kBrush);
            cov.setRun(y, std::int64_t(r.right) - 1, std::int64_t(r.right) - 1, Coverage::kBrush);
        }
    }
    composite(cov, false);
    notifyChanged();
}

void Canvas::fillRect(const Rect& r) { fillArea(r, false); }

void Canvas::frameRect(const Rect& r) { fillArea(r, true); }

void Canvas::drawFocusRect(const Rect& given)
{
    const Rect r = given.normalized();
    const Rect view = unitedBounds(visibleRects());
    const Rect drawn = view.intersected(r);
    if (drawn.isEmpty())
        return;
    Coverage cov(drawn);
    for (int y = drawn.top; y < drawn.bottom; ++y)
        for (int x = drawn.left; x < drawn.right; ++x) {
            const bool border = x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1;
            if (border && ((x + y) & 1) == 0)
                cov.set(x, y, Coverage::kPen);
        }
    const Pen saved = pen;
    pen.mode = PenMode::Not;
    composite(cov, true);
    pen = saved;
    notifyChanged();
}
