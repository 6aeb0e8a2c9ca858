// zoetra-cli reduce: colour reduction of one picture file to an 8-bit BMP.

#include "cli/command.h"
#include "cli/picture_input.h"
#include "cli/same_file_check.h"
#include "cli/reduction_method_names.h"
#include "color/reduce_to_palette.h"
#include "color/reduction_types.h"
#include "editor/assembly/frame_source.h"
#include "platform/exceptions.h"
#include "platform/image_file.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Reads palette, dither and bits, each falling back to its default when absent. It then requires
// exactly IN and OUT, refuses OUT when it is IN, reduces the picture and writes the result.
int runReduce(const CliArguments& arguments)
{
    // Default-constructed, so no method is refused and animation is not offered.
    const PaletteChoices palettes; // every method, "palette" included
    const auto palette = arguments.value(
        "--palette", [&](const std::string& name) { return palettes.byName(name); }, palettes.expected());
    // Without --palette the default method is used.
    const TReductionMethod method = palette ? palette->method : DefaultReductionMethod;
    const TDitherMethod dither =
        arguments.value("--dither", ditherMethodByName, ditherMethodChoices()).value_or(DefaultDitherMethod);
    // bits is passed on whatever the method; the help text ties it only to quantize's 2^N colours.
    const int bits = int(arguments.integer("--bits", 1, 8).value_or(DefaultReductionBits));
    const std::vector<std::string>& files = arguments.operands();
    if (files.size() != 2)
        throw CliUsageError("expected an input and an output file");

    // Checked before reading, so "reduce a.bmp a.bmp" fails before any work; another name for the
    // same file is caught too.
    refuseOutputAmongInputs({files[0]}, files[1]);
    Bitmap source = readPictureFile(files[0]);
    // The last argument is null, so no palette is given, which is why the palette method ends in
    // the empty result handled below.
    Bitmap result = ReduceToPalette(source, method, dither, bits, nullptr);
    // An empty bitmap means the reduction gave up; the palette method gets its own message because
    // this command never supplies a palette.
    if (result.empty()) {
        if (method == rdPalette)
            throw Exception("reduction abandoned: the 'palette' method reduces to a given palette, and none is given");
        throw Exception("reduction abandoned: no picture was produced");
    }
    result.saveToFile(files[1]);
    // Reports the written file's size and depth together with the names of the settings used,
    // defaults included.
    std::printf("%s: %d x %d, %d bits per pixel (palette %s, dither %s, bits %d)\n", files[1].c_str(),
                result.width(), result.height(), result.bitsPerPixel(),
                std::string(reductionMethodName(method)).c_str(), std::string(ditherMethodName(dither)).c_str(), bits);
    return 0;
}

const CommandRegistration registration(CliCommand{
    "reduce",
    "reduce [--palette METHOD] [--bits N] [--dither METHOD] IN OUT",
    "Reduces a BMP, JPEG, ICO, PNG or WebP picture to at most 256 colours and writes it as an\n"
    "8-bit BMP with a 256-entry colour table (a 24-bit BMP for --palette none). A PNG or WebP\n"
    "picture with an alpha channel is composited over white first.\n"
    "--palette: none, windows20, windows256, windowsgray, monochrome, grayscale,\n"
    "  webpalette (default), quantize (2^N colours of the picture), quantizewindows\n"
    "  (236 colours of the picture between the 20 system colours), palette.\n"
    "--bits N: colours of quantize as 2^N, N from 1 to 8 (default 8).\n"
    "--dither: nearest (default), floydsteinberg, stucki, sierra, jajuni, stevearche, burkes.",
    {{"--palette", "METHOD"}, {"--bits", "N"}, {"--dither", "METHOD"}},
    runReduce,
});

} // namespace
