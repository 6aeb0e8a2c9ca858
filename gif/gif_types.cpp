/*
 * Maps format versions to their signature text and computes rounded percentages.
 */
#include "gif/gif_types.h"

#include "platform/rounding.h"

const char* versionText(TGIFFormatVersion version)
{
    switch (version) {
    case fv87a:
        return "87a";
    case fv89a:
        return "89a";
    default:
        return "";
    }
}

int RoundedPercent(std::int64_t part, std::int64_t whole)
{
    // A zero or negative whole gives 0 instead of dividing.
    if (whole <= 0)
        return 0;
    return int(roundedQuotient(part * 100, whole));
}
