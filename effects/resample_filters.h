#pragma once
// The filters of the separable resampler (TvelPaintFX::Resample): each a name, a weight function
// of the distance x between a destination pixel's centre and a source pixel, and the support
// radius beyond which that function is 0. The support lets the resampler bound its windows: a
// radius asked for beyond it adds only zero weights, so the filter's own support is used instead.

#include <span>
#include <string_view>

struct TResampleFilter {
    const char* name;
    double (*function)(double x);
    double support;
};

// "Box", "Triangle", "Hermite", "Bell", "B-Spline", "Lanczos3", "Mitchell", in that order.
std::span<const TResampleFilter> ResampleFilters();

// The filter named name, letter case ignored; nullptr when there is none.
const TResampleFilter* findResampleFilter(std::string_view name);
