/*
 * Runs the Wings scatter: a column term f is computed once per column and a row term s·d once per
 * row, then each source pixel is copied to the target that the chosen WingsForm adds up from them.
 * The form and the order of visits are template parameters, so the loop over the pixels makes no
 * decision per pixel.
 */
#include "effects/wings_scatter.h"

#include "effects/effect_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace effects {

namespace {

// The targets of one form, the sums in the order WingsForm gives.
template <WingsForm form>
inline void targetOf(double f, double sd, int x, int y, double& row, double& column)
{
    // The order of the additions follows WingsForm exactly, since rounding the double sums may
    // depend on it.
    if constexpr (form == WingsForm::Sum) {
        row = f + sd + y;
        column = f + x + sd;
    } else if constexpr (form == WingsForm::Down) {
        row = sd + y - f;
        column = f + x - sd;
    } else {
        row = f + y - sd;
        column = x - f + sd;
    }
}

// The scatter of one form and order, without a decision per pixel.
template <WingsForm form, bool backwards>
void scatter(const Bitmap& from, Bitmap& destination, const std::vector<double>& f, const std::vector<double>& sd)
{
    const int width = from.width();
    const int height = from.height();
    for (int j = 0; j < height; ++j) {
        // Backwards visits rows from the bottom and columns from the right; where several source
        // pixels share a target, the pixel written last wins, so the order changes the result.
        const int y = backwards ? height - 1 - j : j;
        const std::uint8_t* in = from.scanLine(y);
        const double sdy = sd[std::size_t(y)];
        for (int i = 0; i < width; ++i) {
            const int x = backwards ? width - 1 - i : i;
            double row = 0, column = 0;
            targetOf<form>(f[std::size_t(x)], sdy, x, y, row, column);
            // fabs mirrors negative targets into the positive range; a negative result from
            // roundToIndex means the target is not finite or lies outside, and that pixel is
            // skipped.
            const int targetRow = roundToIndex(std::fabs(row), height);
            const int targetColumn = roundToIndex(std::fabs(column), width);
            if (targetRow >= 0 && targetColumn >= 0)
                std::copy_n(pixelAt(in, x), 3, pixelAt(destination.scanLine(targetRow), targetColumn));
        }
    }
}

template <WingsForm form>
void scatterInOrder(bool backwards, const Bitmap& from, Bitmap& destination, const std::vector<double>& f,
                    const std::vector<double>& sd)
{
    // Turns the run-time order flag into a template argument, giving four loops per form with no
    // flag checked inside.
    if (backwards)
        scatter<form, true>(from, destination, f, sd);
    else
        scatter<form, false>(from, destination, f, sd);
}

} // namespace

void scatterWings(const Bitmap& source, Bitmap& destination, double amplitude, int period, const WingsTerms& terms)
{
    requireFinite(amplitude);
    Bitmap holder;
    const Bitmap& from = readable24Bit(source, destination, holder);
    // With an empty source, or a period of 0 (the remainder below would divide by zero), the
    // destination is left as the plain copy.
    if (!copyToDestination(from, destination) || period == 0)
        return;
    const double s = amplitude;
    const int width = from.width();
    const int height = from.height();
    // f depends on the column only, s * d on the row only. An amplitude of 0 divides by zero
    // here; the targets made of those terms are not finite and are skipped.
    std::vector<double> f(static_cast<std::size_t>(width)), sd(static_cast<std::size_t>(height));
    for (int x = 0; x < width; ++x)
        f[std::size_t(x)] = terms.column((x % period) / s, s);
    for (int y = 0; y < height; ++y)
        sd[std::size_t(y)] = s * terms.row((y % period) / s);
    // Each form gets its own instantiation, so the per-pixel loop never branches on the form.
    switch (terms.form) {
    case WingsForm::Sum:
        scatterInOrder<WingsForm::Sum>(terms.backwards, from, destination, f, sd);
        break;
    case WingsForm::Down:
        scatterInOrder<WingsForm::Down>(terms.backwards, from, destination, f, sd);
        break;
    case WingsForm::Up:
        scatterInOrder<WingsForm::Up>(terms.backwards, from, destination, f, sd);
        break;
    }
}

} // namespace effects
