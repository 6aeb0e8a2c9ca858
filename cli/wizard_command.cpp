// zoetra-cli wizard: the editor's wizard engine on two pictures, FIRST as the current frame and
// SECOND as the one after it; the frames it makes are written as numbered BMP files and, on
// request, assembled into the animation the editor previews. The actor wizards move the picture
// of --actor along --path or from --mark, as actor 1 of the Draw window.

#include "cli/command.h"
#include "cli/picture_input.h"
#include "cli/same_file_check.h"
#include "cli/gui_application.h"
#include "cli/option_values.h"
#include "editor/assembly/animation_assembly.h"
#include "editor/assembly/frame_source.h"
#include "editor/wizards/actor_stage.h"
#include "editor/wizards/wizard_catalogue.h"
#include "editor/wizards/wizard_engine.h"
#include "gif/gif_image.h"
#include "platform/exceptions.h"
#include "platform/image_file.h"
#include "platform/random.h"
#include "platform/stream.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// "A,B" split at its last comma.
std::optional<std::pair<std::string, std::string>> splitPair(const std::string& text)
{
    // Splitting at the last comma leaves earlier commas in the first part, so "A,B,12" gives face
    // "A,B" and size "12".
    const std::size_t comma = text.rfind(',');
    if (comma == std::string::npos)
        return std::nullopt;
    return std::make_pair(text.substr(0, comma), text.substr(comma + 1));
}

// Walks every number up to kLastWizardNumber and prints only the numbers findWizard has an entry
// for.
void printList()
{
    for (int number = 0; number <= kLastWizardNumber; ++number) {
        const WizardEntry* entry = findWizard(number);
        if (entry == nullptr)
            continue;
        std::printf("%3d  %s\n", number, wizardTitle(*entry).c_str());
    }
}

Bitmap readPicture(const std::string& file)
{
    Bitmap picture = readPictureFile(file);
    // Converts each input to 24 bits per pixel whatever depth its file had, so FIRST and SECOND
    // reach the engine in one format.
    picture.setPixelFormat(pf24bit);
    return picture;
}

// "FACE,SIZE" with a size from 1 to 1000 points.
std::optional<std::pair<std::string, int>> parseFont(const std::string& text)
{
    const auto pair = splitPair(text);
    // The size is parsed only after a comma is found. A missing comma, an empty face or a size
    // outside 1..1000 gives nullopt, so "Arial,0" and ",12" are both refused.
    const auto size = pair ? parseInteger(pair->second) : std::nullopt;
    if (!pair || pair->first.empty() || !size || *size < 1 || *size > 1000)
        return std::nullopt;
    return std::make_pair(pair->first, int(*size));
}

// "X,Y", whole numbers.
std::optional<Point> parsePoint(const std::string& text)
{
    const auto pair = splitPair(text);
    const auto x = pair ? parseInteger(pair->first) : std::nullopt;
    const auto y = pair ? parseInteger(pair->second) : std::nullopt;
    // parseInteger yields 64-bit values, and both coordinates are checked against the range of int
    // before narrowing, so an out-of-range point is refused rather than wrapped.
    constexpr std::int64_t lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    if (!x || !y || *x < lowest || *x > highest || *y < lowest || *y > highest)
        return std::nullopt;
    return Point{int(*x), int(*y)};
}

// "X,Y;X,Y;...": the places of an actor path, one at least.
std::optional<std::vector<Point>> parsePath(const std::string& text)
{
    // Each ';'-separated piece must be a point: "1,2;3,4" gives two places. An empty text or a
    // trailing ';' leaves an empty piece without a comma, which refuses the whole path.
    std::vector<Point> places;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        // With no further ';' the piece runs to the end of the text.
        const auto place = parsePoint(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!place)
            return std::nullopt;
        places.push_back(*place);
        if (end == std::string::npos)
            return places;
        start = end + 1;
    }
}

// The actor file as the Draw window reads it; a file of a kind no picture is read from is an
// error naming it.
Bitmap readActor(const std::string& file)
{
    // A missing result means the file's kind is not one a picture is read from. The error names
    // the file and its extension.
    std::optional<Bitmap> actor = loadActorPicture(file);
    if (!actor)
        throw Exception(fileErrorText(file, "Unknown picture file extension (" +
                                                std::filesystem::path(file).extension().string() + ")"));
    return std::move(*actor);
}

