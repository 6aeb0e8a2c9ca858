/*
 * Rounding helpers that compare a real against its bounds before any conversion, and the
 * preparation steps an effect runs before its pixel loop. prepareSourceAndDestination and
 * copyToDestination build on readable24Bit and prepare24Bit, so every path that goes on to touch
 * pixels clears the upper vector state first.
 */
#include "effects/effect_arithmetic.h"

#include "effects/effect_messages.h"
#include "platform/clear_upper_vector_state.h"

#include <algorithm>
#include <cmath>

namespace effects {

void throwNotFinite() { throw EEffectError(kFactorNotFinite); }

int roundToIndex(double x, int size)
{
    // Only -1.5 < x < size + 1 can round into 0..size - 1.
    if (!(x > -0.5 - 1) || !(x < double(size) + 1)) // NaN fails both comparisons
        return -1;
    // -0.5 ≤ x < 0 rounds to index 0; -0.7 rounds to -1 and is refused.
    if (x < 0)
        return roundHalfEven(x) == 0 ? 0 : -1;
    // 0 <= x < size + 1: truncation is the floor; a half goes up only from an odd integer.
    const int below = int(x);
    const double fraction = x - below;
    // 2.5 gives 2 and 3.5 gives 4: the low bit of below decides a half.
    const int i = below + (int(fraction > 0.5) | (int(fraction == 0.5) & below));
    return i < size ? i : -1;
}

std::int64_t roundLimited(double x, std::int64_t lo, std::int64_t hi)
{
    // NaN fails this comparison and gives lo.
    if (!(x > double(lo)))
        return lo;
    if (!(x < double(hi)))
        return hi;
    return std::clamp(std::int64_t(roundHalfEven(x)), lo, hi);
}

void requireFinite(double x)
{
    if (!std::isfinite(x))
        throwNotFinite();
}

bool prepare24Bit(Bitmap& bitmap)
{
    clearUpperVectorState(); // every method passes here before its pixel loop
    if (bitmap.empty())
        return false;
    if (bitmap.bitsPerPixel() != 24)
        bitmap.setPixelFormat(pf24bit);
    return true;
}

const Bitmap& readable24Bit(const Bitmap& source, const Bitmap& destination, Bitmap& holder)
{
    clearUpperVectorState(); // every method passes here before its pixel loop
    // A copy is taken whenever source is destination, so writing never alters what is still to be
    // read.
    if (source.bitsPerPixel() == 24 && &source != &destination)
        return source;
    holder = source;
    if (!holder.empty())
        holder.setPixelFormat(pf24bit);
    return holder;
}

const Bitmap* prepareSourceAndDestination(const Bitmap& source, Bitmap& destination, Bitmap& holder)
{
    if (source.empty() || destination.empty())
        return nullptr;
    const Bitmap& readable = readable24Bit(source, destination, holder);
    // Its result is not needed: destination was checked for pixels above.
    prepare24Bit(destination);
    return &readable;
}

bool copyToDestination(const Bitmap& source, Bitmap& destination)
{
    if (source.empty())
        return false;
    if (&destination != &source)
        destination = source;
    prepare24Bit(destination);
    return true;
}

} // namespace effects
