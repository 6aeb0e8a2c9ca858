/*
 * Builds the test animations that the benchmarks feed to the editor and encoders. There is a disc
 * moving along a figure-eight over a background, given either as 24-bit bitmaps or as palette
 * indices, plus random indexed noise, a bilinear zoom into a photo, a zoom into the Mandelbrot
 * set, and a screen recording of typed text with a moving pointer. Both disc makers share discAt,
 * ringOf and ringColor, so the indexed and 24-bit discs follow the same path with the same rings.
 * The noise uses a fixed seed, so it is the same on every run.
 */
#include "bench/synthetic_animations.h"

#include "color/reduce_to_palette.h"
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace {

// Centre and radius of the disc in pixels.
struct Disc {
    int cx, cy, r;
};

// Frame i of count sits at i/count of a full turn, so the last frame comes just before the first
// and the loop joins up. The x position follows sin t and the y position sin 2t, which traces a
// figure-eight. Example: at 320 x 240 the radius is 30, and cx runs from 31 to 289.
Disc discAt(int width, int height, int frame, int count)
{
    // A count of 0 is treated as 1 to avoid dividing by zero.
    const double t = 2 * std::numbers::pi * frame / (count > 0 ? count : 1);
    const int r = std::max(2, height / 8);
    const int cx = int(width / 2 + (width / 2 - r - 1) * std::sin(t));
    const int cy = int(height / 2 + (height / 2 - r - 1) * std::sin(2 * t) * 0.8);
    return {cx, cy, r};
}

// Ring number 0..7 of a point inside the disc, -1 outside.
int ringOf(const Disc& d, int x, int y)
{
    const int dx = x - d.cx;
    const int dy = y - d.cy;
    const int q = dx * dx + dy * dy;
    if (q >= d.r * d.r)
        return -1;
    // Since q < r², the distance is below r and the ring is 0..7. Example: r = 30 at distance 15
    // gives ring 4.
    return int(8 * std::sqrt(double(q)) / d.r);
}

// Hue of ring k, full saturation.
void ringColor(int k, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b)
{
    static const std::uint8_t colors[8][3] = {{255, 255, 255}, {255, 220, 0}, {255, 120, 0}, {230, 0, 40},
                                              {160, 0, 200},   {0, 80, 255},  {0, 200, 140}, {20, 20, 20}};
    r = colors[k][0];
    g = colors[k][1];
    b = colors[k][2];
}

} // namespace

