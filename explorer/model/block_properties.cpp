/*
 * Builds the name and value rows of the property list for a selected GIF block. blockProperties
 * chooses a row builder by the block's kind and casts the object to the matching type. Numbers are
 * written in decimal, and yes/no words and names come from explorermsg. Texts taken from the file
 * show each non-printable byte as a dot. Colour-depth rows appear only for positive values, and an
 * unknown kind gives no rows.
 */
#include "explorer/model/block_properties.h"

#include "explorer/model/explorer_messages.h"
#include "explorer/model/text_format.h"
#include "gif/gif_application_extension.h"
#include "gif/gif_comment_extension.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_sub_image.h"
#include "gif/gif_text_extension.h"

#include <filesystem>

namespace {

std::string yesNo(bool value) { return value ? explorermsg::Yes : explorermsg::No; }
std::string number(long long value) { return std::to_string(value); }

// "ColorResolution" and "BitsPerPixel" of a table, each only when above 0.
void addTableDepth(std::vector<PropertyRow>& rows, int colorResolution, int bitsPerPixel)
{
    // The count is 2 << r, which is 2 to the power r + 1, so r = 7 shows 256 colours; this is why
    // headerRows passes bits - 1.
    if (colorResolution > 0)
        rows.push_back({"ColorResolution", formatText(explorermsg::Colors, 2 << colorResolution)});
    if (bitsPerPixel > 0)
        rows.push_back({"BitsPerPixel", formatText(explorermsg::Bits, bitsPerPixel)});
}

std::string printable(const std::string& text)
{
    std::string shown;
    // Only bytes from space to tilde are kept and every other byte becomes one dot, so the shown
    // text has exactly as many characters as the input; bytes of a UTF-8 sequence are negative as
    // char and also become dots.
    for (const char c : text)
        shown += (c >= ' ' && c <= '~') ? c : '.';
    return shown;
}

std::vector<PropertyRow> imageRows(TGIFImage& image, const std::string& fileName)
{
    std::vector<PropertyRow> rows;
    // Only the last path component is shown, so a full path such as a/b/x.gif shows x.gif, and an
    // empty name shows an empty value.
    rows.push_back({"Filename", std::filesystem::path(fileName).filename().string()});
    rows.push_back({"Frames", number(image.Images().Count())});
    // A palette counts as present only when it holds at least one colour; the same rule applies to
    // a frame's local palette.
    rows.push_back({"Global Palette", yesNo(image.GlobalColorMap().Count() > 0)});
    addTableDepth(rows, image.ColorResolution(), image.BitsPerPixel());
    return rows;
}

std::vector<PropertyRow> frameRows(TGIFSubImage& frame)
{
    std::vector<PropertyRow> rows{
        {"Left", number(frame.Left())},
        {"Top", number(frame.Top())},
        {"Width", number(frame.Width())},
        {"Height", number(frame.Height())},
        {"Interlaced", yesNo(frame.Interlaced())},
        {"Extensions", number(frame.Extensions().Count())},
        {"Local Palette", yesNo(frame.ColorMap().Count() > 0)},
    };
    addTableDepth(rows, frame.ColorResolution(), frame.BitsPerPixel());
    return rows;
}

std::vector<PropertyRow> headerRows(TGIFHeader& header)
{
    // The version the image needs (the header alone knows nothing of the frames' extensions,
    // which make an animation 89a).
    const TGIFImage* image = header.Image();
    // Without an owning image, the header's own requirement decides, and any result other than
    // fv87a is shown as 89a.
    const bool v87 = (image ? image->RequiredVersion() : header.RequiredVersion()) == fv87a;
    const int bits = header.ColorMap().BitsPerPixel();
    std::vector<PropertyRow> rows{
        {"Version", v87 ? explorermsg::Version87a : explorermsg::Version89a},
        {"Width", number(header.ScreenWidth)},
        {"Height", number(header.ScreenHeight)},
        {"BackGroundColor", number(header.BackgroundIndex)},
        {"AspectRatio", number(header.AspectRatio)},
    };
    // With an 8-bit table this adds 256 colours and 8 bits; with 0 bits neither row appears.
    addTableDepth(rows, bits - 1, bits);
    return rows;
}

std::vector<PropertyRow> graphicControlRows(const TGIFGraphicControlExtension& gce)
{
    // The stored delay is in tens of milliseconds, so a delay of 5 shows as 50 ms; the int()
    // conversion makes the multiplication signed.
    return {
        {"Delay", formatText(explorermsg::Milliseconds, int(gce.Delay()) * 10)},
        {"Transparent", yesNo(gce.Transparent())},
        {"TransparentColor", number(gce.TransparentColorIndex())},
        {"Prompt", yesNo(gce.UserInput())},
        {"Disposal", disposalName(gce.Disposal())},
    };
}

std::vector<PropertyRow> plainTextRows(const TGIFTextExtension& text)
{
    std::vector<PropertyRow> rows{
        {"Left", number(text.Left)},
        {"Top", number(text.Top)},
        {"GridWidth", number(text.GridWidth)},
        {"GridHeight", number(text.GridHeight)},
        {"CharWidth", number(text.CharWidth)},
        {"CharHeight", number(text.CharHeight)},
        {"ForegroundColor", number(text.ForegroundColorIndex)},
        {"BackgroundColor", number(text.BackgroundColorIndex)},
    };
    // The lines are joined with no separator between them, so the single Text value does not show
    // where one line ends and the next begins.
    std::string joined;
    for (const std::string& line : text.Text)
        joined += line;
    rows.push_back({"Text", printable(joined)});
    return rows;
}

std::vector<PropertyRow> applicationRows(const TGIFApplicationExtension& extension)
{
    std::vector<PropertyRow> rows{
        {"Identifier", printable(extension.ApplicationIdentifier())},
        {"Authentication", printable(extension.AuthenticationCode())},
    };
    // Only an unknown application extension gets a block count; a recognised extension shows just
    // its identifier and authentication code.
    if (const auto* unknown = dynamic_cast<const TGIFUnknownAppExtension*>(&extension))
        rows.push_back({"Data Blocks", number(std::int64_t(unknown->Blocks.size()))});
    return rows;
}

} // namespace

