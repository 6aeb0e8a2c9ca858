#include "effects/wings_scatter.h"

#include "effects/effect_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace effects {

void scatterWings(const Bitmap& source, Bitmap& destination, double amplitude, int period, const WingsTerms& terms)
{
    requireFinite(amplitude);
    Bitmap holder;
    const Bitmap& from = readable24Bit(source, destination, holder);
    if (!copyToDestination(from, destination) || period == 0)
        return;
    const double s = amplitude;
    const int width = from.width();
    const int height = from.height();
    // f depends on the column only, s * d on the row only. An amplitude of 0 divides by zero
    // here; the targets made of those terms are not finite and are skipped below.
    std::vector<double> f(static_cast<std::size_t>(width)), sd(static_cast<std::size_t>(height));
    for (int x = 0; x < width; ++x)
        f[std::size_t(x)] = terms.column((x % period) / s, s);
    for (int y = 0; y < height; ++y)
        sd[std::size_t(y)] = s * terms.row((y % period) / s);

    const auto scatterRow = [&](int y) {
        const std::uint8_t* in = from.scanLine(y);
        const double sdy = sd[std::size_t(y)];
        const auto one = [&](int x) {
            const double fx = f[std::size_t(x)];
            double row = 0, column = 0;
            switch (terms.form) {
            case WingsForm::Sum:
                row = fx + sdy + y;
                column = fx + x + sdy;
                break;
            case WingsForm::Down:
                row = sdy + y - fx;
                column = fx + x - sdy;
                break;
            case WingsForm::Up:
                row = fx + y - sdy;
                column = x - fx + sdy;
                break;
            }
            const int targetRow = roundToIndex(std::fabs(row), height);
            const int targetColumn = roundToIndex(std::fabs(column), width);
            if (targetRow >= 0 && targetColumn >= 0)
                std::copy_n(pixelAt(in, x), 3, pixelAt(destination.scanLine(targetRow), targetColumn));
        };
        if (terms.backwards)
            for (int x = width - 1; x >= 0; --x)
                one(x);
        else
            for (int x = 0; x < width; ++x)
                one(x);
    };
    if (terms.backwards)
        for (int y = height - 1; y >= 0; --y)
            scatterRow(y);
    else
        for (int y = 0; y < height; ++y)
            scatterRow(y);
}

} // namespace effects
