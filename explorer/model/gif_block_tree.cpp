/*
 * Turns a GIF image in memory into the explorer's node tree and the texts its nodes carry.
 * buildBlockTree walks the header, the global colour table and the frames, and asks blockKind for
 * the kind of every object. The kind picks the title (extensionTitle for extensions) and the
 * digest (blockSummary), and blockIcon maps the same kind to an icon. Nodes hold raw pointers into
 * the image, so a tree is only usable while that image lives unchanged. gifClassName names library
 * classes the way warnings name their source.
 */
#include "explorer/model/gif_block_tree.h"

#include "explorer/model/block_properties.h"
#include "explorer/model/explorer_messages.h"
#include "explorer/model/text_format.h"
#include "gif/gif_application_extension.h"
#include "gif/gif_comment_extension.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_sub_image.h"
#include "gif/gif_text_extension.h"
#include "gif/gif_trailer.h"

// Unknown breaks out to the default icon 3, and so would any value outside the enumerators.
int blockIcon(GIFBlockKind kind)
{
    switch (kind) {
    case GIFBlockKind::Image:
        return 0;
    case GIFBlockKind::Header:
        return 7;
    case GIFBlockKind::ColorMap:
        return 8;
    case GIFBlockKind::Frame:
        return 4;
    case GIFBlockKind::GraphicControl:
        return 9;
    case GIFBlockKind::PlainText:
        return 6;
    case GIFBlockKind::Comment:
        return 5;
    case GIFBlockKind::Loop:
        return 1;
    case GIFBlockKind::Application:
        return 2;
    case GIFBlockKind::Unknown:
        break;
    }
    return 3;
}

// The casts are tried in this order and the first match wins. TGIFAppExtNSLoop is tested before
// TGIFApplicationExtension, so a loop extension that is also an application extension gets Loop,
// not Application.
GIFBlockKind blockKind(const TGIFObject& object)
{
    if (dynamic_cast<const TGIFImage*>(&object))
        return GIFBlockKind::Image;
    if (dynamic_cast<const TGIFHeader*>(&object))
        return GIFBlockKind::Header;
    if (dynamic_cast<const TGIFColorMap*>(&object))
        return GIFBlockKind::ColorMap;
    if (dynamic_cast<const TGIFSubImage*>(&object))
        return GIFBlockKind::Frame;
    if (dynamic_cast<const TGIFGraphicControlExtension*>(&object))
        return GIFBlockKind::GraphicControl;
    if (dynamic_cast<const TGIFTextExtension*>(&object))
        return GIFBlockKind::PlainText;
    if (dynamic_cast<const TGIFCommentExtension*>(&object))
        return GIFBlockKind::Comment;
    if (dynamic_cast<const TGIFAppExtNSLoop*>(&object))
        return GIFBlockKind::Loop;
    if (dynamic_cast<const TGIFApplicationExtension*>(&object))
        return GIFBlockKind::Application;
    return GIFBlockKind::Unknown;
}

// Unknown and the kinds that are not extensions (Image, Header, ColorMap, Frame) all fall to the
// default and get "Unknown extension".
std::string extensionTitle(GIFBlockKind kind)
{
    switch (kind) {
    case GIFBlockKind::GraphicControl:
        return explorermsg::GraphicControlNode;
    case GIFBlockKind::PlainText:
        return explorermsg::TextNode;
    case GIFBlockKind::Comment:
        return explorermsg::CommentNode;
    case GIFBlockKind::Loop:
        return explorermsg::LoopNode;
    case GIFBlockKind::Application:
        return explorermsg::ApplicationNode;
    default:
        return explorermsg::UnknownNode;
    }
}

GIFBlockNode buildBlockTree(TGIFImage& image, const std::string& rootTitle)
{
    // Each node is built as {kind, title, summary, object, warnings}. Warnings start empty and
    // children are filled in below.
    GIFBlockNode root{GIFBlockKind::Image, rootTitle, blockSummary(image), &image, {}};
    const int frames = image.Images().Count();
    // Room for the header and the global palette besides one node per frame.
    root.children.reserve(std::size_t(frames) + 2);
    root.children.push_back(
        {GIFBlockKind::Header, explorermsg::HeaderNode, blockSummary(image.Header()), &image.Header(), {}});
    // A global table with no colours gets no node, so the first frame is then child 1 instead of
    // 2.
    if (image.GlobalColorMap().Count() > 0)
        root.children.push_back({GIFBlockKind::ColorMap, explorermsg::GlobalPaletteNode,
                                 blockSummary(image.GlobalColorMap()), &image.GlobalColorMap(), {}});
    for (int i = 0; i < frames; ++i) {
        TGIFSubImage& frame = image.Images().Items(i);
        // Frame titles count from 0, so the first frame is "Image 0".
        GIFBlockNode node{GIFBlockKind::Frame, formatText(explorermsg::ImageNode, i), blockSummary(frame), &frame, {}};
        if (frame.ColorMap().Count() > 0)
            node.children.push_back({GIFBlockKind::ColorMap, explorermsg::LocalPaletteNode,
                                     blockSummary(frame.ColorMap()), &frame.ColorMap(), {}});
        // Extensions keep the order of the frame's list and come after the local palette node when
        // there is one.
        for (int e = 0; e < frame.Extensions().Count(); ++e) {
            TGIFExtension& extension = frame.Extensions().Items(e);
            const GIFBlockKind kind = blockKind(extension);
            node.children.push_back({kind, extensionTitle(kind), blockSummary(extension), &extension, {}});
        }
        root.children.push_back(std::move(node));
    }
    return root;
}