std::string disposalName(int disposal)
{
    // Disposals 0 to 3 have names; any other value, for example 7, is shown through
    // UndefinedDisposal together with its number.
    if (disposal >= 0 && disposal < 4)
        return explorermsg::DisposalNames[disposal];
    return formatText(explorermsg::UndefinedDisposal, disposal);
}

std::string severityName(int severity)
{
    // Severities 0 to 2 have names, and every other value, including a negative one, is formatted
    // with its number.
    if (severity >= 0 && severity < 3)
        return explorermsg::SeverityNames[severity];
    return formatText(explorermsg::UnknownSeverity, severity);
}

std::vector<PropertyRow> blockProperties(TGIFObject& object, const std::string& fileName)
{
    // Each static_cast depends on blockKind reporting the object's real type; Unknown breaks out
    // of the switch and returns an empty list.
    switch (blockKind(object)) {
    case GIFBlockKind::Image:
        return imageRows(static_cast<TGIFImage&>(object), fileName);
    case GIFBlockKind::Header:
        return headerRows(static_cast<TGIFHeader&>(object));
    case GIFBlockKind::ColorMap: {
        const auto& table = static_cast<const TGIFColorMap&>(object);
        return {{"Count", number(table.Count())},
                {"Optimized", yesNo(table.Sorted())},
                {"BitsPerPixel", number(table.BitsPerPixel())}};
    }
    case GIFBlockKind::Frame:
        return frameRows(static_cast<TGIFSubImage&>(object));
    case GIFBlockKind::GraphicControl:
        return graphicControlRows(static_cast<const TGIFGraphicControlExtension&>(object));
    case GIFBlockKind::PlainText:
        return plainTextRows(static_cast<const TGIFTextExtension&>(object));
    case GIFBlockKind::Comment:
        // The row counts the stored text entries of the comment, not the line breaks inside them.
        return {{"Lines", number(std::int64_t(static_cast<const TGIFCommentExtension&>(object).Text.size()))}};
    case GIFBlockKind::Loop:
        return {{"Loops", number(static_cast<const TGIFAppExtNSLoop&>(object).Loops)}};
    case GIFBlockKind::Application:
        return applicationRows(static_cast<const TGIFApplicationExtension&>(object));
    case GIFBlockKind::Unknown:
        break;
    }
    return {};
}
