#pragma once
// The Draw window's raster tools without a widget: what a press, a drag and a release of the
// mouse do to the picture, drawn straight into its bitmap through its canvas (whose pen, brush
// and font are the window's drawing state).
//
// While a figure tool (line, rectangle, ellipse, round rectangle) is dragged, a rubber band is
// drawn in not-xor mode and drawn again to take it away, so the picture under it comes back
// exactly; the selection's band is the dotted focus frame. On release the band is taken away and
// the figure is drawn in copy mode from the press point to the release point, filled with the
// brush; with Ctrl held the last band stays in the picture as the result instead. Flood fill and
// the dropper act on release, Ctrl or not.
//
// Edges: a flood fill or a dropper click outside the picture does nothing, and a fill with the
// colour already there ends at once; a selection dragged up or to the left is normalised; a
// paste without a selection does nothing. The right mouse button is the window's (its menu),
// never a tool's.

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/geometry.h"

#include <optional>
#include <string_view>

enum class TDrawTool { rectangle, line, ellipse, roundrect, freehand, floodfill, pipet, select, paste };

// The tool's name as the window knows it ("rectangle", "line", ..., "paste").
std::string_view drawToolName(TDrawTool tool);
std::optional<TDrawTool> findDrawTool(std::string_view name);

// Width and height of the corner ellipse of the round rectangle tool.
inline constexpr int kRoundRectCorner = 10;

// The figure of a figure tool spanned by a and b, with the canvas's pen, brush and pen mode
// (a line from a to b, its end pixel left out). Other tools draw nothing.
void drawToolFigure(Canvas& canvas, TDrawTool tool, Point a, Point b);

// Fills, with the canvas's brush, the pixels connected to p that have p's colour. Nothing
// happens for a point outside the picture or with a clear brush.
void floodFillAt(Canvas& canvas, Point p);

// The colour of the pixel at p; nothing outside the picture.
std::optional<TColor> pickColorAt(const Bitmap& picture, Point p);

// A 24-bit copy of the part r of the picture (normalised and cut to the picture); an empty
// bitmap when nothing of r lies on it.
Bitmap copySelection(const Bitmap& picture, const Rect& r);

// Draws the selection with its top-left corner at p; an empty selection draws nothing.
void pasteSelection(Canvas& canvas, const Bitmap& selection, Point p);

// Erase Frame: fills (0, 0, frameWidth, frameHeight) with the brush (a clear brush paints
// nothing), then makes the brush solid.
void eraseFrame(Canvas& canvas, int frameWidth, int frameHeight);

// The tool state of the window and the mouse on the picture.
class RasterTools {
public:
    TDrawTool DrawTool = TDrawTool::rectangle;
    // False: the pointer; the mouse on the picture does nothing.
    bool DrawToolActive = false;
    Point DragStart;
    Point DragLast;
    // 1 while a press on the picture is in progress.
    int dragState = 0;
    // The last selection, normalised, and a copy of that part of the picture.
    Rect SelectionRect;
    Bitmap SelectionBitmap;

    // Chooses a tool (DrawToolActive becomes true) or the pointer.
    void chooseTool(TDrawTool tool);
    void choosePointer() { DrawToolActive = false; }

    // The left button went down at p on the picture of canvas.
    void press(Canvas& canvas, Point p);
    // The mouse moved to p.
    void move(Canvas& canvas, Point p);
    // The button went up at p; ctrl: Ctrl was held. Returns the colour the dropper picked.
    std::optional<TColor> release(Canvas& canvas, Point p, bool ctrl);

private:
    void drawBand(Canvas& canvas, Point to);
    bool isFigure() const;

    bool bandShown_ = false;
};