int runWizardCommand(const CliArguments& arguments)
{
    WizardSettings settings;
    // The frame count is taken only within 4..50. Without the option the WizardSettings default
    // stays.
    settings.frameCount = int(arguments.integer("--frames", 4, 50).value_or(settings.frameCount));
    if (arguments.has("--text"))
        settings.text.lines = arguments.values("--text");
    if (const auto font = arguments.value("--font", parseFont, "FACE,SIZE (a size from 1 to 1000 points)")) {
        settings.text.font.name = font->first;
        settings.text.font.size = font->second;
    }
    settings.text.font.color = arguments.color("--color").value_or(settings.text.font.color);
    settings.text.accentColor = arguments.color("--accent").value_or(settings.text.accentColor);
    settings.mark = arguments.value("--mark", parsePoint, "X,Y (whole numbers)").value_or(settings.mark);
    const std::vector<Point> path =
        arguments.value("--path", parsePath, "X,Y;X,Y;... (whole numbers)").value_or(std::vector<Point>{});
    const std::string actorFile = arguments.text("--actor").value_or("");
    // The seed stays optional: with no --seed the generator is never reseeded.
    const auto seed = arguments.integer("--seed", 0, std::numeric_limits<std::uint32_t>::max());
    const std::string gifOut = arguments.text("--gif").value_or("");
    const std::vector<std::string>& positional = arguments.operands();
    // --list is checked only after every option has been read, and it refuses any operand.
    if (arguments.has("--list")) {
        if (!positional.empty())
            throw CliUsageError("--list takes no other arguments");
        printList();
        return 0;
    }
    if (positional.size() != 4)
        throw CliUsageError("expected NUMBER FIRST SECOND OUTDIR");
    // The range check of NUMBER lives in the lambda, which accepts 0..kLastWizardNumber only.
    const int number = int(*operandValue(
        positional[0],
        [](const std::string& text) -> std::optional<std::int64_t> {
            const auto value = parseInteger(text);
            return value && *value >= 0 && *value <= kLastWizardNumber ? value : std::nullopt;
        },
        "NUMBER", "a wizard number from 0 to " + std::to_string(kLastWizardNumber) + " (see 'zoetra-cli wizard --list')"));
    const WizardEntry* entry = findWizard(number);

    // This check runs before any picture is read or directory made, so a --gif path naming FIRST
    // or SECOND stops the run before either can be overwritten.
    if (!gifOut.empty())
        refuseOutputAmongInputs({positional[1], positional[2]}, gifOut);
    const Bitmap first = readPicture(positional[1]);
    const Bitmap second = readPicture(positional[2]);
    // The engine takes the two frames as one size. Differing sizes end the run with both sizes in
    // the message.
    if (first.width() != second.width() || first.height() != second.height())
        throw Exception("\"" + positional[1] + "\" and \"" + positional[2] + "\" differ in size (" +
                        std::to_string(first.width()) + " x " + std::to_string(first.height()) + " and " +
                        std::to_string(second.width()) + " x " + std::to_string(second.height()) + ")");
    // The stage is local, and settings.actors points at it, so it must outlive runWizard. Slot 0
    // is actor 1 of the Draw window.
    ActorStage actors;
    if (!actorFile.empty())
        actors.setPicture(0, readActor(actorFile));
    actors.setRecordedPath(path);
    settings.actors = &actors;
    const std::filesystem::path outDir = positional[3];
    // Makes OUTDIR and any missing parents; an existing directory is kept.
    std::filesystem::create_directories(outDir);

    // Only text wizards start the GUI application, and it is held in application until the command
    // returns.
    const auto application = entry->kind == WizardKind::Text ? ensureGuiApplication() : nullptr; // Qt's fonts draw the text
    if (seed)
        setRandomSeed(std::uint32_t(*seed));
    Bitmap output;
    std::vector<Bitmap> frames;
    // made numbers the file, so the first frame with made 1 is saved as 001.bmp. The callback
    // returns true for every frame.
    runWizard(number, first, second, output, settings, [&](const Bitmap& frame, int made, int) {
        char name[32];
        std::snprintf(name, sizeof name, "%03d.bmp", made);
        frame.saveToFile(outDir / name);
        // Frames are copied into memory only when a GIF was asked for.
        if (!gifOut.empty())
            frames.push_back(frame);
        return true;
    });
    if (!gifOut.empty()) {
        std::vector<AssemblyFrame> assembly;
        // Each AssemblyFrame holds a pointer into frames, which is no longer changed after this
        // loop. The 10 matches the 10/100 s given in the help.
        for (const Bitmap& frame : frames)
            assembly.push_back(AssemblyFrame{&frame, false, 10});
        AssemblyOptions options;
        // A GIF loop count of 0 repeats the animation without end.
        options.loopCount = 0;
        options.animationPalette = true;
        TGIFImage gif;
        Bitmap work;
        assembleAnimation(gif, assembly, options, work);
        FileStream stream(gifOut, FileStream::Mode::Write);
        gif.SaveToStream(stream);
        // The stream is committed only after the whole GIF has been written to it.
        stream.commit();
    }
    // The count printed comes from wizardFrameTotal for the number and frame count, so wizards
    // that make two passes report both passes.
    std::printf("%s: %d frames of %d x %d (wizard %d, %s)\n", outDir.string().c_str(),
                wizardFrameTotal(number, settings.frameCount), first.width(), first.height(), number,
                wizardTitle(*entry).c_str());
    return 0;
}

