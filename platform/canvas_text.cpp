// Fonts and text on the canvas: the Qt font of a Font, measuring, and text drawn through a
// two-colour mask so that only the text colour (and the cell colour) reaches the bitmap.

#include "platform/canvas.h"

#include "platform/ascii_case.h"
#include "platform/bitmap.h"
#include "platform/canvas_coverage.h"
#include "platform/exceptions.h"
#include "platform/pixel_access.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>

using canvas_detail::clampToInt;
using canvas_detail::kRgbMask;
using canvas_detail::unitedBounds;

namespace {

// Rect edges are int, so the difference is taken in 64 bits and cannot overflow for extreme edges.
std::int64_t widthOf(const Rect& r) { return std::int64_t(r.right) - r.left; }
std::int64_t heightOf(const Rect& r) { return std::int64_t(r.bottom) - r.top; }

// QFont and QFontMetrics need a QGuiApplication; a plain QCoreApplication fails this cast.
bool haveGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

void requireGuiApplication()
{
    if (!haveGuiApplication())
        throw Exception("Text drawing needs a running application");
}

// A 96-dpi paint device against which fonts are measured, so that measuring and drawing agree.
QImage& referenceDevice()
{
    // 3780 dots per metre is 96 per inch. The image is built once on first use and shared by every
    // later measurement.
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(3780);
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return image;
}

QString resolveFace(const std::string& name)
{
    struct Alias {
        const char* face;
        const char* replacement;
    };
    static constexpr Alias aliases[] = {
        {"arial", "Liberation Sans"},         {"ms sans serif", "Liberation Sans"},
        {"microsoft sans serif", "Liberation Sans"}, {"ms shell dlg", "Liberation Sans"},
        {"ms shell dlg 2", "Liberation Sans"}, {"system", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},     {"times new roman", "Liberation Serif"},
        {"ms serif", "Liberation Serif"},     {"times", "Liberation Serif"},
        {"courier new", "Liberation Mono"},   {"courier", "Liberation Mono"},
    };
    // Lookup is ASCII case-insensitive. A name not in the table is passed to Qt unchanged.
    const std::string key = asciiLowered(name);
    for (const Alias& a : aliases)
        if (key == a.face)
            return QString::fromLatin1(a.replacement);
    return QString::fromStdString(name);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Fonts

Font Font::fromQFont(const QFont& q, TColor color)
{
    Font f;
    f.name = q.family().toStdString();
    // A point-sized QFont is converted at 96 dpi and rounded, with a floor of one pixel; 10 pt
    // gives 13.33 + 0.5, so 13.
    f.pixelHeight = q.pixelSize() > 0 ? q.pixelSize() : std::max(1, int(q.pointSizeF() * 96.0 / 72.0 + 0.5));
    f.style.bold = q.bold();
    f.style.italic = q.italic();
    f.style.underline = q.underline();
    f.style.strikeOut = q.strikeOut();
    f.color = color;
    return f;
}

QFont Font::toQFont() const
{
    requireGuiApplication();
    QFont f(resolveFace(name));
    // Unantialiased, unkerned, fully hinted glyphs give hard pixel edges and a stable advance,
    // which the two-colour mask in drawTextAt relies on.
    f.setStyleStrategy(QFont::NoAntialias);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    f.setStrikeOut(style.strikeOut);

    int cell = 0;
    int pixels = 0;
    // The first set source decides: pixelHeight, then cellHeight, then a positive size in points
    // (size 10 gives 996 / 72 = 13), then a negative size taken as a cell height capped at
    // kMaxPixelHeight.
    if (pixelHeight > 0)
        pixels = pixelHeight;
    else if (cellHeight > 0)
        cell = cellHeight;
    else if (size > 0)
        pixels = int((std::int64_t(size) * 96 + 36) / 72); // points at 96 dpi, rounded
    else if (size < 0)
        cell = int(std::min<std::int64_t>(-std::int64_t(size), kMaxPixelHeight));
    else
        pixels = 11; // 8 points
    if (cell > 0) {
        // Pick the character height whose cell (ascent + descent) comes nearest from below.
        f.setPixelSize(std::clamp(cell, 1, kMaxPixelHeight));
        const int h = QFontMetrics(f, &referenceDevice()).height();
        // Character height is estimated as cell times cell over the measured cell. If cell 20
        // measures 23, it gives round(400 / 23) = 17. The loop then shrinks it until the cell fits
        // within 20.
        pixels = h > 0 ? int(std::lround(double(cell) * cell / h)) : cell;
        pixels = std::clamp(pixels, 1, kMaxPixelHeight);
        f.setPixelSize(pixels);
        while (pixels > 1 && QFontMetrics(f, &referenceDevice()).height() > cell)
            f.setPixelSize(--pixels);
        return f;
    }
    f.setPixelSize(std::clamp(pixels, 1, kMaxPixelHeight));
    return f;
}

// ---------------------------------------------------------------------------------------------
// Text

int Canvas::textWidth(const std::string& text) const
{
    const QFont f = font.toQFont();
    return QFontMetrics(f, &referenceDevice()).horizontalAdvance(QString::fromStdString(text));
}

int Canvas::textHeight(const std::string& text) const
{
    (void)text;
    const QFont f = font.toQFont();
    return QFontMetrics(f, &referenceDevice()).height();
}

void Canvas::drawTextAt(int x, int y, const std::string& text, const Rect* limit, bool fillCell)
{
    const QFont f = font.toQFont();
    const QString s = QString::fromStdString(text);
    const QFontMetrics fm(f, &referenceDevice());
    const int width = fm.horizontalAdvance(s);
    const int height = fm.height();
    const int ascent = fm.ascent();

    Rect view = unitedBounds(visibleRects());
    if (limit)
        view = view.intersected(limit->normalized());
    // An empty string with no cell to fill draws nothing, and neither does an empty view.
    if (view.isEmpty() || (s.isEmpty() && !fillCell))
        return;

    // Where the cell and the ink may reach, turned about (x, y).
    QRectF ink = QRectF(fm.boundingRect(s)).translated(0, ascent);
    // The ink box is joined with the advance-by-height cell, each at least one pixel, and padded
    // by two pixels so rotated or overhanging glyph pixels are not cut off.
    ink = ink.united(QRectF(0, 0, std::max(width, 1), std::max(height, 1))).adjusted(-2, -2, 2, 2);
    QTransform turn;
    // escapement is in tenths of a degree and is negated before Qt's rotation, so the reach box
    // and the painter turn the same way.
    turn.rotate(-font.escapement / 10.0);
    const QRectF reach = turn.mapRect(ink);
    // Right and bottom are exclusive, so the ceiled edges gain one pixel.
    const Rect drawn = view.intersected(Rect{clampToInt(std::floor(x + reach.left())), clampToInt(std::floor(y + reach.top())),
                                             clampToInt(std::ceil(x + reach.right()) + 1.0),
                                             clampToInt(std::ceil(y + reach.bottom()) + 1.0)});
    if (drawn.isEmpty())
        return;

    // Cell in red, glyphs in green, on black; thresholds keep exactly two colours.
    QImage mask(drawn.width(), drawn.height(), QImage::Format_RGB32);
    mask.setDotsPerMeterX(3780);
    mask.setDotsPerMeterY(3780);
    mask.fill(Qt::black);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // The painter origin becomes (x, y) inside the mask, whose pixel (0, 0) is drawn's
        // top-left corner. The baseline is then at y plus ascent.
        p.translate(double(x) - drawn.left, double(y) - drawn.top);
        p.rotate(-font.escapement / 10.0);
        if (fillCell)
            p.fillRect(QRect(0, 0, width, height), QColor(255, 0, 0));
        p.setFont(f);
        p.setPen(QColor(0, 255, 0));
        p.drawText(0, ascent, s);
    }

    PixelWriter out(*target_);
    const TColor textColor = font.color & kRgbMask;
    const TColor cellColor = brush.color & kRgbMask;
    // Only pixels inside the visible regions are written. Black mask pixels leave the bitmap
    // untouched.
    for (const Rect& clip : visibleRects()) {
        const Rect r = clip.intersected(drawn);
        for (int py = r.top; py < r.bottom; ++py) {
            const auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(py - drawn.top));
            for (int px = r.left; px < r.right; ++px) {
                const QRgb m = line[px - drawn.left];
                // Green is tested first, so glyph pixels win over the cell where both were
                // painted.
                if (qGreen(m) >= 128)
                    out.setColor(px, py, textColor);
                else if (qRed(m) >= 128)
                    out.setColor(px, py, cellColor);
            }
        }
    }
    notifyChanged();
}

