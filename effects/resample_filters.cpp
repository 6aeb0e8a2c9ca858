/*
 * Holds the resampling kernels, each giving a weight for a distance x from the sample point, and a
 * fixed table pairing each kernel with its name and support. ResampleFilters exposes the table as
 * a span whose order the method table relies on. findResampleFilter looks a filter up by name,
 * ignoring ASCII letter case.
 */
#include "effects/resample_filters.h"

#include "platform/ascii_case.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

// The interval is half-open, so 0.5 gives 1 and -0.5 gives 0. A point midway between two samples
// is counted once.
double box(double x) { return x > -0.5 && x <= 0.5 ? 1 : 0; }

double triangle(double x)
{
    x = std::fabs(x);
    return x < 1 ? 1 - x : 0;
}

double hermite(double x)
{
    const double a = std::fabs(x);
    // This is (2a - 3)a² + 1, which gives 1 at 0 and 0 at a = 1. For example, a = 0.5 gives -2 *
    // 0.25 + 1 = 0.5.
    return a < 1 ? (2 * a - 3) * x * x + 1 : 0;
}

double bell(double x)
{
    const double a = std::fabs(x);
    if (a < 0.5)
        return 0.75 - x * x;
    if (a < 1.5)
        return 0.5 * (a - 1.5) * (a - 1.5);
    return 0;
}

double bSpline(double x)
{
    const double a = std::fabs(x);
    if (a < 1)
        return 0.5 * a * a * a - x * x + 2.0 / 3;
    if (a < 2)
        return (2 - a) * (2 - a) * (2 - a) / 6;
    return 0;
}

double sinc(double x)
{
    // Returns the limit at x = 0 so that the division below never computes 0 / 0.
    if (x == 0)
        return 1;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double lanczos3(double x) { return std::fabs(x) < 3 ? sinc(x) * sinc(x / 3) : 0; }

double mitchell(double x)
{
    const double a = std::fabs(x);
    if (a < 1)
        return (7 * a * a * a - 12 * x * x + 16.0 / 3) / 6;
    if (a < 2)
        return (-7.0 / 3 * a * a * a + 12 * x * x - 20 * a + 32.0 / 3) / 6;
    return 0;
}

// Each support is the distance from which its kernel is 0. For example, Mitchell at a = 2 gives
// -56/3 + 48 - 40 + 32/3 = 0.
constexpr std::array<TResampleFilter, 7> kFilters = {{
    {"Box", box, 0.5},
    {"Triangle", triangle, 1.0},
    {"Hermite", hermite, 1.0},
    {"Bell", bell, 1.5},
    {"B-Spline", bSpline, 2.0},
    {"Lanczos3", lanczos3, 3.0},
    {"Mitchell", mitchell, 2.0},
}};

} // namespace

std::span<const TResampleFilter> ResampleFilters() { return kFilters; }

const TResampleFilter* findResampleFilter(std::string_view name)
{
    for (const TResampleFilter& filter : kFilters)
        if (equalsIgnoringAsciiCase(filter.name, name))
            return &filter;
    return nullptr;
}
