// Painting a filled shape as zoetra-cli shape paints it: a rectangle over a white 24-bit bitmap
// of 8192 x 8192 pixels (2048 x 2048 with --quick), once without a fill and once with each of
// the 26 gradient fills, one core. The clock is the thread's CPU time.

#include "bench/benchmark_groups.h"
#include "bench/timing.h"

#include "platform/bitmap.h"
#include "shapes/shape_kinds.h"
#include "shapes/shape_painter.h"

#include <optional>
#include <string>

namespace {

// The goal at 8192 x 8192: a few seconds for any fill.
constexpr double kGoalSeconds = 3.0;

double paintSeconds(int side, const std::optional<TvelFillDirection>& fill)
{
    ShapeStyle style;
    style.kind = TvelShapeType::vstRectangle;
    style.brush.color = clBlue;
    style.gradientColor = clWhite;
    style.gradient = fill.has_value();
    if (fill)
        style.fillDirection = *fill;
    Bitmap picture(side, side, pf24bit);
    picture.fill(clWhite);
    const double start = threadSeconds();
    paintShape(picture.canvas(), style, side, side);
    return threadSeconds() - start;
}

} // namespace

void runShapeBenchmarks(const BenchOptions& options, FigureTable& table)
{
    const int side = options.quick ? 2048 : 8192;
    const std::string size = std::to_string(side) + " x " + std::to_string(side);
    std::vector<std::optional<TvelFillDirection>> fills{std::nullopt};
    for (TvelFillDirection direction : allFillDirections())
        fills.push_back(direction);
    for (const auto& fill : fills) {
        const double seconds = medianSeconds(options.reps(3), [&] { return paintSeconds(side, fill); });
        Figure figure;
        figure.section = "shapes";
        figure.name = "rectangle " + (fill ? "filled " + std::string(fillDirectionName(*fill)) : std::string("without a fill")) +
                      " at " + size;
        figure.value = seconds;
        figure.unit = "s";
        figure.higherIsBetter = false;
        if (!options.quick) {
            figure.goal = "<= " + formatNumber(kGoalSeconds) + " s";
            figure.goalMet = seconds <= kGoalSeconds;
        }
        figure.note = "thread CPU time";
        table.add(figure);
    }
}
