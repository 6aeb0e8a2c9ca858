// Throughput of every effect of the libraries' method tables (the paint effects and the bitmap
// effects' own operations) on one 640x480 photo frame, one core: megapixels of the frame per
// second. Each method runs with arguments of the size the wizards (or the Painter Effects
// window) pass on such a frame; methods with a source and a destination draw into a
// destination of the frame's size made before the clock starts. The clock is the thread's CPU
// time, so other work on a shared machine does not count against an effect. The QuickBack
// backdrop renderer is measured beside them.

#include "bench/benchmark_groups.h"
#include "bench/sample_pictures.h"
#include "bench/timing.h"

#include "effects/paint_fx.h"
#include "effects/model/quick_back.h"
#include "effects/paint_fx_methods.h"
#include "platform/random.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Arguments of each method on the 640x480 frame, as zoetra-cli effect takes them.
const std::map<std::string, std::string>& benchArguments()
{
    static const std::map<std::string, std::string> arguments = {
        {"ColorNoise", "100"}, {"MonoNoise", "100"}, {"Contrast", "128"}, {"Brightness", "100"},
        {"Darkness", "100"}, {"Saturation", "400"}, {"SplitLight", "2"}, {"KeepRed", "0.5"},
        {"KeepGreen", "0.5"}, {"KeepBlue", "0.5"}, {"FilterRed", "0 128"}, {"FilterGreen", "0 128"},
        {"FilterBlue", "0 128"}, {"SplitBlur", "10"}, {"GaussianBlur", "2"}, {"Mosaic", "8"},
        {"Buttonize", "10 200"}, {"Triangles", "15"}, {"DrawMandelbrot", "10"}, {"MandelbrotMask", "10"},
        {"SpotLight", "60 80 60 560 420"}, {"Trace", "3"}, {"Resample", "Lanczos3 3"},
        {"ZoomOnto", "0.6 128 96"}, {"TileGrid", "3"}, {"TileSquares", "100"}, {"TileOverlap", "100"},
        {"FishEye", "0.7"}, {"Twist", "20"}, {"SmoothRotate", "320 240 30"}, {"Wings", "20 100"},
        {"Squeeze", "100 sqRound"}, {"Plasma", "60 64"}, {"ShakeRows", "0.05"}, {"ShakeColumns", "0.05"},
        {"Fold", "0.3"}, {"AntiAliasRect", "0 0 640 480"}, {"Seamless", "5"}, {"Wave", "15 0 wvNormal"},
        {"WingsDown", "20 100"}, {"WingsUp", "20 100"}, {"WingsFold", "20 100"}, {"WingsTouche", "20 100"},
        {"WingsFlyer", "20 100"}, {"WingsFlipover", "20 100"}, {"WingsWavy", "20 100"},
        {"MandelFlex", "16 -2.25 -1.5 0.75 1.5 Mandelbrot"}, {"Smooth", "0"},
    };
    return arguments;
}

// The values of text for method's arguments (missing ones 0 or the first choice).
std::vector<TEffectValue> valuesOf(const TEffectMethod& method, const std::string& text)
{
    std::istringstream words(text);
    std::vector<TEffectValue> values;
    for (const TEffectArgument& argument : method.arguments) {
        std::string word;
        words >> word;
        TEffectValue value;
        if (!word.empty()) {
            if (argument.kind == TEffectArgumentKind::Integer)
                value.integer = std::stoi(word);
            else if (argument.kind == TEffectArgumentKind::Real)
                value.real = std::stod(word);
            else
                value.integer = findEffectChoice(argument, word).value_or(0);
        }
        values.push_back(value);
    }
    return values;
}

} // namespace

void runEffectBenchmarks(const BenchOptions& options, FigureTable& table)
{
    Bitmap frame;
    const std::string photo = "harvesters.png";
    try {
        frame = loadPhoto(options.dataDir / photo, kWidth, kHeight);
    } catch (const std::exception& e) {
        table.add({"effects", "paint effects on a 640x480 frame", NAN, "MP/s", "", NAN, true, "", std::nullopt,
                   std::string("not measured: ") + e.what()});
        return;
    }
    const double megapixels = kWidth * kHeight / 1e6;
    std::vector<const TEffectMethod*> methods;
    for (const auto* table : {&paintFXMethods(), &bitmapFXMethods()})
        for (const TEffectMethod& method : *table)
            methods.push_back(&method);
    for (const TEffectMethod* each : methods) {
        const TEffectMethod& method = *each;
        const auto found = benchArguments().find(method.name);
        const std::string arguments = found == benchArguments().end() ? "" : found->second;
        const std::vector<TEffectValue> values = valuesOf(method, arguments);
        const double seconds = medianSeconds(options.reps(5), [&]() {
            setRandomSeed(1);
            Bitmap picture = frame;
            Bitmap destination = frame;
            const double start = threadSeconds();
            if (method.drawInto)
                method.drawInto(frame, destination, values);
            else
                method.call(picture, values);
            return threadSeconds() - start;
        });
        Figure figure;
        figure.section = "effects";
        figure.name = method.name + (arguments.empty() ? "" : " " + arguments) + " (" + photo + " at 640x480)";
        figure.value = megapixels / seconds;
        figure.unit = "MP/s";
        figure.note = "thread CPU time";
        table.add(figure);
    }

    // QuickBack backdrops: 14 renderings of 640x480 whose three formulas together are each of the
    // 41 once (the last also "Prod" again), as megapixels rendered per second.
    const double backdropSeconds = medianSeconds(options.reps(5), [&]() {
        const double start = threadSeconds();
        for (int first = 0; first < kQuickBackFormulaCount; first += 3) {
            TQuickBackSettings settings;
            settings.formulas = {first, (first + 1) % kQuickBackFormulaCount, (first + 2) % kQuickBackFormulaCount};
            settings.offsets = {17, 64, 200};
            settings.factor = 97;
            const Bitmap backdrop = renderQuickBack(kWidth, kHeight, settings);
            if (backdrop.width() != kWidth)
                return double(NAN);
        }
        return threadSeconds() - start;
    });
    Figure backdrop;
    backdrop.section = "effects";
    backdrop.name = "QuickBack backdrop, every formula (640x480)";
    backdrop.value = 14 * megapixels / backdropSeconds;
    backdrop.unit = "MP/s";
    backdrop.note = "thread CPU time";
    table.add(backdrop);
}
