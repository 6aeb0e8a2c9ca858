/*
 * Gathers the warnings of a read into distinct entries and turns them into one report text.
 * imageNumberOf finds a sender's image by going from an extension, extension list or local colour
 * table to its frame, then looking that frame up in the image's list. add keys entries by source,
 * severity and message, counting repeats and recording each image once. messageText puts the
 * images an entry concerns before its message, and report joins all entries. attachWarnings copies
 * messages onto the tree's frame nodes by counting those nodes in order.
 */
#include "explorer/model/read_warnings.h"

#include "explorer/model/block_properties.h"
#include "explorer/model/explorer_messages.h"
#include "explorer/model/gif_block_tree.h"
#include "explorer/model/text_format.h"
#include "gif/gif_color_map.h"
#include "gif/gif_extension.h"
#include "gif/gif_extension_list.h"
#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif/gif_sub_image.h"

#include <algorithm>

namespace {

// How many image numbers messageText writes out before it only counts the rest.
constexpr std::size_t kNamedImages = 6;

} // namespace

int imageNumberOf(const TGIFObject* sender)
{
    // A frame sender is used as it is. The casts below swap an extension, extension list or local
    // table for its frame, and any other sender leaves null, which gives -1.
    const TGIFSubImage* frame = dynamic_cast<const TGIFSubImage*>(sender);
    if (const auto* extension = dynamic_cast<const TGIFExtension*>(sender))
        frame = extension->SubImage();
    else if (const auto* list = dynamic_cast<const TGIFExtensionList*>(sender))
        frame = list->SubImage();
    else if (const auto* table = dynamic_cast<const TGIFLocalColorMap*>(sender))
        frame = table->SubImage();
    if (frame == nullptr || frame->Image() == nullptr)
        return -1;
    const TGIFImageList& frames = frame->Image()->Images();
    const int index = frames.IndexOf(frame);
    // A frame not yet in the list is the one being read, and it will take the next index, which
    // equals Count.
    return index >= 0 ? index : frames.Count();
}

void ReadWarnings::add(const TGIFObject* sender, int severity, const std::string& message)
{
    add(gifClassName(sender), severity, message, imageNumberOf(sender));
}

void ReadWarnings::add(const std::string& source, int severity, const std::string& message, int image)
{
    ReadWarning* found = nullptr;
    // Linear search: the first entry equal in source, severity and message takes the repeat.
    for (ReadWarning& entry : entries_)
        if (entry.source == source && entry.severity == severity && entry.message == message) {
            found = &entry;
            ++found->count;
            break;
        }
    if (found == nullptr) {
        entries_.push_back(ReadWarning{source, severity, message, {}, 1});
        found = &entries_.back();
    }
    // An image is recorded only once however often it repeats, so images.size() can be smaller
    // than count.
    if (image >= 0 && std::find(found->images.begin(), found->images.end(), image) == found->images.end())
        found->images.push_back(image);
}

std::string ReadWarnings::messageText(const ReadWarning& entry)
{
    std::string text;
    const std::vector<int>& images = entry.images;
    if (images.size() == 1) {
        text = formatText(explorermsg::ImageNode, images[0]) + ": ";
    } else if (!images.empty()) {
        // At most six named; the rest counted.
        const std::size_t named = images.size() <= kNamedImages ? images.size() - 1 : kNamedImages;
        text = explorermsg::ImagesWord;
        for (std::size_t i = 0; i < named; ++i)
            text += (i == 0 ? " " : ", ") + std::to_string(images[i]);
        text += images.size() <= kNamedImages ? formatText(explorermsg::AndLast, images.back())
                                               : formatText(explorermsg::AndMore, int(images.size() - named));
        text += ": ";
    }
    text += entry.message;
    // The repeat note appears only when count exceeds the number of images listed (at least 1).
    // With three images and count 5 it adds RepeatedTimes with 5; with three images and count 3 it
    // adds nothing.
    if (entry.count > std::max<int>(1, int(images.size())))
        text += formatText(explorermsg::RepeatedTimes, entry.count);
    return text;
}

int ReadWarnings::total() const
{
    int n = 0;
    for (const ReadWarning& entry : entries_)
        n += entry.count;
    return n;
}

std::string ReadWarnings::report() const
{
    std::string text = explorermsg::WarningTitle;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const ReadWarning& entry = entries_[i];
        // The first entry follows the title on the next line, and each later one gets an empty
        // line before it.
        text += i == 0 ? "\n" : "\n\n";
        text += explorermsg::WarningSource + entry.source + "\n";
        text += explorermsg::WarningSeverity + severityName(entry.severity) + "\n";
        text += explorermsg::WarningMessage + messageText(entry);
    }
    return text;
}

void attachWarnings(GIFBlockNode& root, const ReadWarnings& warnings)
{
    // Image numbers follow the order of the Frame children, so the n-th frame node receives the
    // warnings recorded for image n. Children of other kinds are skipped without counting.
    int image = 0;
    for (GIFBlockNode& node : root.children) {
        if (node.kind != GIFBlockKind::Frame)
            continue;
        for (const ReadWarning& entry : warnings.entries())
            if (std::find(entry.images.begin(), entry.images.end(), image) != entry.images.end())
                node.warnings.push_back(entry.message);
        ++image;
    }
}
