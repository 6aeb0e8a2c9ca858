/*
 * Builds the gradient text picture. Text is measured and drawn at a fixed 96 dpi, and the chosen
 * gradient style fills an RGB32 image through fillBox. A separately drawn text mask then decides,
 * pixel by pixel, whether the gradient or the mask survives. Line breaks become LF only for Qt,
 * while the joined form keeps CR.
 */
#include "draw/model/gradient_text_image.h"

#include "draw/model/qt_color.h"
#include "platform/mul_div.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Fills (x1, y1)-(x2, y2), right and bottom exclusive, normalised and cut to the image.
void fillBox(QImage& image, int x1, int y1, int x2, int y2, QRgb colour)
{
    const int left = std::max(0, std::min(x1, x2));
    const int right = std::min(image.width(), std::max(x1, x2));
    const int top = std::max(0, std::min(y1, y2));
    const int bottom = std::min(image.height(), std::max(y1, y2));
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // std::max(left, right) turns a box clipped to nothing into an empty fill rather than a
        // reversed range.
        std::fill(row + left, row + std::max(left, right), colour);
    }
}

int alignmentFlags(TJustification justification)
{
    switch (justification) {
    case TJustification::jLeft:
        return Qt::AlignLeft;
    case TJustification::jRight:
        return Qt::AlignRight;
    case TJustification::jCenter:
        break;
    }
    return Qt::AlignHCenter;
}

int textFlags(TJustification justification)
{
    return Qt::AlignTop | Qt::TextWordWrap | alignmentFlags(justification);
}

// Qt breaks lines at LF only.
QString displayText(const QString& joined)
{
    QString text = joined;
    // CR LF is replaced first so it becomes one line break rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Font metrics at 96 dots per inch, as the canvas measures text.
const QImage& referenceImage()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        // 3780 dots per metre is about 96 per inch. The rendered images set the same value, so
        // drawing wraps the text as measuring did.
        i.setDotsPerMeterX(3780);
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return image;
}

} // namespace

Font GradTextLook::defaultFont()
{
    Font f;
    f.name = "Times New Roman";
    f.size = 18;
    f.style.bold = true;
    f.style.italic = true;
    return f;
}

QString joinGradTextLines(const QStringList& lines) { return lines.join(QLatin1Char('\r')); }

