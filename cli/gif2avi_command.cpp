// zoetra-cli gif2avi: an animated GIF as an uncompressed 8-bit AVI video, every frame as the
// animation shows it.

#include "cli/cli_messages.h"
#include "cli/command.h"
#include "cli/same_file_check.h"
#include "cli/gif_input.h"
#include "cli/gui_application.h"
#include "cli/terminal_progress.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "platform/exceptions.h"
#include "video/conversion/gif_to_avi.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

int runGif2Avi(const CliArguments& arguments)
{
    const std::vector<std::string>& files = arguments.operands();
    if (files.size() != 2)
        throw CliUsageError("expected IN.gif and OUT.avi");
    // Checked before anything is read or created.
    refuseOutputAmongInputs({files[0]}, files[1]);
    // The returned object is held in app until the function returns, across the whole conversion.
    const auto app = ensureGuiApplication();
    // wholeImage throws on any read error, so a damaged GIF is never converted partly.
    const std::unique_ptr<TGIFImage> gif = wholeImage(files[0], readGifFile(files[0]));
    if (gif->GetEmpty())
        throw Exception(cliText(climsg::HoldsNoImage, quotedFileName(files[0]).c_str()));
    TerminalProgress terminal("gif2avi");
    // The callback receives a 0-based frame index, shown as 1..frames; it always returns true.
    convertGifToAvi(*gif, files[1], [&](int frame, int frames) {
        terminal.show("frame", frame + 1, frames);
        return true;
    });
    // A device or a named pipe written into has no size to tell.
    std::error_code noSize;
    // The error_code overload reports a failure in noSize instead of throwing, so the summary
    // leaves out the size.
    const auto bytes = std::filesystem::file_size(files[1], noSize);
    // The count is Images().Count(), every image of the file, including any without pixels.
    if (noSize)
        std::printf("%s: %d frames\n", files[1].c_str(), gif->Images().Count());
    else
        std::printf("%s: %llu bytes, %d frames\n", files[1].c_str(), static_cast<unsigned long long>(bytes),
                    gif->Images().Count());
    return 0;
}

const CommandRegistration registration(CliCommand{
    "gif2avi",
    "gif2avi IN.gif OUT.avi",
    "Writes the animation IN.gif as the AVI video OUT.avi (replaced only when complete): one\n"
    "uncompressed 8-bit stream with one palette, every frame as the animation shows it on its\n"
    "logical screen (disposal and transparency applied). The stream's scale is the GIF's frame\n"
    "delay and its rate 65. An animation of at most 256 colours keeps them exactly; one with\n"
    "more is dithered to the 256 that fit it best. Files beyond RIFF's 4 GB are refused.\n"
    "Prints the size of OUT in bytes and the number of frames.",
    {},
    runGif2Avi,
});

} // namespace
