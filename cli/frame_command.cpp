// zoetra-cli frame: one of the editor's single-frame commands (Image menu and frame-effects
// drop-down) on a picture, through the same frame operations library.

#include "cli/command.h"
#include "cli/parse_number.h"
#include "cli/picture_input.h"
#include "cli/same_file_check.h"
#include "editor/frame_operations/frame_operations.h"
#include "platform/exceptions.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

Bitmap readFrame(const std::string& file)
{
    const Bitmap picture = readPictureFile(file);
    return frameWorkCopy(picture, picture.width(), picture.height());
}

std::string operationNames()
{
    std::string text;
    for (const FrameOperationName& entry : frameOperationNames())
        text += (text.empty() ? "" : ", ") + std::string(entry.name);
    return text + ", overlay-50, overlay-25";
}

int runFrameCommand(const std::vector<std::string>& args)
{
    int angle = 90;
    std::string next;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--angle" || arg == "--next") {
            if (i + 1 >= args.size())
                return cliUsageError("frame: " + arg + " needs a value");
            const std::string value = args[++i];
            if (arg == "--next") {
                next = value;
                continue;
            }
            const std::optional<int> degrees = parseWhole<int>(value);
            if (!degrees)
                return cliUsageError("frame: --angle takes a whole number of degrees");
            angle = *degrees;
        } else if (arg.rfind("--", 0) == 0) {
            return cliUsageError("frame: unknown option '" + arg + "'");
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 3)
        return cliUsageError("frame: expected OPERATION IN OUT");
    const std::string& name = positional[0];
    const bool overlay = name == "overlay-50" || name == "overlay-25";
    const std::optional<FrameOperation> operation = findFrameOperation(name);
    if (!operation && !overlay)
        return cliUsageError("frame: unknown operation '" + name + "' (one of " + operationNames() + ")");
    if (overlay && next.empty())
        return cliUsageError("frame: " + name + " needs --next FILE, the frame drawn over IN");
    refuseOutputAmongInputs(next.empty() ? std::vector<std::filesystem::path>{positional[1]}
                                         : std::vector<std::filesystem::path>{positional[1], next},
                            positional[2]);
    Bitmap frame = readFrame(positional[1]);
    if (overlay) {
        const Bitmap over = readFrame(next);
        overlayFrame(frame, frameWorkCopy(over, frame.width(), frame.height()),
                     name == "overlay-50" ? OverlayOpacity::Half : OverlayOpacity::Quarter);
    } else {
        applyFrameOperation(*operation, frame, angle);
    }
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
    runFrameCommand,
});

} // namespace
