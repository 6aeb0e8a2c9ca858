// zoetra-cli wizard: the editor's wizard engine on two pictures, FIRST as the current frame and
// SECOND as the one after it; the frames it makes are written as numbered BMP files and, on
// request, assembled into the animation the editor previews.

#include "cli/command.h"
#include "cli/painting_support.h"
#include "cli/parse_number.h"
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
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// "A,B" split at its last comma.
std::optional<std::pair<std::string, std::string>> splitPair(const std::string& text)
{
    const std::size_t comma = text.rfind(',');
    if (comma == std::string::npos)
        return std::nullopt;
    return std::make_pair(text.substr(0, comma), text.substr(comma + 1));
}

// "X,Y" as a point of whole numbers.
std::optional<Point> parsePoint(const std::string& text)
{
    const auto pair = splitPair(text);
    const auto x = pair ? parseWhole<int>(pair->first) : std::nullopt;
    const auto y = pair ? parseWhole<int>(pair->second) : std::nullopt;
    if (!x || !y)
        return std::nullopt;
    return Point{*x, *y};
}

// "X,Y;X,Y;...": the places of an actor path (one at least).
std::optional<std::vector<Point>> parsePath(const std::string& text)
{
    std::vector<Point> places;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        const auto place = parsePoint(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!place)
            return std::nullopt;
        places.push_back(*place);
        if (end == std::string::npos)
            return places;
        start = end + 1;
    }
}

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
    try {
        Bitmap picture = loadImageFile(file);
        picture.setPixelFormat(pf24bit);
        return picture;
    } catch (const std::exception& e) {
        throw Exception(fileErrorText(file, e.what()));
    }
}

int runWizardCommand(const std::vector<std::string>& args)
{
    WizardSettings settings;
    std::vector<std::string> lines;
    bool linesGiven = false;
    std::optional<std::uint32_t> seed;
    std::string gifOut;
    std::string actorFile;
    std::vector<Point> path;
    bool list = false;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.rfind("--", 0) != 0) {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--list") {
            list = true;
            continue;
        }
        std::string option = arg;
        std::string value;
        const std::size_t equals = arg.find('=');
        if (equals != std::string::npos) {
            option = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        } else {
            if (i + 1 >= args.size())
                return cliUsageError("wizard: " + arg + " needs a value");
            value = args[++i];
        }
        if (option == "--frames") {
            const auto n = parseWhole<int>(value);
            if (!n || *n < 4 || *n > 50)
                return cliUsageError("wizard: --frames takes a number from 4 to 50");
            settings.frameCount = *n;
        } else if (option == "--text") {
            lines.push_back(value);
            linesGiven = true;
        } else if (option == "--font") {
            const auto pair = splitPair(value);
            const auto size = pair ? parseWhole<int>(pair->second) : std::nullopt;
            if (!pair || pair->first.empty() || !size || *size < 1 || *size > 1000)
                return cliUsageError("wizard: --font takes FACE,SIZE (a size from 1 to 1000 points)");
            settings.text.font.name = pair->first;
            settings.text.font.size = *size;
        } else if (option == "--color" || option == "--accent") {
            TColor color = clBlack;
            if (!parseColor(value, color))
                return cliUsageError("wizard: " + option + " takes a colour as RRGGBB (six hexadecimal digits)");
            (option == "--color" ? settings.text.font.color : settings.text.accentColor) = color;
        } else if (option == "--mark") {
            const auto mark = parsePoint(value);
            if (!mark)
                return cliUsageError("wizard: --mark takes X,Y (whole numbers)");
            settings.mark = *mark;
        } else if (option == "--actor") {
            actorFile = value;
        } else if (option == "--path") {
            const auto places = parsePath(value);
            if (!places)
                return cliUsageError("wizard: --path takes X,Y;X,Y;... (whole numbers)");
            path = *places;
        } else if (option == "--seed") {
            seed = parseWhole<std::uint32_t>(value);
            if (!seed)
                return cliUsageError("wizard: --seed takes a number from 0 to 4294967295");
        } else if (option == "--gif") {
            gifOut = value;
        } else {
            return cliUsageError("wizard: unknown option '" + option + "'");
        }
    }
    if (list) {
        if (!positional.empty())
            return cliUsageError("wizard: --list takes no other arguments");
        printList();
        return 0;
    }
    if (positional.size() != 4)
        return cliUsageError("wizard: expected NUMBER FIRST SECOND OUTDIR");
    const auto number = parseWhole<int>(positional[0]);
    const WizardEntry* entry = number ? findWizard(*number) : nullptr;
    if (entry == nullptr)
        return cliUsageError("wizard: NUMBER must be a wizard number from 0 to " + std::to_string(kLastWizardNumber) +
                             " (see 'zoetra-cli wizard --list')");
    if (linesGiven)
        settings.text.lines = lines;

    const Bitmap first = readPicture(positional[1]);
    const Bitmap second = readPicture(positional[2]);
    if (first.width() != second.width() || first.height() != second.height())
        throw Exception("\"" + positional[1] + "\" and \"" + positional[2] + "\" differ in size (" +
                        std::to_string(first.width()) + " x " + std::to_string(first.height()) + " and " +
                        std::to_string(second.width()) + " x " + std::to_string(second.height()) + ")");
    const std::filesystem::path outDir = positional[3];
    std::filesystem::create_directories(outDir);

    const auto application = entry->kind == WizardKind::Text ? ensureGuiApplication() : nullptr; // Qt's fonts draw the text
    ActorStage actors;
    if (!actorFile.empty()) {
        std::optional<Bitmap> actor = loadActorPicture(actorFile);
        if (!actor)
            throw Exception(fileErrorText(actorFile, "Unknown picture file extension (" +
                                                         std::filesystem::path(actorFile).extension().string() + ")"));
        actors.setPicture(0, std::move(*actor));
    }
    actors.setRecordedPath(path);
    settings.actors = &actors;
    if (seed)
        setRandomSeed(*seed);
    Bitmap output;
    std::vector<Bitmap> frames;
    runWizard(*number, first, second, output, settings, [&](const Bitmap& frame, int made, int) {
        char name[32];
        std::snprintf(name, sizeof name, "%03d.bmp", made);
        frame.saveToFile(outDir / name);
        if (!gifOut.empty())
            frames.push_back(frame);
        return true;
    });
    if (!gifOut.empty()) {
        std::vector<AssemblyFrame> assembly;
        for (const Bitmap& frame : frames)
            assembly.push_back(AssemblyFrame{&frame, false, 10});
        AssemblyOptions options;
        options.loopCount = 0;
        options.animationPalette = true;
        TGIFImage gif;
        Bitmap work;
        assembleAnimation(gif, assembly, options, work);
        FileStream stream(gifOut, FileStream::Mode::Write);
        gif.SaveToStream(stream);
        stream.commit();
    }
    std::printf("%s: %d frames of %d x %d (wizard %d, %s)\n", outDir.string().c_str(),
                wizardFrameTotal(*number, settings.frameCount), first.width(), first.height(), *number,
                wizardTitle(*entry).c_str());
    return 0;
}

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
    runWizardCommand,
});

} // namespace
