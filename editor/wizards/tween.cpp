/*
 * Blends two 24-bit pictures of one size byte by byte into out, as a weighted mean. Both checks
 * come before out is touched, so a failed call throws and leaves out as it was.
 */
#include "editor/wizards/tween.h"

#include "editor/wizards/wizard_messages.h"
#include "platform/bitmap.h"

#include <cstdint>

void Tween(const Bitmap& a, const Bitmap& b, Bitmap& out, int weightA, int weightB)
{
    if (a.pixelFormat() != pf24bit || b.pixelFormat() != pf24bit)
        throw ETweenError(wizardmsg::TweenFormat);
    if (a.width() != b.width() || a.height() != b.height())
        throw ETweenError(wizardmsg::TweenSize);
    const std::uint64_t wa = std::uint64_t(weightA < 0 ? 0 : weightA);
    const std::uint64_t wb = std::uint64_t(weightB < 0 ? 0 : weightB);
    // Negative weights count as 0. When both weights are 0 the divisor becomes 1, so every byte
    // comes out 0, a black picture, with no division by zero.
    const std::uint64_t sum = wa + wb == 0 ? 1 : wa + wb;
    if (out.width() != a.width() || out.height() != a.height())
        out.setSize(a.width(), a.height());
    out.setPixelFormat(pf24bit);
    const int bytes = a.width() * 3;
    for (int y = 0; y < a.height(); ++y) {
        const std::uint8_t* pa = a.scanLine(y);
        const std::uint8_t* pb = b.scanLine(y);
        std::uint8_t* po = out.scanLine(y);
        for (int i = 0; i < bytes; ++i)
            po[i] = std::uint8_t((pa[i] * wa + pb[i] * wb) / sum);
    }
    out.changed();
}
