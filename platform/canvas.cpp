// The canvas itself: its clip, single pixels, and the putting of one call's coverage onto the
// bitmap with the pen mode and the brush's hatching. What is drawn lives in canvas_figures.cpp
// (lines, figures, polygons, fills, regions), canvas_flood_fill.cpp, canvas_text.cpp and
// canvas_copies.cpp.

#include "platform/canvas.h"

#include "platform/bitmap.h"
#include "platform/canvas_coverage.h"
#include "platform/pixel_access.h"

#include <QRegion>

#include <algorithm>
#include <cstdint>
#include <vector>

using canvas_detail::kRgbMask;

namespace {

// Works out the raster operation of source colour p on destination colour d. The result is cut to
// 24 bits because ~ also sets the top byte. For example, Not on d = 0x000000 gives 0xFFFFFFFF,
// stored as 0xFFFFFF, and Xor of 0xFF0000 with 0x00FF00 gives 0xFFFF00.
TColor applyMode(PenMode mode, TColor p, TColor d)
{
    TColor r = p;
    switch (mode) {
    case PenMode::Copy: r = p; break;
    case PenMode::Not: r = ~d; break;
    case PenMode::Xor: r = p ^ d; break;
    case PenMode::NotXor: r = ~(p ^ d); break;
    case PenMode::MergePen: r = p | d; break;
    case PenMode::MaskPen: r = p & d; break;
    case PenMode::Black: r = 0; break;
    case PenMode::White: r = kRgbMask; break;
    case PenMode::Nop: r = d; break;
    case PenMode::NotCopy: r = ~p; break;
    case PenMode::MergePenNot: r = p | ~d; break;
    case PenMode::MaskPenNot: r = p & ~d; break;
    case PenMode::MergeNotPen: r = ~p | d; break;
    case PenMode::MaskNotPen: r = ~p & d; break;
    case PenMode::NotMerge: r = ~(p | d); break;
    case PenMode::NotMask: r = ~(p & d); break;
    }
    return r & kRgbMask;
}

// Modes whose result ignores the destination. composite skips reading the pixel for these and
// passes 0 instead, which applyMode never looks at for them.
bool modeReadsDestination(PenMode mode)
{
    switch (mode) {
    case PenMode::Copy:
    case PenMode::Black:
    case PenMode::White:
    case PenMode::NotCopy: return false;
    default: return true;
    }
}

// Hatch patterns repeat every 8 pixels from the bitmap's origin.
bool hatchCovers(BrushStyle style, int x, int y)
{
    // Both coordinates are taken modulo 8 by masking. For example, (11, 3) gives hx 3 and hy 3, so
    // it lies on the forward diagonal; (1, 6) has hx + hy = 7, so it lies on the backward
    // diagonal.
    const int hx = x & 7, hy = y & 7;
    const bool horizontal = hy == 0;
    const bool vertical = hx == 0;
    const bool fdiagonal = ((hx - hy) & 7) == 0; // top-left to bottom-right
    const bool bdiagonal = ((hx + hy) & 7) == 7; // bottom-left to top-right
    switch (style) {
    case BrushStyle::Solid: return true;
    case BrushStyle::Clear: return false;
    case BrushStyle::Horizontal: return horizontal;
    case BrushStyle::Vertical: return vertical;
    case BrushStyle::FDiagonal: return fdiagonal;
    case BrushStyle::BDiagonal: return bdiagonal;
    case BrushStyle::Cross: return horizontal || vertical;
    case BrushStyle::DiagCross: return fdiagonal || bdiagonal;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Canvas state

Canvas::Canvas(Bitmap& target) : target_(&target) {}

// With a clip, each clip rectangle is cut to the bitmap and empty pieces are dropped. The
// rectangles of a region do not overlap, so loops over this list reach each pixel at most once. An
// empty clip region gives an empty list, and then nothing is drawn.
std::vector<Rect> Canvas::visibleRects() const
{
    const Rect bounds{0, 0, target_->width(), target_->height()};
    std::vector<Rect> result;
    if (bounds.isEmpty())
        return result;
    if (!clipped_) {
        result.push_back(bounds);
        return result;
    }
    for (const Rect& r : clip_) {
        const Rect v = r.intersected(bounds);
        if (!v.isEmpty())
            result.push_back(v);
    }
    return result;
}

// Bitmap bounds are tested first, so a clip larger than the bitmap still cannot reach outside it.
bool Canvas::isVisible(int x, int y) const
{
    if (x < 0 || y < 0 || x >= target_->width() || y >= target_->height())
        return false;
    if (!clipped_)
        return true;
    return std::any_of(clip_.begin(), clip_.end(), [&](const Rect& r) { return r.contains({x, y}); });
}

void Canvas::setClipRect(const Rect& rect)
{
    clipped_ = true;
    // The rectangle is only normalised here; it is cut to the bitmap later, by visibleRects and
    // isVisible.
    clip_.assign(1, rect.normalized());
}

void Canvas::setClipRegion(const QRegion& region)
{
    clipped_ = true;
    // An empty region still switches clipping on, with no rectangles, so every later drawing call
    // draws nothing.
    clip_.clear();
    for (const QRect& r : region)
        clip_.push_back(boundsRect(r.x(), r.y(), r.width(), r.height()));
}

void Canvas::clearClip()
{
    clipped_ = false;
    clip_.clear();
}

// For example, width 0 draws as 1 and width 5000 draws as kMaxPenWidth, 1024.
int Canvas::penWidth() const { return std::clamp(pen.width, 1, kMaxPenWidth); }

bool Canvas::penDraws() const { return pen.style != PenStyle::Clear; }

void Canvas::notifyChanged() { target_->changed(); }

// Reads ignore the clip; what the bitmap returns outside its bounds is its own matter.
TColor Canvas::pixel(int x, int y) const { return target_->pixel(x, y); }

void Canvas::setPixel(int x, int y, TColor color)
{
    if (!isVisible(x, y))
        return;
    // The colour's top byte is dropped, and listeners are told only when a pixel was actually
    // written.
    target_->setPixel(x, y, color & kRgbMask);
    notifyChanged();
}

// ---------------------------------------------------------------------------------------------
// Putting coverage onto the bitmap

void Canvas::composite(const Coverage& coverage, bool useMode)
{
    if (coverage.area().isEmpty())
        return;
    PixelWriter out(*target_);
    // useMode false forces plain copying; fillArea uses this so brush-only fills ignore the pen
    // mode.
    const PenMode mode = useMode ? pen.mode : PenMode::Copy;
    const bool readDest = modeReadsDestination(mode);
    const TColor penColor = pen.color & kRgbMask;
    const TColor brushColor = brush.color & kRgbMask;
    const BrushStyle brushStyle = brush.style;
    // Only cells inside both a visible rectangle and the coverage area are visited, and each is
    // written at most once, which lets Xor drawn twice restore the picture.
    for (const Rect& clip : visibleRects()) {
        const Rect r = clip.intersected(coverage.area());
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                const std::uint8_t c = coverage.at(x, y);
                if (c == 0)
                    continue;
                // A hatched brush leaves the pixels between its lines alone; pen cells are never
                // hatched.
                if (c == Coverage::kBrush && brushStyle != BrushStyle::Solid && !hatchCovers(brushStyle, x, y))
                    continue;
                const TColor source = c == Coverage::kPen ? penColor : brushColor;
                // The destination is read only when the mode uses it.
                const TColor dest = readDest ? out.color(x, y) : 0;
                out.setColor(x, y, applyMode(mode, source, dest));
            }
        }
    }
}

void Canvas::fillRegion(const QRegion& region)
{
    // The pen mode is never used here: covered pixels get the brush colour directly.
    if (brush.style == BrushStyle::Clear || target_->empty())
        return;
    // The region is cut to the bitmap first, so a huge region costs only its visible part.
    QRegion visible = region & QRect(0, 0, target_->width(), target_->height());
    if (clipped_) {
        // The clip's rectangles came from a region (or are one rectangle): already in bands.
        std::vector<QRect> rects;
        rects.reserve(clip_.size());
        for (const Rect& r : clip_)
            if (!r.isEmpty())
                rects.push_back(QRect(r.left, r.top, r.width(), r.height()));
        QRegion clip;
        // An empty list leaves clip as an empty QRegion, so visible becomes empty and the fill
        // stops below.
        if (!rects.empty())
            clip.setRects(rects.data(), int(rects.size()));
        visible &= clip;
    }
    if (visible.isEmpty())
        return;
    PixelWriter out(*target_);
    const TColor color = brush.color & kRgbMask;
    const bool solid = brush.style == BrushStyle::Solid;
    // QRect's right() and bottom() are inclusive, hence the <= in both loops.
    for (const QRect& r : visible)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (solid || hatchCovers(brush.style, x, y))
                    out.setColor(x, y, color);
    notifyChanged();
}
