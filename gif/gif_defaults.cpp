/*
 * Gives process-wide access to the GIF defaults and limits, each a function-local static created
 * on first use, and checks a screen size against the pixel limit.
 */
#include "gif/gif_defaults.h"

#include "gif/gif_limits.h"
#include "gif/gif_messages.h"
#include "gif/gif_types.h"

#include <string>

TGIFDefaults& GIFDefaults()
{
    static TGIFDefaults defaults;
    return defaults;
}

bool LowColorDisplay = false;

TGIFLimits& GIFLimits()
{
    static TGIFLimits limits;
    return limits;
}

void CheckScreenSize(int width, int height)
{
    // The product is taken in 64 bits, so a size like 65535 × 65535 cannot overflow int before the
    // comparison.
    if (std::int64_t(width) * height > GIFLimits().MaxFramePixels)
        throw GIFException(std::string(gifmsg::ScreenTooLarge) + " (" + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels)");
}
