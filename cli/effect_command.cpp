// zoetra-cli effect: one method of the paint effects library, or one of the operations the
// bitmap effects library adds to it, on a 24-bit copy of a picture. The methods, their arguments
// and the calls come from the libraries' method tables, which also give --list its lines.

#include "cli/command.h"
#include "cli/picture_input.h"
#include "cli/same_file_check.h"
#include "cli/option_values.h"
#include "editor/assembly/frame_source.h"
#include "effects/paint_fx.h"
#include "effects/paint_fx_methods.h"
#include "platform/exceptions.h"
#include "platform/image_file.h"
#include "platform/random.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Turns one operand into the value of argument by its kind. A choice becomes its index, as found
// by findEffectChoice. An integer must fit in an int, so "3000000000" is refused. A real is
// whatever parseReal accepts. nullopt means the text does not fit.
std::optional<TEffectValue> parseValue(const TEffectArgument& argument, const std::string& text)
{
    TEffectValue value;
    if (argument.kind == TEffectArgumentKind::Choice) {
        const auto index = findEffectChoice(argument, text);
        if (!index)
            return std::nullopt;
        value.integer = *index;
    } else if (argument.kind == TEffectArgumentKind::Integer) {
        const auto integer = parseInteger(text);
        // parseInteger yields 64 bits; this test keeps the value inside the range the int field
        // can hold.
        if (!integer || *integer < std::numeric_limits<int>::min() || *integer > std::numeric_limits<int>::max())
            return std::nullopt;
        value.integer = int(*integer);
    } else {
        const auto real = parseReal(text);
        if (!real)
            return std::nullopt;
        value.real = *real;
    }
    return value;
}

// Builds " name:kind" for each argument, or " name:A|B" for a choice with the choices A and B.
// Each entry begins with a space, so the result can follow a method name directly.
std::string argumentList(const TEffectMethod& method)
{
    std::string text;
    for (const TEffectArgument& argument : method.arguments) {
        text += " " + argument.name + ":";
        if (argument.kind != TEffectArgumentKind::Choice) {
            text += effectArgumentKindName(argument.kind);
            continue;
        }
        // Only the first choice has no "|" before it.
        for (std::size_t i = 0; i < argument.choices.size(); ++i)
            text += (i ? "|" : "") + argument.choices[i];
    }
    return text;
}

// The wording for the error message of an operand that parseValue refused.
std::string expectedText(const TEffectArgument& argument)
{
    switch (argument.kind) {
    case TEffectArgumentKind::Integer:
        return "an integer";
    case TEffectArgumentKind::Real:
        return "a finite real number";
    case TEffectArgumentKind::Choice:
        // Choices leave the switch, and so would any kind the cases do not name; they fall through
        // to the list below.
        break;
    }
    std::string text = "one of";
    for (const std::string& choice : argument.choices)
        text += " " + choice;
    return text;
}

// The paint effects' methods, then the operations the bitmap effects add to them.
std::vector<const TEffectMethod*> allMethods()
{
    std::vector<const TEffectMethod*> methods;
    // The paint effects table comes first, so --list and the help text show its methods before the
    // bitmap effects' operations.
    for (const auto* table : {&paintFXMethods(), &bitmapFXMethods()})
        for (const TEffectMethod& method : *table)
            methods.push_back(&method);
    return methods;
}

// One line per method in three columns, each as wide as its longest entry.
void printList()
{
    // Two passes over the same list: the first measures the widest name and argument text, the
    // second prints every line padded to those widths.
    int nameWidth = 0, argumentWidth = 0;
    for (const TEffectMethod* method : allMethods()) {
        nameWidth = std::max(nameWidth, int(method->name.size()));
        argumentWidth = std::max(argumentWidth, int(argumentList(*method).size()));
    }
    for (const TEffectMethod* method : allMethods())
        std::printf("%-*s%-*s  %s\n", nameWidth, method->name.c_str(), argumentWidth, argumentList(*method).c_str(),
                    method->summary.c_str());
}

// The effects for the help text, two spaces in front of each.
std::string effectLines()
{
    std::string text;
    for (const TEffectMethod* method : allMethods())
        text += (text.empty() ? "  " : "\n  ") + method->name + argumentList(*method);
    return text;
}