// Each frame is a copy of the background with the disc painted over it. The loops clip the disc's
// bounding square to the bitmap. A scan line is written as 3 bytes per pixel in blue, green, red
// order.
std::vector<Bitmap> movingDiscFrames(const Bitmap& background, int count)
{
    std::vector<Bitmap> frames;
    frames.reserve(std::size_t(count));
    const int w = background.width();
    const int h = background.height();
    for (int i = 0; i < count; ++i) {
        Bitmap frame(background);
        const Disc d = discAt(w, h, i, count);
        for (int y = std::max(0, d.cy - d.r); y < std::min(h, d.cy + d.r); ++y) {
            std::uint8_t* row = frame.scanLine(y);
            for (int x = std::max(0, d.cx - d.r); x < std::min(w, d.cx + d.r); ++x) {
                const int k = ringOf(d, x, y);
                if (k < 0)
                    continue;
                ringColor(k, row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            }
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

// Reduces the background once and copies its indices into every frame. Each ring is drawn with the
// palette entry nearest its colour. The palette is padded with zeros to 256 entries, and an empty
// palette leaves every ring at index 0.
IndexedAnimation indexedMovingDisc(const Bitmap& background, int count)
{
    Bitmap source(background);
    const Bitmap reduced = ReduceToPalette(source, rdQuantize, dtNearest, 8);
    IndexedAnimation a;
    a.width = reduced.width();
    a.height = reduced.height();
    a.palette.assign(256 * 3, 0);
    const Palette& palette = reduced.palette();
    for (int i = 0; i < palette.count() && i < 256; ++i) {
        a.palette[std::size_t(3 * i)] = palette[i].red;
        a.palette[std::size_t(3 * i + 1)] = palette[i].green;
        a.palette[std::size_t(3 * i + 2)] = palette[i].blue;
    }
    int ringIndex[8];
    for (int k = 0; k < 8; ++k) {
        std::uint8_t r, g, b;
        ringColor(k, r, g, b);
        ringIndex[k] = palette.count() > 0 ? palette.nearestIndex(rgbColor(r, g, b)) : 0;
    }
    std::vector<std::uint8_t> base(std::size_t(a.width) * std::size_t(a.height));
    for (int y = 0; y < a.height; ++y) {
        const std::uint8_t* row = reduced.scanLine(y);
        // Copies exactly width bytes of each row, so the indices are packed with no gap between
        // rows.
        std::copy(row, row + a.width, base.begin() + std::ptrdiff_t(y) * a.width);
    }
    for (int i = 0; i < count; ++i) {
        std::vector<std::uint8_t> frame(base);
        const Disc d = discAt(a.width, a.height, i, count);
        for (int y = std::max(0, d.cy - d.r); y < std::min(a.height, d.cy + d.r); ++y)
            for (int x = std::max(0, d.cx - d.r); x < std::min(a.width, d.cx + d.r); ++x) {
                const int k = ringOf(d, x, y);
                if (k >= 0)
                    frame[std::size_t(y) * std::size_t(a.width) + std::size_t(x)] = std::uint8_t(ringIndex[k]);
            }
        a.frames.push_back(std::move(frame));
    }
    return a;
}

// The fixed seed makes the palette and the pixels the same on every run.
IndexedAnimation noiseAnimation(int width, int height, int count)
{
    std::mt19937 random(20261211u);
    IndexedAnimation a;
    a.width = width;
    a.height = height;
    a.palette.resize(256 * 3);
    for (auto& c : a.palette)
        c = std::uint8_t(random() & 0xFF);
    for (int i = 0; i < count; ++i) {
        std::vector<std::uint8_t> frame(std::size_t(width) * std::size_t(height));
        for (std::size_t p = 0; p < frame.size(); p += 4) {
            // Each 32-bit draw fills four pixels with its bytes, lowest first. The bound on j
            // stops the last group at the end: 10 pixels take draws at 0, 4 and 8, and the last
            // fills only two.
            const std::uint32_t v = random();
            for (std::size_t j = 0; j < 4 && p + j < frame.size(); ++j)
                frame[p + j] = std::uint8_t(v >> (8 * j));
        }
        a.frames.push_back(std::move(frame));
    }
    return a;
}

std::vector<Bitmap> photoZoomFrames(const Bitmap& photo, int count, int width, int height, double zoom)
{
    const double pw = photo.width(), ph = photo.height();
    // The largest window of the frames' aspect.
    double bw = pw, bh = pw * height / width;
    if (bh > ph) {
        bh = ph;
        bw = ph * width / height;
    }
    std::vector<Bitmap> frames;
    frames.reserve(std::size_t(std::max(count, 0)));
    for (int k = 0; k < count; ++k) {
        const double s = 1 + (zoom - 1) * k / std::max(count - 1, 1);
        const double ww = bw / s, wh = bh / s;
        const double x0 = (pw - ww) / 2, y0 = (ph - wh) / 2;
        Bitmap frame(width, height, pf24bit);
        for (int y = 0; y < height; ++y) {
            // The pixel-centre mapping is clamped to the photo. Capping iy at height - 2 keeps row
            // iy + 1 inside; at the bottom edge fy becomes 1 and only the last row counts. The
            // photo must therefore be at least 2 pixels in each direction.
            const double sy = std::clamp(y0 + (y + 0.5) * wh / height - 0.5, 0.0, ph - 1);
            const int iy = std::min(int(sy), photo.height() - 2);
            const double fy = sy - iy;
            const std::uint8_t* r0 = photo.scanLine(iy);
            const std::uint8_t* r1 = photo.scanLine(iy + 1);
            std::uint8_t* out = frame.scanLine(y);
            for (int x = 0; x < width; ++x) {
                const double sx = std::clamp(x0 + (x + 0.5) * ww / width - 0.5, 0.0, pw - 1);
                const int ix = std::min(int(sx), photo.width() - 2);
                const double fx = sx - ix;
                for (int c = 0; c < 3; ++c) {
                    const double top = r0[3 * ix + c] * (1 - fx) + r0[3 * ix + 3 + c] * fx;
                    const double bottom = r1[3 * ix + c] * (1 - fx) + r1[3 * ix + 3 + c] * fx;
                    // A blend of values in 0..255 stays in range, so the cast cannot wrap.
                    out[3 * x + c] = std::uint8_t(std::lround(top * (1 - fy) + bottom * fy));
                }
            }
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

// The span of the real axis falls geometrically from 3 to 3 / zoom. Example: with zoom 1000 and 4
// frames it is 3, 0.3, 0.03 and 0.003. One step serves both axes, so pixels stay square.
std::vector<Bitmap> fractalZoomFrames(int count, int width, int height, double zoom)
{
    // A point of the seahorse valley, where the boundary stays detailed at every scale.
    const double centreX = -0.743643887037151, centreY = 0.131825904205330;
    const int maxIterations = 256;
    std::vector<Bitmap> frames;
    frames.reserve(std::size_t(std::max(count, 0)));
    for (int k = 0; k < count; ++k) {
        const double span = 3.0 / std::pow(zoom, double(k) / std::max(count - 1, 1)); // real axis
        const double step = span / width;
        Bitmap frame(width, height, pf24bit);
        for (int y = 0; y < height; ++y) {
            std::uint8_t* out = frame.scanLine(y);
            const double ci = centreY + (y - height / 2.0) * step;
            for (int x = 0; x < width; ++x) {
                const double cr = centreX + (x - width / 2.0) * step;
                double zr = 0, zi = 0, q = 0;
                int n = 0;
                // A point escapes once |z|² passes 256; a point still inside after 256 iterations
                // is drawn black.
                for (; n < maxIterations && q <= 256; ++n) {
                    const double t = zr * zr - zi * zi + cr;
                    zi = 2 * zr * zi + ci;
                    zr = t;
                    q = zr * zr + zi * zi;
                }
                std::uint8_t* p = out + 3 * x;
                if (n == maxIterations) {
                    p[0] = p[1] = p[2] = 0;
                    continue;
                }
                // Continuous escape count, so that the colours run smoothly across the bands.
                const double mu = n + 1 - std::log2(0.5 * std::log(q));
                // The colours repeat every 40 escape counts. Each channel is a cosine, with green
                // and blue shifted by 2.1 and 4.2 radians, about a third of a turn apart. They are
                // stored in blue, green, red order.
                const double phase = 2 * std::numbers::pi * mu / 40;
                const double red = 0.5 + 0.5 * std::cos(phase);
                const double green = 0.5 + 0.5 * std::cos(phase + 2.1);
                const double blue = 0.5 + 0.5 * std::cos(phase + 4.2);
                p[0] = std::uint8_t(std::lround(255 * blue));
                p[1] = std::uint8_t(std::lround(255 * green));
                p[2] = std::uint8_t(std::lround(255 * red));
            }
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

namespace {

// Lines of text that fit width pixels in the canvas's font, broken at spaces.
std::vector<std::string> wrapText(const Canvas& canvas, const std::string& text, int width)
{
    // Words keep their trailing space. A new line is started only when the current one already
    // holds text, so a word wider than width still gets a line of its own. Empty text returns one
    // empty line, so the caller's lines.back() always exists.
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string word = text.substr(start, end - start);
        if (!lines.back().empty() && canvas.textWidth(lines.back() + word) > width)
            lines.emplace_back();
        lines.back() += word;
        start = end;
    }
    return lines;
}

} // namespace

// The still window is drawn once, and each frame copies it. Frame k shows the first k letters of
// the text (none in frame 0, all of them once k passes its length), wrapped in the pane, with a
// caret after them and the pointer at its place for k.
std::vector<Bitmap> screenRecordingFrames(const Bitmap& photo, int count, int width, int height)
{
    const std::string text =
        "Harvest time: the photo on the left keeps its colours while this note is typed one "
        "letter per frame and the pointer wanders across the window. Only a few pixels change "
        "from one frame to the next, so a recording like this should stay small.";
    // The still window: a desktop, a title bar, the photo and an empty text pane.
    Bitmap window(width, height, pf24bit);
    // The text pane fills the right half of the window, below the title bar.
    const Rect pane{width / 2 + 8, 44, width - 24, height - 24};
    {
        // This canvas lives only inside the block, so it is gone before the frames copy the
        // window.
        Canvas canvas(window);
        canvas.brush.color = rgbColor(58, 110, 165);
        canvas.fillRect({0, 0, width, height});
        canvas.brush.color = rgbColor(236, 233, 216);
        canvas.fillRect({12, 10, width - 12, height - 12});
        canvas.brush.color = rgbColor(10, 36, 106);
        canvas.fillRect({12, 10, width - 12, 34});
        canvas.font.name = "Liberation Sans";
        canvas.font.pixelHeight = 13;
        canvas.font.color = clWhite;
        canvas.font.style.bold = true;
        canvas.brush.style = BrushStyle::Clear;
        canvas.textOut(20, 14, "notes.txt - Editor");
        canvas.draw(24, 44, photo);
        canvas.brush.style = BrushStyle::Solid;
        canvas.brush.color = clWhite;
        canvas.fillRect(pane);
        canvas.brush.color = clGray;
        canvas.frameRect(pane);
    }
    std::vector<Bitmap> frames;
    frames.reserve(std::size_t(std::max(count, 0)));
    for (int k = 0; k < count; ++k) {
        Bitmap frame(window);
        Canvas canvas(frame);
        canvas.font.name = "Liberation Sans";
        canvas.font.pixelHeight = 15;
        canvas.font.color = clBlack;
        canvas.brush.style = BrushStyle::Clear;
        const std::string typed = text.substr(0, std::min(text.size(), std::size_t(k)));
        // 16 pixels narrower than the pane, matching the 8-pixel margin on each side.
        const std::vector<std::string> lines = wrapText(canvas, typed, pane.right - pane.left - 16);
        int y = pane.top + 8;
        for (const std::string& line : lines) {
            canvas.textOut(pane.left + 8, y, line);
            y += 20;
        }
        // The caret after the last letter.
        const int caretX = pane.left + 8 + canvas.textWidth(lines.back());
        canvas.pen.color = clBlack;
        canvas.moveTo(caretX, y - 20);
        canvas.lineTo(caretX, y - 3);
        // The pointer: an arrow with a black outline, its tip on a closed path.
        const double t = 2 * std::numbers::pi * k / std::max(count, 1);
        const int px = int(width / 2 + (width / 2 - 40) * std::sin(t));
        const int py = int(height / 2 + (height / 2 - 40) * std::sin(1.5 * t + 0.5));
        canvas.brush.style = BrushStyle::Solid;
        canvas.brush.color = clWhite;
        // Seven points of the arrow, all measured from its tip at (px, py).
        canvas.polygon({{px, py}, {px, py + 17}, {px + 4, py + 13}, {px + 7, py + 19}, {px + 10, py + 18},
                        {px + 7, py + 12}, {px + 12, py + 12}});
        frames.push_back(std::move(frame));
    }
    return frames;
}
