// Wizard figures: the time per generated frame of every wizard the engine computes, on two
// photos of 640 x 480, as frames per second (the goal: at least 50, which keeps a run of 50
// frames within a second).

#include "bench/benchmark_groups.h"
#include "bench/sample_pictures.h"
#include "bench/timing.h"
#include "editor/wizards/wizard_catalogue.h"
#include "editor/wizards/wizard_engine.h"
#include "platform/random.h"

#include <string>

void runWizardBenchmarks(const BenchOptions& options, FigureTable& table)
{
    constexpr int W = 640, H = 480;
    Bitmap S, T;
    try {
        S = loadPhoto(options.dataDir / "harvesters.png", W, H);
        T = loadPhoto(options.dataDir / "hibiscus.regular.png", W, H);
    } catch (const std::exception& e) {
        table.add(Figure{"wizards", "every wizard, 640 x 480", NAN, "frames/s", "", NAN, true, "", {}, e.what()});
        return;
    }
    WizardSettings settings;
    settings.frameCount = options.quick ? 4 : 10;
    settings.text.font.size = 36;
    settings.mark = Point{40, 40};
    for (const WizardEntry& entry : wizardCatalogue()) {
        Bitmap O;
        int frames = 0;
        const double seconds = medianSeconds(options.reps(3), [&] {
            setRandomSeed(0);
            frames = 0;
            const Stopwatch watch;
            runWizard(entry.number, S, T, O, settings, [&](const Bitmap&, int, int) { return ++frames, true; });
            return watch.seconds();
        });
        Figure figure;
        figure.section = "wizards";
        figure.name = std::to_string(entry.number) + " " + wizardTitle(entry) + ", 640 x 480";
        figure.value = seconds > 0 ? frames / seconds : NAN;
        figure.unit = "frames/s";
        figure.goal = ">= 50 frames/s";
        figure.goalMet = figure.value >= 50;
        table.add(figure);
    }
}
