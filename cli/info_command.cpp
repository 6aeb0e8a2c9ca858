// zoetra-cli info [--json] FILE: the block structure of a GIF file as the GIF library reads it.

#include "cli/command.h"
#include "cli/gif_input.h"
#include "gif/gif_application_extension.h"
#include "gif/gif_comment_extension.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_sub_image.h"
#include "gif/gif_text_extension.h"
#include "platform/ascii_case.h"
#include "platform/stream.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A quoted string: printable ASCII as it is (with " and \ escaped), every other byte written
// with escapeFormat (which takes the byte).
std::string escapedString(const std::string& s, const char* escapeFormat)
{
    std::string out = "\"";
    // Iterating as unsigned char keeps bytes 0x80 to 0xFF as 128 to 255. They then fall outside
    // the printable range and print as two hex digits rather than as negative values.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, escapeFormat, c);
            out += buf;
        }
    }
    return out + "\"";
}

// JSON string literal; bytes outside printable ASCII are escaped as \u00XX (Latin-1).
std::string jsonString(const std::string& s) { return escapedString(s, "\\u%04x"); }

// Text for the plain listing: printable ASCII as it is, other bytes as \xNN.
std::string quoted(const std::string& s) { return escapedString(s, "\\x%02x"); }

std::string identifierOf(const TGIFApplicationExtension& e)
{
    // Built from the stored size, so zero bytes inside the identifier are kept rather than ending
    // it.
    return std::string(reinterpret_cast<const char*>(e.Identifier.data()), e.Identifier.size());
}

// Joins the quoted lines with ", " and adds no brackets; callers add them. An empty list gives "",
// so the output reads "[]".
std::string lines(const std::vector<std::string>& text, bool json)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i)
            out += ", ";
        out += json ? jsonString(text[i]) : quoted(text[i]);
    }
    return out;
}

// The version text of the file: the three bytes after the signature "GIF" (at offset 0, or 4
// when other data stands in front of it). Empty when there is no signature.
std::string versionOf(const std::string& path)
{
    // Ten bytes cover the signature and version at offset 4: 4 + 3 + 3.
    std::vector<std::uint8_t> bytes(10);
    FileStream file(path, FileStream::Mode::Read);
    // Shrinks the buffer to what was actually read, so a short file leaves fewer bytes to test.
    bytes.resize(std::size_t(file.read(bytes.data(), std::int64_t(bytes.size()))));
    for (std::size_t offset : {std::size_t(0), std::size_t(4)}) {
        // Both the signature and the three version bytes must be present. A 5-byte file fails at
        // offset 0 (5 < 6) and at offset 4 (5 < 10), so the result is "".
        if (bytes.size() < offset + 6)
            continue;
        // The comparison ignores case, so "gif" is accepted as well as "GIF".
        if (equalsIgnoringAsciiCase(std::string_view(reinterpret_cast<const char*>(bytes.data() + offset), 3), "GIF"))
            return std::string(bytes.begin() + std::ptrdiff_t(offset + 3), bytes.begin() + std::ptrdiff_t(offset + 6));
    }
    return "";
}

// One line for an extension, either as plain text or as a JSON object, chosen by json.
std::string describeExtension(const TGIFExtension& e, bool json)
{
    char buf[256];
    // The graphic control text is short enough for the 256-byte buffer, and snprintf truncates
    // rather than overruns.
    if (const auto* gce = dynamic_cast<const TGIFGraphicControlExtension*>(&e)) {
        if (json)
            std::snprintf(buf, sizeof buf,
                          "{\"type\": \"graphic_control\", \"delay\": %d, \"disposal\": %d, \"user_input\": %s, "
                          "\"transparent\": %s, \"transparent_index\": %d}",
                          gce->Delay(), gce->Disposal(), gce->UserInput() ? "true" : "false",
                          gce->Transparent() ? "true" : "false", gce->TransparentColorIndex());
        else
            std::snprintf(buf, sizeof buf,
                          "graphic control: delay %d, disposal %d, user input %s, transparent %s, transparent index %d",
                          gce->Delay(), gce->Disposal(), gce->UserInput() ? "yes" : "no",
                          gce->Transparent() ? "yes" : "no", gce->TransparentColorIndex());
        return buf;
    }
    // The specific application kinds are tested before the general TGIFApplicationExtension case
    // further down, which would also match them and print less.
    if (const auto* loop = dynamic_cast<const TGIFAppExtNSLoop*>(&e)) {
        if (json)
            return "{\"type\": \"loop\", \"identifier\": " + jsonString(identifierOf(*loop)) +
                   ", \"loops\": " + std::to_string(loop->Loops) + ", \"buffer_size\": " + std::to_string(loop->BufferSize) +
                   "}";
        // The plain listing shows the buffer size only when it is nonzero; JSON always has the
        // field.
        return "loop: identifier " + quoted(identifierOf(*loop)) + ", loops " + std::to_string(loop->Loops) +
               (loop->BufferSize ? ", buffer size " + std::to_string(loop->BufferSize) : "");
    }
    if (const auto* app = dynamic_cast<const TGIFUnknownAppExtension*>(&e)) {
        std::string sizes;
        // Built once for both formats. For example, data blocks of 3 and 11 bytes give "3, 11".
        for (std::size_t i = 0; i < app->Blocks.size(); ++i)
            sizes += (i ? ", " : "") + std::to_string(app->Blocks[i].Size());
        if (json)
            return "{\"type\": \"application\", \"identifier\": " + jsonString(identifierOf(*app)) +
                   ", \"block_sizes\": [" + sizes + "]}";
        return "application: identifier " + quoted(identifierOf(*app)) + ", block sizes [" + sizes + "]";
    }
    if (const auto* comment = dynamic_cast<const TGIFCommentExtension*>(&e)) {
        if (json)
            return "{\"type\": \"comment\", \"lines\": [" + lines(comment->Text, true) + "]}";
        return "comment: [" + lines(comment->Text, false) + "]";
    }
    if (const auto* text = dynamic_cast<const TGIFTextExtension*>(&e)) {
        if (json)
            return "{\"type\": \"plain_text\", \"lines\": [" + lines(text->Text, true) + "]}";
        return "plain text: [" + lines(text->Text, false) + "]";
    }
    // Gives the same JSON shape as an unknown application, with an empty block_sizes list.
    if (const auto* app = dynamic_cast<const TGIFApplicationExtension*>(&e)) {
        if (json)
            return "{\"type\": \"application\", \"identifier\": " + jsonString(identifierOf(*app)) + ", \"block_sizes\": []}";
        return "application: identifier " + quoted(identifierOf(*app));
    }
    // The fallback for any other extension shows only its label. For example, 0x99 gives {"type":
    // "label_99"} or "extension 0x99".
    std::snprintf(buf, sizeof buf, json ? "{\"type\": \"label_%02x\"}" : "extension 0x%02X", e.Label());
    return buf;
}