void Canvas::textOut(int x, int y, const std::string& text)
{
    drawTextAt(x, y, text, nullptr, brush.style == BrushStyle::Solid);
    // The pen moves to the end of the text on the same baseline y, with the sum clamped to the int
    // range.
    penPos = {int(std::clamp<std::int64_t>(std::int64_t(x) + textWidth(text), INT32_MIN, INT32_MAX)), y};
}

void Canvas::textRect(const Rect& rect, int x, int y, const std::string& text)
{
    // The whole rectangle is filled here, so drawTextAt is told not to fill the cell again. The
    // text is clipped to the rectangle.
    if (brush.style == BrushStyle::Solid)
        fillRect(rect);
    const Rect limit = rect.normalized();
    drawTextAt(x, y, text, &limit, false);
}

void Canvas::drawTextInRect(const Rect& rect, const std::string& text, TextAlign align, bool endEllipsis)
{
    const Rect r = rect.normalized();
    if (brush.style == BrushStyle::Solid)
        fillRect(r);
    const QFont f = font.toQFont();
    const QFontMetrics fm(f, &referenceDevice());
    QString s = QString::fromStdString(text);
    // Room is the rectangle width, clamped to int for Qt. Eliding happens only when the full text
    // is wider than that.
    const int room = int(std::min<std::int64_t>(widthOf(r), INT32_MAX));
    if (endEllipsis && fm.horizontalAdvance(s) > room)
        s = fm.elidedText(s, Qt::ElideRight, room);
    const std::int64_t width = fm.horizontalAdvance(s);
    std::int64_t x = r.left;
    if (align == TextAlign::Right)
        x = r.right - width;
    else if (align == TextAlign::Center)
        x = r.left + (widthOf(r) - width) / 2;
    // The line is centred vertically the same way, from the font's cell height.
    const std::int64_t y = r.top + (heightOf(r) - fm.height()) / 2;
    drawTextAt(clampToInt(x), clampToInt(y), s.toStdString(), &r, false);
}