// Handles either --list or one method run as NAME, its arguments, IN and OUT. The method is looked
// up and the operand count checked before anything is read. The picture is made 24-bit, and the
// effect runs in place or into a new destination. OUT is saved and a summary printed, returning 0.
int runEffect(const CliArguments& arguments)
{
    // Parsed before the --list check, so a bad --seed or --size value is refused even together
    // with --list.
    const auto seed = arguments.integer("--seed", 0, std::numeric_limits<std::uint32_t>::max());
    const auto size = arguments.size("--size", Bitmap::kMaxDimension, Bitmap::kMaxPixels);
    const std::vector<std::string>& positional = arguments.operands();
    if (arguments.has("--list")) {
        if (!positional.empty())
            throw CliUsageError("--list takes no other arguments");
        printList();
        return 0;
    }
    if (positional.empty())
        throw CliUsageError("expected NAME [ARG...] IN OUT");

    // The lookup ignores letter case, as the help text says.
    const TEffectMethod* method = findEffectMethod(positional[0]);
    if (!method)
        throw CliUsageError("unknown method '" + positional[0] + "' (see 'zoetra-cli effect --list')");
    // Only methods with drawInto have a separate destination that a size could apply to.
    if (size && !method->drawInto)
        throw CliUsageError(method->name + " changes IN itself; --size is for methods with a source and a destination");
    // NAME, one operand per argument, then IN and OUT: with two arguments there are 5 operands, IN
    // at 3 and OUT at 4.
    const std::size_t expected = 1 + method->arguments.size() + 2;
    if (positional.size() != expected)
        throw CliUsageError(method->name + " takes" +
                            (method->arguments.empty() ? std::string(" no arguments") : argumentList(*method)) +
                            ", then IN and OUT");
    std::vector<TEffectValue> values;
    for (std::size_t a = 0; a < method->arguments.size(); ++a) {
        const TEffectArgument& argument = method->arguments[a];
        // The label "NAME: argument" and expectedText give the message for an operand that does
        // not parse.
        values.push_back(*operandValue(
            positional[1 + a], [&](const std::string& text) { return parseValue(argument, text); },
            method->name + ": " + argument.name, expectedText(argument)));
    }
    const std::string& in = positional[expected - 2];
    const std::string& out = positional[expected - 1];

    // Checked before reading, so OUT can never overwrite IN.
    refuseOutputAmongInputs({in}, out);
    Bitmap picture = readPictureFile(in);
    // Every method receives a 24-bit picture, whatever depth IN was read with.
    picture.setPixelFormat(pf24bit);
    // This tests whether --seed was given, not its value, so --seed 0 still seeds the generator
    // with 0.
    if (seed)
        setRandomSeed(std::uint32_t(*seed));
    // The black destination of the requested size replaces picture, so OUT gets the size from
    // --size.
    if (size) {
        Bitmap destination(size->width, size->height, pf24bit);
        destination.fill(clBlack);
        method->drawInto(picture, destination, values);
        picture = std::move(destination);
    } else {
        method->call(picture, values);
    }
    picture.saveToFile(out);
    // The summary repeats the argument operands exactly as typed, not the parsed values.
    std::string used;
    for (std::size_t a = 0; a < values.size(); ++a)
        used += " " + positional[1 + a];
    std::printf("%s: %d x %d, 24 bits per pixel (effect %s%s)\n", out.c_str(), picture.width(), picture.height(),
                method->name.c_str(), used.c_str());
    return 0;
}

// The help text calls effectLines() while this object is constructed, so the method tables are
// read during static initialization.
const CommandRegistration registration(CliCommand{
    "effect",
    "effect [--seed N] [--size WxH] NAME [ARG...] IN OUT | effect --list",
    "Runs one paint effect NAME (letter case ignored) with its arguments on a 24-bit copy of the\n"
    "BMP, JPEG, ICO, PNG or WebP picture IN and writes OUT as a 24-bit BMP. The effects are those\n"
    "of the paint effects library, then the operations the Painter Effects window's library adds\n"
    "(AntiAlias, Seamless, Wave, the Wings variants, MandelFlex, Smooth).\n"
    "--list: every effect with its arguments (name:kind, in the order they are given).\n"
    "--seed N: seeds the shared pseudo-random generator first (0..4294967295), so ColorNoise\n"
    "  and MonoNoise give the same picture again; without it every run starts from seed 0.\n"
    "Methods with a source and a destination (Resample, FishEye, Fold, ...) read IN as the source\n"
    "  and draw into a copy of it, or with --size WxH into a black W x H picture (the sized\n"
    "  destination of the resizes and warps, the background of ZoomOnto and Squeeze, the second\n"
    "  picture of Fold; Wings and its variants make the destination a copy of IN first).\n"
    "Integers are written as digits with an optional '-'; reals as decimal numbers (0.5, 1e-1);\n"
    "  choices (a filter, a shape) by one of the names listed, letter case ignored.\n"
    "Effects:\n" + effectLines(),
    {{"--seed", "N"}, {"--size", "WxH"}, {"--list", ""}},
    runEffect,
});

} // namespace
