#pragma once
// The scatter behind Wings and its seven variants: the destination becomes a copy of the source,
// then every source pixel is written to the target its formula gives. Every variant is one
// column term f(rx), one row term d(ry) and one of three ways of adding them up, so the eight
// share this one loop (and its checks: targets that are not finite or lie outside are skipped).

#include "platform/bitmap.h"

namespace effects {

// How the terms make a target, with sd = s * d (the sums in this order, as rounding may depend
// on it):
enum class WingsForm {
    Sum,  // row (f + sd) + y, column (f + x) + sd
    Down, // row (sd + y) - f, column (f + x) - sd
    Up,   // row (f + y) - sd, column (x - f) + sd
};

struct WingsTerms {
    double (*column)(double rx, double s); // f of rx = (x mod p) / s
    double (*row)(double ry);              // d of ry = (y mod p) / s
    WingsForm form = WingsForm::Sum;
    bool backwards = false; // rows up from the bottom, columns from the right
};

// Throws EEffectError (kFactorNotFinite) for an amplitude that is NaN or infinite, before any
// pixel changes. An empty source changes nothing; a period of 0 leaves the copy. (C++'s
// remainder takes the dividend's sign, so a negative period acts as its magnitude.)
void scatterWings(const Bitmap& source, Bitmap& destination, double amplitude, int period, const WingsTerms& terms);

} // namespace effects
