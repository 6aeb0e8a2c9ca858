// zoetra-cli frame: one of the editor's single-frame commands (Image menu and frame-effects
// drop-down) on a picture, through the same frame operations library.

#include "cli/command.h"
#include "cli/picture_input.h"
#include "cli/same_file_check.h"
#include "editor/assembly/frame_source.h"
#include "editor/frame_operations/frame_operations.h"
#include "platform/exceptions.h"
#include "platform/image_file.h"

#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// The picture made into the frame commands' working form at its own width and height.
Bitmap readFrame(const std::string& file)
{
    const Bitmap picture = readPictureFile(file);
    return frameWorkCopy(picture, picture.width(), picture.height());
}

// The library's operation names, separated by commas, then the two overlays, which this command
// handles itself rather than through findFrameOperation.
std::string operationNames()
{
    std::string text;
    for (const FrameOperationName& entry : frameOperationNames())
        text += (text.empty() ? "" : ", ") + std::string(entry.name);
    return text + ", overlay-50, overlay-25";
}

int runFrameCommand(const CliArguments& arguments)
{
    // Any int is accepted and 90 is the default; only applyFrameOperation uses the angle, so it
    // does nothing for the overlays.
    const int angle = int(
        arguments.integer("--angle", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                          "a whole number of degrees")
            .value_or(90));
    // A missing --next and an empty one both leave next empty; the overlays then stop with the
    // usage error below.
    const std::string next = arguments.text("--next").value_or("");
    const std::vector<std::string>& positional = arguments.operands();
    if (positional.size() != 3)
        throw CliUsageError("expected OPERATION IN OUT");
    const std::string& name = positional[0];
    const bool overlay = name == "overlay-50" || name == "overlay-25";
    const std::optional<FrameOperation> operation = findFrameOperation(name);
    if (!operation && !overlay)
        throw CliUsageError("unknown operation '" + name + "' (one of " + operationNames() + ")");
    if (overlay && next.empty())
        throw CliUsageError(name + " needs --next FILE, the frame drawn over IN");
    // When --next is given, it is checked against OUT as well, so neither input can be
    // overwritten.
    refuseOutputAmongInputs(next.empty() ? std::vector<std::filesystem::path>{positional[1]}
                                         : std::vector<std::filesystem::path>{positional[1], next},
                            positional[2]);
    Bitmap frame = readFrame(positional[1]);
    if (overlay) {
        const Bitmap over = readFrame(next);
        // The next frame is made into a working copy at IN's size, so pictures of different sizes
        // can be blended.
        overlayFrame(frame, frameWorkCopy(over, frame.width(), frame.height()),
                     name == "overlay-50" ? OverlayOpacity::Half : OverlayOpacity::Quarter);
    } else {
        applyFrameOperation(*operation, frame, angle);
    }
    // The frame is saved to OUT whether it came from an operation or an overlay, and the summary
    // names the operation as typed.
    frame.saveToFile(positional[2]);
    std::printf("%s: %d x %d, 24 bits per pixel (frame %s)\n", positional[2].c_str(), frame.width(), frame.height(),
                name.c_str());
    return 0;
}

const CommandRegistration registration(CliCommand{
    "frame",
    "frame [--angle DEGREES] [--next FILE] OPERATION IN OUT",
    "Runs one of the editor's frame commands on a 24-bit copy of the picture IN and writes OUT as a\n"
    "24-bit BMP. OPERATION is one of:\n  " + operationNames() + "\n"
    "--angle DEGREES: the angle of rotate (default 90).\n"
    "--next FILE: the next frame, which overlay-50 and overlay-25 draw over IN (fitted to its size).",
    {{"--angle", "DEGREES"}, {"--next", "FILE"}},
    runFrameCommand,
});

} // namespace