std::string blockSummary(TGIFObject& object)
{
    // Each case casts down to the class that blockKind found, so every static_cast matches the
    // object's real type.
    switch (blockKind(object)) {
    case GIFBlockKind::Image: {
        auto& image = static_cast<TGIFImage&>(object);
        return formatText(explorermsg::ImageSummary, image.GetWidth(), image.GetHeight(), image.Images().Count());
    }
    case GIFBlockKind::Header: {
        auto& header = static_cast<TGIFHeader&>(object);
        return formatText(explorermsg::ScreenSummary, int(header.ScreenWidth), int(header.ScreenHeight));
    }
    case GIFBlockKind::ColorMap:
        return formatText(explorermsg::Colors, static_cast<TGIFColorMap&>(object).Count());
    case GIFBlockKind::Frame: {
        auto& frame = static_cast<TGIFSubImage&>(object);
        std::string text = formatText(explorermsg::FrameSummary, frame.Width(), frame.Height(), frame.Left(), frame.Top());
        // The delay is in hundredths of a second: a Delay of 4 shows as "40 mS", followed by the
        // disposal name (4 to 7 show as "Undefined (n)").
        if (const TGIFGraphicControlExtension* gce = frame.GraphicControl)
            text += "  " + formatText(explorermsg::Milliseconds, int(gce->Delay()) * 10) + "  " +
                    disposalName(gce->Disposal());
        if (frame.Interlaced())
            text += explorermsg::InterlacedSummary;
        if (frame.Empty())
            text += explorermsg::EmptySummary;
        return text;
    }
    case GIFBlockKind::GraphicControl: {
        auto& gce = static_cast<TGIFGraphicControlExtension&>(object);
        std::string text = formatText(explorermsg::Milliseconds, int(gce.Delay()) * 10);
        if (gce.Transparent())
            text += formatText(explorermsg::TransparentSummary, int(gce.TransparentColorIndex()));
        return text;
    }
    case GIFBlockKind::Loop: {
        const int loops = static_cast<TGIFAppExtNSLoop&>(object).Loops;
        // A loop count of 0 means forever; 3 gives "3 loops".
        return loops == 0 ? std::string(explorermsg::LoopForever) : formatText(explorermsg::LoopTimes, loops);
    }
    case GIFBlockKind::Application:
        // The identifier and authentication code are joined with no separator.
        return static_cast<TGIFApplicationExtension&>(object).ApplicationIdentifier() +
               static_cast<TGIFApplicationExtension&>(object).AuthenticationCode();
    case GIFBlockKind::Comment: {
        const auto& lines = static_cast<TGIFCommentExtension&>(object).Text;
        // Only the first line of a comment is used. Characters outside ' ' to '~' become spaces,
        // and a line longer than 40 characters is cut to 40 followed by "...", so the digest stays
        // one line of at most 43 characters.
        std::string first = lines.empty() ? std::string() : lines.front();
        for (char& c : first)
            if (c < ' ' || c > '~')
                c = ' ';
        return first.size() > 40 ? first.substr(0, 40) + "..." : first;
    }
    default:
        return {};
    }
}

int countNodes(const GIFBlockNode& node)
{
    // Counts this node plus, recursively, every descendant, so a leaf gives 1.
    int n = 1;
    for (const GIFBlockNode& child : node.children)
        n += countNodes(child);
    return n;
}

std::string gifClassName(const TGIFObject* object)
{
    if (!object)
        return "TGIFObject";
    // Extensions give their own class name through Class(), so no extension class needs a cast of
    // its own here. The other objects are matched in turn, and null or anything unmatched gives
    // "TGIFObject".
    if (const auto* extension = dynamic_cast<const TGIFExtension*>(object))
        return extension->Class().Name;
    if (dynamic_cast<const TGIFImage*>(object))
        return "TGIFImage";
    if (dynamic_cast<const TGIFHeader*>(object))
        return "TGIFHeader";
    if (dynamic_cast<const TGIFSubImage*>(object))
        return "TGIFSubImage";
    if (dynamic_cast<const TGIFGlobalColorMap*>(object))
        return "TGIFGlobalColorMap";
    if (dynamic_cast<const TGIFLocalColorMap*>(object))
        return "TGIFLocalColorMap";
    if (dynamic_cast<const TGIFExtensionList*>(object))
        return "TGIFExtensionList";
    if (dynamic_cast<const TGIFImageList*>(object))
        return "TGIFImageList";
    if (dynamic_cast<const TGIFTrailer*>(object))
        return "TGIFTrailer";
    return "TGIFObject";
}