// A namespace-scope object, so the "wizard" command is registered during static initialisation,
// before any command runs.
const CommandRegistration registration(CliCommand{
    "wizard",
    "wizard NUMBER [--frames N] [--text LINE]... [--font FACE,SIZE] [--color RRGGBB]\n"
    "             [--accent RRGGBB] [--mark X,Y] [--actor FILE] [--path X,Y;X,Y;...] [--seed S]\n"
    "             [--gif OUT] FIRST SECOND OUTDIR\n"
    "  zoetra-cli wizard --list",
    "Runs wizard NUMBER of the editor's wizard menu with the picture FIRST as the current frame\n"
    "and SECOND (of the same size) as the frame after it, exactly as the editor does, and writes\n"
    "the frames it makes as OUTDIR/001.bmp, 002.bmp, ... (24-bit BMP; OUTDIR is made if missing).\n"
    "--list: every wizard number with its menu and caption.\n"
    "--frames N: frames per pass, 4..50 (default 10; a few wizards make two passes).\n"
    "--text LINE: a line of the text wizards (repeat for more lines; default \"Zoetra\").\n"
    "--font FACE,SIZE: their font (default Arial,12); --color RRGGBB: its colour (default 000000).\n"
    "--accent RRGGBB: the accent letter's and the dancing spot's colour (default FF0000).\n"
    "--mark X,Y: where the text goes and where Right, Left, Down and Up start (default 0,0).\n"
    "--actor FILE: the picture the actor wizards (94-104) move, as actor 1 of the Draw window:\n"
    "  drawn without the pixels of its bottom-left pixel's colour (BMP, GIF, JPEG, ICO, PNG,\n"
    "  WebP). Without it the actor wizards give the first frame unchanged.\n"
    "--path X,Y;X,Y;...: the actor path the Path wizard (98) follows, one place a step.\n"
    "--seed S: seeds the shared pseudo-random generator first (noise and dancing spot wizards).\n"
    "--gif OUT: also writes the frames as the looping preview animation (one palette, 10/100 s).\n"
    "Options a wizard does not use are ignored. Numbers outside 0..104 end with exit status 2.",
    {
        {"--frames", "N"},
        {"--text", "LINE"},
        {"--font", "FACE,SIZE"},
        {"--color", "RRGGBB"},
        {"--accent", "RRGGBB"},
        {"--mark", "X,Y"},
        {"--actor", "FILE"},
        {"--path", "X,Y;X,Y;..."},
        {"--seed", "S"},
        {"--gif", "OUT"},
        {"--list", ""},
    },
    runWizardCommand,
});

} // namespace
