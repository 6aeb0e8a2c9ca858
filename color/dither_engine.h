#pragma once
// The base ditherer: nearest colour, no diffusion, serpentine walk.
//
// A ditherer starts at column 0 moving right. Every DitherPixel maps one colour through the
// lookup and moves CurrentColumn one step in ScanDirection; StartNextRow turns the direction
// around and puts CurrentColumn at the first pixel of the next row (column 0 on left-to-right
// rows, RowWidth - 1 on right-to-left rows). The error-diffusion ditherers derive from it.
//
// An error-diffusion ditherer passes on all of each pixel's error unless SetErrorShare says
// otherwise: with a share of s sixteenths, every spread error is s/16 of the difference between
// the corrected colour and the chosen entry, kept exactly (the buffers hold sixteenths of the
// kernel's units, so nothing is lost to rounding before the kernel's own division). At 16 the
// result is exactly that of the classic diffusion.
//
// Every ditherer also offers a template ditherWith(lookup, ...) doing the same as DitherPixel
// with a lookup of a known type, so the reduction driver's inner loop has no virtual calls. It
// must be given the lookup the ditherer was built with.

#include "color/color_lookup.h"
#include "platform/exceptions.h"

#include <cstdint>

class TDitherEngine {
public:
    TDitherEngine(int width, TColorLookup& lookup) : lookup_(&lookup), width_(width) {}
    virtual ~TDitherEngine() = default;
    TDitherEngine(const TDitherEngine&) = delete;
    TDitherEngine& operator=(const TDitherEngine&) = delete;

    static constexpr int kFullErrorShare = 16;

    // Sixteenths of each pixel's error passed on, kept within 0..16 (0: nearest colour).
    void SetErrorShare(int sixteenths) { errorShare_ = sixteenths < 0 ? 0 : (sixteenths > 16 ? 16 : sixteenths); }

    int ScanDirection() const { return direction_; }
    int CurrentColumn() const { return column_; }
    int RowWidth() const { return width_; }
    TColorLookup& lookup() const { return *lookup_; }

    // Returns the palette index for the colour and writes the colour of that entry.
    virtual std::uint8_t DitherPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t& outRed,
                                     std::uint8_t& outGreen, std::uint8_t& outBlue)
    {
        return ditherWith(*lookup_, red, green, blue, outRed, outGreen, outBlue);
    }

    virtual void StartNextRow()
    {
        direction_ = -direction_;
        column_ = direction_ > 0 ? 0 : width_ - 1;
    }

    template <class Lookup>
    std::uint8_t ditherWith(Lookup& lookup, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                            std::uint8_t& outRed, std::uint8_t& outGreen, std::uint8_t& outBlue)
    {
        const std::uint8_t index = lookup.MapColor(red, green, blue, outRed, outGreen, outBlue);
        column_ += direction_;
        return index;
    }

    // Passes over the current pixel without taking part in the diffusion: the error waiting for
    // it is dropped and it spreads none. Ditherers whose error for a pixel waits only in their
    // row buffers need nothing more, since a row's buffer is cleared when the walk leaves it;
    // one that carries error along the row hides this with its own (Floyd-Steinberg). Called
    // through the concrete type, like ditherWith.
    void SkipPixel()
    {
        if (unsigned(column_) >= unsigned(width_))
            throw ERangeError("Dither column out of range");
        column_ += direction_;
    }
    // SkipPixel count times: the count pixels from CurrentColumn on in ScanDirection, all of
    // them inside the row.
    void SkipPixels(int count)
    {
        requireRun(count);
        column_ += count * direction_;
    }

protected:
    // Refuses a run of count pixels from CurrentColumn on that does not lie inside the row.
    void requireRun(int count) const
    {
        const int last = column_ + (count - 1) * direction_;
        if (count <= 0 || unsigned(column_) >= unsigned(width_) || unsigned(last) >= unsigned(width_))
            throw ERangeError("Dither column out of range");
    }

    // One pixel of an error-diffusion ditherer: each channel is corrected by the error share
    // accumulated(channel) with the given rounding and divisor, the lookup chooses the entry
    // for the corrected colour, and spread(channel, error) passes on (corrected - entry colour)
    // times the error share (channels 0 red, 1 green, 2 blue) while CurrentColumn still names
    // the pixel. The accumulated sums are therefore in sixteenths of the kernel's units, and
    // the rounding and divisor are scaled by 16 to match: (16a + 16r) div 16d = (a + r) div d,
    // so a full share gives exactly the classic result. A call
    // beyond the ends of the row is refused, since the error buffers are one row wide.
    template <class Lookup, class Accumulated, class Spread>
    std::uint8_t diffusePixel(Lookup& lookup, int rounding, int divisor, std::uint8_t red, std::uint8_t green,
                              std::uint8_t blue, std::uint8_t& outRed, std::uint8_t& outGreen,
                              std::uint8_t& outBlue, Accumulated accumulated, Spread spread)
    {
        if (unsigned(column_) >= unsigned(width_))
            throw ERangeError("Dither column out of range");
        const int r = corrected(red, accumulated(0), rounding * kFullErrorShare, divisor * kFullErrorShare);
        const int g = corrected(green, accumulated(1), rounding * kFullErrorShare, divisor * kFullErrorShare);
        const int b = corrected(blue, accumulated(2), rounding * kFullErrorShare, divisor * kFullErrorShare);
        const std::uint8_t index =
            lookup.MapColor(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), outRed, outGreen, outBlue);
        spread(0, (r - outRed) * errorShare_);
        spread(1, (g - outGreen) * errorShare_);
        spread(2, (b - outBlue) * errorShare_);
        column_ += direction_;
        return index;
    }

    // Corrected channel value: the input plus the rounded error share, clamped to 0..255.
    // Division truncates toward zero, so negative shares round toward zero as well.
    static int corrected(int value, int accumulated, int rounding, int divisor)
    {
        const int v = value + (accumulated + rounding) / divisor;
        return v < 0 ? 0 : (v > 255 ? 255 : v);
    }

    int errorShare_ = kFullErrorShare;
    int direction_ = 1;
    int column_ = 0;
    TColorLookup* lookup_; // not owned
    int width_;
};
