// Copies of bitmaps and graphics onto the canvas: stretched by nearest neighbour, mirrored,
// keyed by a transparent colour or masked.

#include "platform/canvas.h"

#include "platform/bitmap.h"
#include "platform/canvas_coverage.h"
#include "platform/graphic.h"
#include "platform/pixel_access.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

using canvas_detail::clampToInt;
using canvas_detail::kRgbMask;
using canvas_detail::unitedBounds;

namespace {

// The rectangle a bitmap covers when drawn at (x, y), cut at the largest coordinate.
Rect placedAt(int x, int y, const Bitmap& b)
{
    // The sum is taken in 64 bits and capped, so a bitmap placed near the largest coordinate
    // cannot overflow. For example, x = INT32_MAX - 10 with width 100 gives a right edge of
    // INT32_MAX.
    const auto edge = [](int from, int size) {
        return int(std::min<std::int64_t>(std::int64_t(from) + size, INT32_MAX));
    };
    return {x, y, edge(x, b.width()), edge(y, b.height())};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Copies

void Canvas::blit(const Rect& dest, const Bitmap& source, const Rect& sourceRect, bool keyed, TColor key,
                  const Bitmap* mask)
{
    // A zero-sized destination or source draws nothing. Reversed rectangles are not empty here:
    // they select mirroring below.
    if (dest.right == dest.left || dest.bottom == dest.top || sourceRect.right == sourceRect.left ||
        sourceRect.bottom == sourceRect.top || source.empty())
        return;
    // The picture mirrors only when exactly one of the two rectangles is reversed on an axis;
    // reversing both cancels out.
    const bool mirrorX = (dest.right < dest.left) != (sourceRect.right < sourceRect.left);
    const bool mirrorY = (dest.bottom < dest.top) != (sourceRect.bottom < sourceRect.top);
    const Rect d = dest.normalized();
    const Rect s = sourceRect.normalized();
    // drawn is first cut to the clip's bounding box, so the column table covers only pixels that
    // may be drawn; the per-rectangle loop below then applies the exact clip.
    const Rect view = unitedBounds(visibleRects());
    const Rect drawn = view.intersected(d);
    if (drawn.isEmpty())
        return;

    // Drawing a bitmap onto itself reads from a copy, so overlapping areas come out right.
    std::optional<Bitmap> copy, maskCopy;
    const Bitmap* from = &source;
    if (&source == target_) {
        copy.emplace(source);
        from = &*copy;
    }
    if (mask == target_) {
        maskCopy.emplace(*mask);
        mask = &*maskCopy;
    }
    const PixelReader in(*from);
    std::optional<PixelReader> maskIn;
    if (mask && !mask->empty())
        maskIn.emplace(*mask);
    const auto keeps = [&](int sx, int sy) {
        // Mask pixels that are not black keep the destination. Source coordinates beyond the
        // mask's size keep nothing, so those pixels are drawn.
        return maskIn && sx < mask->width() && sy < mask->height() && maskIn->color(sx, sy) != clBlack;
    };
    PixelWriter out(*target_);
    // When both bitmaps are indexed with the same depth and palette, indexes are copied directly.
    // This skips the nearest-palette lookup that setColor would do.
    const bool sameIndexes = in.indexed() && out.indexed() && in.bits() == out.bits() &&
                             from->palette() == target_->palette();
    // The key loses its top byte so it can match the 24-bit colours read from the source.
    key &= kRgbMask;

    // Nearest neighbour: destination pixel i takes source pixel floor((i + 1/2) * sw / dw).
    const std::int64_t dw = std::int64_t(d.right) - d.left, dh = std::int64_t(d.bottom) - d.top;
    const std::int64_t sw = std::int64_t(s.right) - s.left, sh = std::int64_t(s.bottom) - s.top;
    const auto sourceOf = [](std::int64_t i, std::int64_t dn, std::int64_t sn, bool mirror, int origin) {
        // The 128-bit product keeps very large rectangles from overflowing. For example, dw = 4
        // and sw = 2 map destination pixels 0, 1, 2, 3 to source 0, 0, 1, 1; mirrored, they map to
        // 1, 1, 0, 0.
        auto j = std::int64_t((__int128(2 * i + 1) * sn) / (2 * __int128(dn)));
        if (mirror)
            j = sn - 1 - j;
        return std::int64_t(origin) + j;
    };
    // The source column depends only on x, so it is worked out once per column instead of once per
    // pixel.
    std::vector<std::int64_t> columns(std::size_t(drawn.width()));
    for (int x = drawn.left; x < drawn.right; ++x)
        columns[std::size_t(x - drawn.left)] = sourceOf(std::int64_t(x) - d.left, dw, sw, mirrorX, s.left);

    for (const Rect& clip : visibleRects()) {
        const Rect r = clip.intersected(drawn);
        for (int y = r.top; y < r.bottom; ++y) {
            const std::int64_t sy = sourceOf(std::int64_t(y) - d.top, dh, sh, mirrorY, s.top);
            // sourceRect may reach past the source bitmap; rows and columns outside it are
            // skipped, leaving the destination as it was.
            if (sy < 0 || sy >= from->height())
                continue;
            for (int x = r.left; x < r.right; ++x) {
                const std::int64_t sx = columns[std::size_t(x - drawn.left)];
                if (sx < 0 || sx >= from->width())
                    continue;
                const int ix = int(sx), iy = int(sy);
                if (keeps(ix, iy))
                    continue;
                if (sameIndexes) {
                    const int index = in.index(ix, iy);
                    // In index mode the key is compared with the palette colour of the index, not
                    // with the index itself.
                    if (keyed && in.paletteColor(index) == key)
                        continue;
                    out.setIndex(x, y, index);
                } else {
                    const TColor c = in.color(ix, iy);
                    if (keyed && c == key)
                        continue;
                    out.setColor(x, y, c);
                }
            }
        }
    }
    notifyChanged();
}

void Canvas::copyRect(const Rect& dest, const Bitmap& source, const Rect& sourceRect)
{
    blit(dest, source, sourceRect, false, 0);
}

void Canvas::draw(int x, int y, const Bitmap& source)
{
    // A bitmap with its transparent flag set is drawn keyed by its own transparent colour;
    // otherwise it is copied whole at its own size.
    if (source.transparent())
        drawTransparent(x, y, source, source.transparentColor());
    else
        copyRect(placedAt(x, y, source), source, Rect{0, 0, source.width(), source.height()});
}

void Canvas::draw(int x, int y, const Graphic& graphic)
{
    // The graphic gets a rectangle of its own size at (x, y), with the far edges capped to the int
    // range.
    if (graphic.empty())
        return;
    graphic.draw(*this, Rect{x, y, clampToInt(std::int64_t(x) + graphic.width()),
                             clampToInt(std::int64_t(y) + graphic.height())});
}

void Canvas::stretchDraw(const Rect& rect, const Graphic& graphic) { graphic.draw(*this, rect); }

void Canvas::drawTransparent(int x, int y, const Bitmap& source, TColor key)
{
    stretchDrawTransparent(placedAt(x, y, source), source, key);
}

void Canvas::stretchDrawTransparent(const Rect& dest, const Bitmap& source, TColor key)
{
    // clNone turns keying off, so every source pixel is drawn.
    blit(dest, source, Rect{0, 0, source.width(), source.height()}, key != clNone, key);
}

void Canvas::stretchDrawMasked(const Rect& dest, const Bitmap& source, const Bitmap& mask)
{
    // No colour key is used; only the mask decides which pixels are kept.
    blit(dest, source, Rect{0, 0, source.width(), source.height()}, false, 0, &mask);
}
