// The seven variants of the wings scatter: each is Wings with other terms, another way of adding
// them up or another visiting order (wings_scatter.h).

#include "effects/bitmap_fx.h"
#include "effects/wings_scatter.h"

#include <cmath>

namespace {

using effects::WingsForm;
using effects::WingsTerms;

double minusSineTimesS(double rx, double s) { return -s * std::sin(rx); }
double minusCosineTimesS(double rx, double s) { return -s * std::cos(rx); }
double cosine(double ry) { return std::cos(ry); }
double sine(double ry) { return std::sin(ry); }

// A period below 1 leaves the copy (scatterWings checks the amplitude first, as every warp does).
void scatter(const Bitmap& source, Bitmap& destination, double amplitude, int period, const WingsTerms& terms)
{
    effects::scatterWings(source, destination, amplitude, period < 1 ? 0 : period, terms);
}

} // namespace

void TvxBitmapFX::WingsDown(const Bitmap& source, Bitmap& destination, double amplitude, int period) const
{
    scatter(source, destination, amplitude, period, {minusSineTimesS, cosine, WingsForm::Down});
}

void TvxBitmapFX::WingsUp(const Bitmap& source, Bitmap& destination, double amplitude, int period) const
{
    scatter(source, destination, amplitude, period, {minusSineTimesS, cosine, WingsForm::Up});
}

void TvxBitmapFX::WingsFold(const Bitmap& source, Bitmap& destination, double amplitude, int period) const
{
    scatter(source, destination, amplitude, period, {minusCosineTimesS, sine, WingsForm::Sum});
}

void TvxBitmapFX::WingsTouche(const Bitmap& source, Bitmap& destination, double amplitude, int period) const
{
    scatter(source, destination, amplitude, period, {minusSineTimesS, cosine, WingsForm::Sum, true});
}

void TvxBitmapFX::WingsFlyer(const Bitmap& source, Bitmap& destination, double amplitude, int period) const
{
    // f = -t / s with t = tan rx; near the tangent's poles the targets lie far outside, and at
    // an amplitude of 0 they are not finite: both are skipped.
    scatter(source, destination, amplitude, period,
            {[](double rx, double s) { return -std::tan(rx) / s; }, cosine, WingsForm::Sum});
}

void TvxBitmapFX::WingsFlipover(const Bitmap& source, Bitmap& destination, double amplitude, int period) const
{
    scatter(source, destination, amplitude, period,
            {[](double rx, double s) { return -std::tan(rx) / (s * s); }, sine, WingsForm::Sum});
}

void TvxBitmapFX::WingsWavy(const Bitmap& source, Bitmap& destination, double amplitude, int period) const
{
    scatter(source, destination, amplitude, period,
            {[](double rx, double s) { return -s * std::sin(2 * rx) * std::cos(rx); },
             [](double ry) { return std::sin(ry) * std::cos(1.5 * ry); }, WingsForm::Sum});
}