QStringList splitGradTextLines(const QString& text)
{
    // CR LF comes first in the alternation, so it is taken as one break rather than a CR and an
    // LF.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

TColor gradientStep(TColor begin, TColor end, int k, int d)
{
    const auto channel = [&](int shift) {
        const int b = int((begin >> shift) & 0xFF);
        const int e = int((end >> shift) & 0xFF);
        // Masking with 0xFF wraps the sum modulo 256. For b = 0, e = 255, k = 128, d = 255 the
        // channel is 128, and for b = 200, e = 100, k = d it is 100.
        return TColor(unsigned(b + mulDiv(k, e - b, d)) & 0xFFu) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

void fillGradient(QImage& image, TColor begin, TColor end, TGradientStyle style)
{
    const int w = image.width();
    const int h = image.height();
    switch (style) {
    case TGradientStyle::gsHorizontal:
        // With w = 100 many bands come out zero pixels wide (band 0 spans 0 to 0), so fewer than
        // 256 steps show; fillBox skips the empty ones.
        for (int k = 0; k < 256; ++k)
            fillBox(image, mulDiv(k, w, 256), 0, mulDiv(k + 1, w, 256), h,
                    toQRgb(gradientStep(begin, end, k, 255)));
        break;
    case TGradientStyle::gsVertical:
        for (int k = 0; k < 256; ++k)
            fillBox(image, 0, mulDiv(k, h, 256), w, mulDiv(k + 1, h, 256),
                    toQRgb(gradientStep(begin, end, k, 255)));
        break;
    case TGradientStyle::gsRectangle:
        // A rectangle drawn without a pen covers its box less the last column and row.
        for (int k = 1; k <= 256; ++k) {
            // Products are taken in 64 bits. For w = 100, k = 1 gives x1 = 0 and x2 = 101, filled
            // up to 100, the full width; later, smaller rectangles paint over the middle.
            const int x1 = int(std::int64_t(k) * w / 510);
            const int y1 = int(std::int64_t(k) * h / 510);
            const int x2 = w + 2 - x1 - ((std::int64_t(k) * w) % 510 != 0 ? 1 : 0);
            const int y2 = h + 2 - y1 - ((std::int64_t(k) * h) % 510 != 0 ? 1 : 0);
            fillBox(image, x1, y1, x2 - 1, y2 - 1, toQRgb(gradientStep(begin, end, k - 1, 255)));
        }
        break;
    case TGradientStyle::gsVertCenter: {
        const int n = h / 2;
        // For h = 10, n = 5: step k paints rows k and 9 − k, so rows 4 and 5 end with step 5, the
        // end colour. For h = 11 the lone middle row 5 gets step 5.
        for (int k = 0; k <= n; ++k) {
            const QRgb c = toQRgb(gradientStep(begin, end, k, n));
            fillBox(image, 0, k, w, k + 1, c);
            fillBox(image, 0, h - k, w, h - k - 1, c);
        }
        break;
    }
    case TGradientStyle::gsHorizCenter: {
        const int n = w / 2;
        for (int k = 0; k <= n; ++k) {
            const QRgb c = toQRgb(gradientStep(begin, end, k, n));
            fillBox(image, k, 0, k + 1, h, c);
            fillBox(image, w - k, 0, w - k - 1, h, c);
        }
        break;
    }
    }
}

QSize measureGradText(const QString& joined, const Font& font, TJustification justification, int width)
{
    // QFontMetrics takes a non-const paint device, hence the const_cast. The zero-height rect with
    // word wrap asks for the height the text needs at that width.
    const QFontMetrics metrics(font.toQFont(), const_cast<QImage*>(&referenceImage()));
    const QRect measured =
        metrics.boundingRect(QRect(0, 0, std::max(0, width), 0), textFlags(justification), displayText(joined));
    return measured.size();
}

QImage renderGradText(const QString& joined, const GradTextLook& look, QSize size)
{
    if (size.isEmpty())
        return QImage();
    QImage picture(size, QImage::Format_RGB32);
    picture.setDotsPerMeterX(3780);
    picture.setDotsPerMeterY(3780);
    // The white base stays under any pixel the gradient style leaves unfilled, and such a pixel
    // then shows as transparent.
    picture.fill(toQRgb(clWhite));
    fillGradient(picture, look.beginColor, look.endColor, look.gradientStyle);

    QImage mask(size, QImage::Format_RGB32);
    mask.setDotsPerMeterX(3780);
    mask.setDotsPerMeterY(3780);
    mask.fill(toQRgb(clWhite));
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(look.font.toQFont());
        painter.setPen(QColor(toQRgb(look.font.color)));
        painter.drawText(QRect(QPoint(0, 0), size), textFlags(look.justification), displayText(joined));
    }
    // Only mask pixels that are exactly black keep the gradient. The white background copies
    // white, which later becomes transparent.
    for (int y = 0; y < size.height(); ++y) {
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        auto* p = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            if ((m[x] & 0xFFFFFF) != 0)
                p[x] = m[x];
    }
    return picture;
}

QImage whiteToTransparent(const QImage& picture) { return keyToTransparent(picture, clWhite); }

QImage keyToTransparent(const QImage& picture, TColor key)
{
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    // The key is compared as RGB with alpha stripped, and each match becomes 0, fully transparent.
    const QRgb rgb = qRgb(redOf(key), greenOf(key), blueOf(key)) & 0xFFFFFFu;
    for (int y = 0; y < result.height(); ++y) {
        auto* p = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if ((p[x] & 0xFFFFFFu) == rgb)
                p[x] = 0;
    }
    return result;
}
