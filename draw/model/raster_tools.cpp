/*
 * Carries out the raster tools on a canvas. A press records the drag start. Each move either
 * erases the previous rubber band by drawing it again and draws the new one, or extends the
 * freehand line. Release removes or keeps the band and applies the tool. RasterTools keeps the
 * tool, the drag state and the last selection between these calls, which are expected as press,
 * moves, then release. Free helpers draw the figures, fill, pick colours and copy or paste
 * selections.
 */
#include "draw/model/raster_tools.h"

#include <array>

namespace {

// The names are in the order of the TDrawTool enumerators, because both lookups convert between
// name and tool by position.
constexpr std::array<std::string_view, 9> kToolNames{"rectangle", "line",  "ellipse", "roundrect", "freehand",
                                                     "floodfill", "pipet", "select",  "paste"};

// The rectangle between two drag points, passed through normalized() whichever way the drag went.
Rect spanned(Point a, Point b) { return Rect{a.x, a.y, b.x, b.y}.normalized(); }

// Sets the pen mode for one drawing and puts copy back afterwards, on every path.
class PenModeScope {
public:
    PenModeScope(Canvas& canvas, PenMode mode) : canvas_(canvas) { canvas_.pen.mode = mode; }
    // It restores Copy, not whatever mode was set before the scope.
    ~PenModeScope() { canvas_.pen.mode = PenMode::Copy; }
    PenModeScope(const PenModeScope&) = delete;
    PenModeScope& operator=(const PenModeScope&) = delete;

private:
    Canvas& canvas_;
};

} // namespace

std::string_view drawToolName(TDrawTool tool) { return kToolNames[std::size_t(tool)]; }

std::optional<TDrawTool> findDrawTool(std::string_view name)
{
    // Exact, case-sensitive match; the index found is cast back to the enumerator.
    for (std::size_t i = 0; i < kToolNames.size(); ++i)
        if (kToolNames[i] == name)
            return TDrawTool(i);
    return std::nullopt;
}

void drawToolFigure(Canvas& canvas, TDrawTool tool, Point a, Point b)
{
    switch (tool) {
    case TDrawTool::line:
        canvas.moveTo(a.x, a.y);
        canvas.lineTo(b.x, b.y);
        break;
    case TDrawTool::rectangle:
        canvas.rectangle(a.x, a.y, b.x, b.y);
        break;
    case TDrawTool::ellipse:
        canvas.ellipse(a.x, a.y, b.x, b.y);
        break;
    case TDrawTool::roundrect:
        canvas.roundRect(a.x, a.y, b.x, b.y, kRoundRectCorner, kRoundRectCorner);
        break;
    // Freehand, flood fill, dropper, select and paste draw nothing here.
    default:
        break;
    }
}

void floodFillAt(Canvas& canvas, Point p)
{
    // The fill target is the colour under p itself, so the surface of that colour around p is
    // filled; outside the picture nothing happens.
    const std::optional<TColor> target = pickColorAt(canvas.target(), p);
    if (!target)
        return;
    canvas.floodFill(p.x, p.y, *target, FillStyle::Surface);
}

std::optional<TColor> pickColorAt(const Bitmap& picture, Point p)
{
    if (p.x < 0 || p.y < 0 || p.x >= picture.width() || p.y >= picture.height())
        return std::nullopt;
    return picture.pixel(p.x, p.y);
}

Bitmap copySelection(const Bitmap& picture, const Rect& r)
{
    // Cutting to the picture keeps the copy on real pixels: r = (-5, -5, 10, 10) on a 100 × 100
    // picture becomes (0, 0, 10, 10), a 10 × 10 copy.
    const Rect part = r.normalized().intersected(Rect{0, 0, picture.width(), picture.height()});
    if (part.isEmpty())
        return Bitmap();
    Bitmap copy(part.width(), part.height(), pf24bit);
    copy.canvas().copyRect(Rect{0, 0, part.width(), part.height()}, picture, part);
    return copy;
}

