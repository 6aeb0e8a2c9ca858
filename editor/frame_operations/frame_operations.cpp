/*
 * Maps each FrameOperation to a pixel routine and runs it on a bitmap. Most operations call a
 * method of one shared paint-effects object. The wrap-around scrolls are done here, by copying
 * rows or pixels directly. frameOperationNames holds the fixed name table that findFrameOperation
 * searches. frameWorkCopy makes the white 24-bit copy the operations run on, and overlayFrame
 * blends the next frame into the current one. The scroll helpers write the bits directly, so each
 * one calls changed() when it is done.
 */
#include "editor/frame_operations/frame_operations.h"

#include "effects/paint_fx.h"
#include "platform/canvas.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A single const effects object shared by every call in this file, so only its const methods can
// be used here.
const TvelPaintFX fx;

// Moves every row by one with wrap-around, working on raw bytes so the bitmap keeps its own pixel
// format.
void scrollRows(Bitmap& bitmap, bool up)
{
    const int h = bitmap.height();
    // With fewer than two rows, a rotation would leave the bitmap as it is.
    if (h < 2 || bitmap.width() == 0)
        return;
    const std::size_t stride = std::size_t(bitmap.bytesPerLine());
    std::uint8_t* first = bitmap.bits();
    // Rows are stored bottom-up or top-down alike in one block: rotate the row block by one row
    // in the direction that moves scanLine(1) to scanLine(0).
    std::vector<std::uint8_t> rows(first, first + stride * std::size_t(h));
    // The whole block is copied first because each destination row is also the source of another
    // row.
    for (int y = 0; y < h; ++y) {
        // With h = 4 going up, y = 0 takes row 1 and y = 3 takes row 4 % 4 = 0, so the top row
        // ends up last. Going down, y = 0 takes row 3.
        const int from = up ? (y + 1) % h : (y + h - 1) % h;
        // The source offset comes from scanLine(from) - first, so it is right whichever way the
        // rows are stored.
        std::memcpy(bitmap.scanLine(y), rows.data() + (bitmap.scanLine(from) - first), stride);
    }
    bitmap.changed();
}

// Moves each row's pixels by one with wrap-around. The bitmap is switched to 24 bits first, so a
// pixel is exactly 3 bytes.
void scrollPixels(Bitmap& bitmap, bool left)
{
    const int w = bitmap.width();
    if (w < 2 || bitmap.height() == 0)
        return;
    bitmap.setPixelFormat(pf24bit);
    // With w = 5, bytes = 12. Going left, bytes 0..2 are saved, bytes 3..14 move to 0..11, and the
    // saved pixel goes to 12..14.
    const std::size_t bytes = std::size_t(w - 1) * 3;
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* row = bitmap.scanLine(y);
        std::uint8_t pixel[3];
        if (left) {
            std::memcpy(pixel, row, 3);
            // memmove, not memcpy, because the source and destination ranges overlap.
            std::memmove(row, row + 3, bytes);
            std::memcpy(row + bytes, pixel, 3);
        } else {
            std::memcpy(pixel, row + bytes, 3);
            std::memmove(row + 3, row, bytes);
            std::memcpy(row, pixel, 3);
        }
    }
    bitmap.changed();
}

} // namespace

// Built once, on the first call. Its order is the order in which the names are listed.
const std::vector<FrameOperationName>& frameOperationNames()
{
    static const std::vector<FrameOperationName> names = {
        {FrameOperation::Blur, "blur"},
        {FrameOperation::FlipLeftRight, "flip-left-right"},
        {FrameOperation::FlipTopDown, "flip-top-down"},
        {FrameOperation::MirrorRight, "mirror-right"},
        {FrameOperation::MirrorDown, "mirror-down"},
        {FrameOperation::ScrollUp, "scroll-up"},
        {FrameOperation::ScrollDown, "scroll-down"},
        {FrameOperation::ScrollLeft, "scroll-left"},
        {FrameOperation::ScrollRight, "scroll-right"},
        {FrameOperation::Invert, "invert"},
        {FrameOperation::Trace, "trace"},
        {FrameOperation::ShadowUpLeft, "shadow-up-left"},
        {FrameOperation::ShadowUpRight, "shadow-up-right"},
        {FrameOperation::ShadowDownLeft, "shadow-down-left"},
        {FrameOperation::ShadowDownRight, "shadow-down-right"},
        {FrameOperation::Rotate, "rotate"},
    };
    return names;
}

// Linear search for an exact, case-sensitive match; an unknown name gives nullopt.
std::optional<FrameOperation> findFrameOperation(std::string_view name)
{
    for (const FrameOperationName& entry : frameOperationNames())
        if (entry.name == name)
            return entry.operation;
    return std::nullopt;
}

bool frameOperationAvailable(FrameOperation) { return true; }

// The copy has the given size, not the picture's. Any area the picture does not cover stays white.
Bitmap frameWorkCopy(const Bitmap& picture, int width, int height)
{
    Bitmap copy(width, height, pf24bit);
    copy.fill(clWhite);
    copy.canvas().draw(0, 0, picture);
    return copy;
}

void applyFrameOperation(FrameOperation operation, Bitmap& bitmap, int angle)
{
    switch (operation) {
    case FrameOperation::Blur: fx.SplitBlur(bitmap, 2); break;
    case FrameOperation::FlipLeftRight: fx.FlipHorizontal(bitmap); break;
    case FrameOperation::FlipTopDown: fx.FlipVertical(bitmap); break;
    case FrameOperation::MirrorRight: fx.MirrorRight(bitmap); break;
    case FrameOperation::MirrorDown: fx.MirrorDown(bitmap); break;
    case FrameOperation::ScrollUp: scrollRows(bitmap, true); break;
    case FrameOperation::ScrollDown: scrollRows(bitmap, false); break;
    case FrameOperation::ScrollLeft: scrollPixels(bitmap, true); break;
    case FrameOperation::ScrollRight: scrollPixels(bitmap, false); break;
    case FrameOperation::Invert: fx.Invert(bitmap); break;
    case FrameOperation::Trace: fx.Trace(bitmap, 1); break;
    case FrameOperation::ShadowUpLeft: fx.ShadowUpLeft(bitmap); break;
    case FrameOperation::ShadowUpRight: fx.ShadowUpRight(bitmap); break;
    case FrameOperation::ShadowDownLeft: fx.ShadowDownLeft(bitmap); break;
    case FrameOperation::ShadowDownRight: fx.ShadowDownRight(bitmap); break;
    // A bitmap with no pixels is left unrotated.
    case FrameOperation::Rotate: {
        if (bitmap.width() == 0 || bitmap.height() == 0)
            break;
        // About the centre, into a copy: corners the turned picture does not reach keep the frame.
        bitmap.setPixelFormat(pf24bit);
        Bitmap turned = bitmap;
        // The centre uses integer division, so a 101x50 frame turns about (50, 25).
        fx.SmoothRotate(bitmap, turned, turned.width() / 2, turned.height() / 2, angle);
        // The rotated copy replaces the frame, which keeps the frame's size.
        bitmap = std::move(turned);
        break;
    }
    }
}

// next is only read; current receives the blend. Any value other than Half takes the quarter mask.
void overlayFrame(Bitmap& current, const Bitmap& next, OverlayOpacity opacity)
{
    if (opacity == OverlayOpacity::Half)
        fx.HalfOpaque(next, current);
    else
        fx.QuarterOpaque(next, current);
}
