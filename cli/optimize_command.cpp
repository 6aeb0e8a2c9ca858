// zoetra-cli optimize [--merge] [--crop] [--cleanup] [--sort] FILE OUT: one merged colour
// table and the chosen optimizer steps; the result is written only when it is smaller than
// the input, otherwise the input's bytes are.

#include "cli/cli_messages.h"
#include "cli/command.h"
#include "cli/same_file_check.h"
#include "cli/gif_input.h"
#include "gif/gif_image.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

int runOptimize(const CliArguments& arguments)
{
    TGIFOptimizeSteps steps = 0;
    const std::pair<const char*, TGIFOptimizeStep> chosen[] = {
        {"--merge", osMerge}, {"--crop", osCrop}, {"--cleanup", osCleanup}, {"--sort", osSortColorMaps}};
    for (const auto& [option, step] : chosen)
        if (arguments.has(option))
            steps |= TGIFOptimizeSteps(1u << step);
    const std::vector<std::string>& files = arguments.operands();
    if (files.size() != 2)
        throw CliUsageError("expected FILE and OUT");
    refuseOutputAmongInputs({files[0]}, files[1]);
    const std::unique_ptr<TGIFImage> gif = drawableImage(files[0], readGifFile(files[0]));
    const auto before = static_cast<unsigned long long>(std::filesystem::file_size(files[0]));
    TGIFImage& image = *gif;
    image.MergeColorMaps();
    image.Optimize(steps, rdNone, dtNearest, 8);
    if (image.GetEmpty())
        throw Exception(cliText(climsg::NothingVisibleLeft, quotedFileName(files[0]).c_str()));
    // Written frame by frame into the temporary file that replaces OUT when it is smaller.
    unsigned long long optimized = 0;
    {
        FileStream out(files[1], FileStream::Mode::Write);
        image.SaveToStream(out);
        optimized = static_cast<unsigned long long>(out.size());
        if (optimized < before) {
            out.commit();
            std::printf("before: %llu bytes\nafter: %llu bytes\n", before, optimized);
            return 0;
        }
    }
    // Optimizing is meant to make the file smaller: when it would not, OUT gets FILE as it is.
    {
        FileStream in(files[0], FileStream::Mode::Read);
        FileStream copy(files[1], FileStream::Mode::Write);
        copy.copyFrom(in, in.size());
        copy.commit();
    }
    std::printf("before: %llu bytes\nafter: %llu bytes\nnot smaller when optimized (%llu bytes): kept the input's bytes\n",
                before, before, optimized);
    return 0;
}

const CommandRegistration registration{CliCommand{
    "optimize",
    "optimize [--merge] [--crop] [--cleanup] [--sort] FILE OUT",
    "Reads the GIF file FILE, merges all colour tables into one global table ordered by use,\n"
    "then runs the chosen optimizer steps (--merge: pixels that repeat the frame below become\n"
    "transparent; --crop: transparent borders are cut off, frames with nothing left are removed;\n"
    "--cleanup: useless transparency, disposal and extensions removed; --sort: colour tables\n"
    "sorted by use), writes OUT and prints the sizes before and after in bytes. OUT is never\n"
    "larger than FILE: when the steps make nothing smaller, OUT gets FILE's bytes unchanged and\n"
    "a third line says so. Comments keep every byte unless --cleanup drops them. A file without\n"
    "an image that has pixels, or one --crop leaves nothing of, is an error (exit status 1).",
    {{"--merge", ""}, {"--crop", ""}, {"--cleanup", ""}, {"--sort", ""}},
    runOptimize,
}};

} // namespace