void pasteSelection(Canvas& canvas, const Bitmap& selection, Point p)
{
    if (selection.empty())
        return;
    canvas.draw(p.x, p.y, selection);
}

void eraseFrame(Canvas& canvas, int frameWidth, int frameHeight)
{
    // A clear brush skips the fill, but the brush is made solid either way.
    if (canvas.brush.style != BrushStyle::Clear)
        canvas.fillRect(Rect{0, 0, frameWidth, frameHeight});
    canvas.brush.style = BrushStyle::Solid;
}

void RasterTools::chooseTool(TDrawTool tool)
{
    DrawTool = tool;
    DrawToolActive = true;
}

bool RasterTools::isFigure() const
{
    return DrawTool == TDrawTool::line || DrawTool == TDrawTool::rectangle || DrawTool == TDrawTool::ellipse ||
           DrawTool == TDrawTool::roundrect;
}

void RasterTools::drawBand(Canvas& canvas, Point to)
{
    // The selection band is a focus frame, not a pen drawing. move and release rely on a second
    // call at the same point taking it away.
    if (DrawTool == TDrawTool::select) {
        canvas.drawFocusRect(spanned(DragStart, to));
        return;
    }
    // Not-xor drawn twice at the same place restores the pixels; the scope puts Copy back even if
    // the drawing throws.
    const PenModeScope notXor(canvas, PenMode::NotXor);
    drawToolFigure(canvas, DrawTool, DragStart, to);
}

void RasterTools::press(Canvas& canvas, Point p)
{
    if (!DrawToolActive)
        return;
    DragStart = DragLast = p;
    // Sets the pen position that the freehand tool's first lineTo starts from.
    canvas.moveTo(p.x, p.y);
    dragState = 1;
    bandShown_ = false;
}

void RasterTools::move(Canvas& canvas, Point p)
{
    if (!DrawToolActive || dragState != 1)
        return;
    // On the first move bandShown_ is false, so there is no old band to erase; DragLast then
    // records where the band now is, for the next erase.
    if (isFigure() || DrawTool == TDrawTool::select) {
        if (bandShown_)
            drawBand(canvas, DragLast); // takes the old band away
        drawBand(canvas, p);
        bandShown_ = true;
        DragLast = p;
    } else if (DrawTool == TDrawTool::freehand) {
        // Freehand segments are always drawn in copy mode, straight into the picture.
        canvas.pen.mode = PenMode::Copy;
        canvas.lineTo(p.x, p.y);
    }
}

std::optional<TColor> RasterTools::release(Canvas& canvas, Point p, bool ctrl)
{
    if (!DrawToolActive || dragState != 1)
        return std::nullopt;
    std::optional<TColor> picked;
    // The selection's dotted frame is never part of the picture; a figure's band stays only
    // with Ctrl, as the result.
    if (bandShown_ && (DrawTool == TDrawTool::select || (!ctrl && isFigure())))
        drawBand(canvas, DragLast);
    bandShown_ = false;
    // With Ctrl held, figures are not redrawn and select and paste do nothing.
    if (!ctrl) {
        if (isFigure()) {
            canvas.pen.mode = PenMode::Copy;
            drawToolFigure(canvas, DrawTool, DragStart, p);
        } else if (DrawTool == TDrawTool::select) {
            SelectionRect = spanned(DragStart, p);
            SelectionBitmap = copySelection(canvas.target(), SelectionRect);
        } else if (DrawTool == TDrawTool::paste) {
            pasteSelection(canvas, SelectionBitmap, p);
        }
    }
    // Fill and dropper run whether or not Ctrl was held.
    if (DrawTool == TDrawTool::floodfill) {
        floodFillAt(canvas, p);
    } else if (DrawTool == TDrawTool::pipet) {
        picked = pickColorAt(canvas.target(), p);
        // The picked colour becomes the brush colour and is also returned for the caller.
        if (picked)
            canvas.brush.color = *picked;
    }
    // Ending the drag and resetting the pen mode keeps later moves from drawing bands until the
    // next press.
    dragState = 0;
    canvas.pen.mode = PenMode::Copy;
    return picked;
}