// Prints the listing in full even when reading failed part-way. A read error is reported
// afterwards and turns the exit status into 1.
int runInfo(const CliArguments& arguments)
{
    const bool json = arguments.has("--json");
    // Throws a usage error when FILE is missing or when more than one operand is given.
    const std::string& path = arguments.onlyOperand("FILE");

    // The warnings go to standard error as for every subcommand, and into the listing.
    const TGIFLoadResult read = readGifFile(path);
    // Read from the file's own first bytes, separately from the GIF library's parse.
    const std::string version = versionOf(path);
    // These references point into read, which lives until the function returns.
    const TGIFImage& image = *read.Image;
    const std::vector<std::string>& warnings = read.Warnings;
    const std::string& error = read.Error;

    const TGIFHeader& h = image.Header();
    const TGIFImageList& frames = image.Images();
    if (json) {
        std::printf("{\n  \"version\": %s,\n  \"width\": %d,\n  \"height\": %d,\n  \"packed_fields\": %d,\n"
                    "  \"background_index\": %d,\n  \"aspect_ratio\": %d,\n  \"global_colors\": %d,\n  \"images\": [",
                    jsonString(version).c_str(), h.ScreenWidth, h.ScreenHeight, h.PackedFields,
                    h.BackgroundIndex, h.AspectRatio, h.ColorMap().Count());
        for (int i = 0; i < frames.Count(); ++i) {
            const TGIFSubImage& f = frames.Items(i);
            // Each image after the first is preceded by a comma, so the array has no trailing
            // comma.
            std::printf("%s\n    {\"left\": %d, \"top\": %d, \"width\": %d, \"height\": %d, \"interlaced\": %s, "
                        "\"local_colors\": %d, \"empty\": %s, \"extensions\": [",
                        i ? "," : "", f.Left(), f.Top(), f.Width(), f.Height(), f.Interlaced() ? "true" : "false",
                        f.ColorMap().Count(), f.Empty() ? "true" : "false");
            for (int e = 0; e < f.Extensions().Count(); ++e)
                std::printf("%s\n      %s", e ? "," : "", describeExtension(f.Extensions().Items(e), true).c_str());
            // The newline and indent before "]" appear only when there were extensions, so an
            // empty list prints as "[]".
            std::printf("%s]}", f.Extensions().Count() ? "\n    " : "");
        }
        // With no images the array closes right away as "[]"; otherwise it closes on its own
        // indented line.
        std::printf("%s],\n  \"warnings\": [", frames.Count() ? "\n  " : "");
        for (std::size_t i = 0; i < warnings.size(); ++i)
            std::printf("%s%s", i ? ", " : "", jsonString(warnings[i]).c_str());
        // An empty error string prints as JSON null.
        std::printf("],\n  \"error\": %s\n}\n", error.empty() ? "null" : jsonString(error).c_str());
    } else {
        std::printf("version: %s\n", version.c_str());
        std::printf("logical screen: width %d, height %d, packed fields 0x%02X, background index %d, aspect ratio %d\n",
                    h.ScreenWidth, h.ScreenHeight, h.PackedFields, h.BackgroundIndex, h.AspectRatio);
        std::printf("global colors: %d\n", h.ColorMap().Count());
        for (int i = 0; i < frames.Count(); ++i) {
            const TGIFSubImage& f = frames.Items(i);
            std::printf("image %d: left %d, top %d, width %d, height %d, interlaced %s, local colors %d, empty %s\n", i,
                        f.Left(), f.Top(), f.Width(), f.Height(), f.Interlaced() ? "yes" : "no", f.ColorMap().Count(),
                        f.Empty() ? "yes" : "no");
            for (int e = 0; e < f.Extensions().Count(); ++e)
                std::printf("  %s\n", describeExtension(f.Extensions().Items(e), false).c_str());
        }
        for (const auto& w : warnings)
            std::printf("warning: %s\n", w.c_str());
    }
    if (!error.empty()) {
        printReadError(path, error);
        return 1;
    }
    return 0;
}

// --json has no value name, so the scanner refuses "--json=VALUE".
const CommandRegistration registration{CliCommand{
    "info",
    "info [--json] FILE",
    "Prints the block structure of the GIF file FILE: version, logical screen, global colour table,\n"
    "every image with its extensions, and the warnings reported while reading. --json prints the\n"
    "same as one JSON object. A read error still prints what was read (exit status 1).",
    {{"--json", ""}},
    runInfo,
}};

} // namespace
