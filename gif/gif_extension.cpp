/*
 * Reads and writes the two-byte header shared by GIF extension blocks and keeps registries mapping
 * a block label, or an application identifier, to the class that reads it. It also loads the run
 * of extensions that comes before an image or the trailer. For each block it looks up the label
 * and lets the class refine itself by reading ahead. It then rewinds and hands the whole block to
 * the created extension.
 */
#include "gif/gif_extension.h"

#include "gif/gif_application_extension.h"
#include "gif/gif_comment_extension.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_messages.h"
#include "gif/gif_stream_io.h"
#include "gif/gif_sub_image.h"
#include "gif/gif_text_extension.h"
#include "platform/stream.h"

#include <cstring>
#include <utility>
#include <vector>

// An extension outside a frame gets no image.
TGIFExtension::TGIFExtension(TGIFSubImage* frame) : TGIFItem(frame ? frame->Image() : nullptr), subImage_(frame) {}

TGIFExtension::~TGIFExtension() = default;

const TGIFExtensionClass* TGIFExtension::DefaultResolve(const TGIFExtensionClass* self, Stream&)
{
    return self;
}

// Checks the introducer 0x21 and that the label read equals this class's Label; subclasses read
// the body.
void TGIFExtension::LoadFromStream(Stream& stream)
{
    std::uint8_t bytes[2];
    gifio::readExact(stream, bytes, 2);
    if (bytes[0] != 0x21)
        throw GIFException(gifmsg::InvalidExtensionIntroducer);
    if (bytes[1] != Label())
        throw GIFException(gifmsg::ExtensionLabelMismatch);
}

void TGIFExtension::SaveToStream(Stream& stream) const
{
    const std::uint8_t bytes[2] = {0x21, Label()};
    stream.writeBuffer(bytes, 2);
}

// Registries -------------------------------------------------------------------------------

namespace {

std::vector<std::pair<std::uint8_t, const TGIFExtensionClass*>>& extensionRegistry()
{
    static std::vector<std::pair<std::uint8_t, const TGIFExtensionClass*>> registry = {
        {0x01, &TGIFTextExtension::ClassInfo},
        {0xF9, &TGIFGraphicControlExtension::ClassInfo},
        {0xFE, &TGIFCommentExtension::ClassInfo},
        {0xFF, &TGIFApplicationExtension::ClassInfo},
    };
    return registry;
}

std::vector<std::pair<std::string, const TGIFExtensionClass*>>& appExtensionRegistry()
{
    static std::vector<std::pair<std::string, const TGIFExtensionClass*>> registry = {
        {"NETSCAPE2.0", &TGIFAppExtNSLoop::ClassInfo},
        {"ANIMEXTS1.0", &TGIFAppExtNSLoop::ClassInfo},
    };
    return registry;
}

} // namespace

void RegisterExtension(std::uint8_t label, const TGIFExtensionClass* cls)
{
    // Registrations are appended and searched from the end, so a later class for a label overrides
    // earlier and built-in ones.
    extensionRegistry().emplace_back(label, cls);
}

const TGIFExtensionClass* FindExtension(std::uint8_t label)
{
    const auto& registry = extensionRegistry();
    for (auto it = registry.rbegin(); it != registry.rend(); ++it)
        if (it->first == label)
            return it->second;
    return nullptr;
}

void RegisterAppExtension(const std::string& identifier, const TGIFExtensionClass* cls)
{
    // Identifiers are cut to 11 bytes. A shorter one is stored but never matches, because
    // FindAppExtension compares only 11-byte entries.
    appExtensionRegistry().emplace_back(identifier.substr(0, 11), cls);
}

const TGIFExtensionClass* FindAppExtension(const std::uint8_t* identifier)
{
    const auto& registry = appExtensionRegistry();
    for (auto it = registry.rbegin(); it != registry.rend(); ++it)
        if (it->first.size() == 11 && std::memcmp(it->first.data(), identifier, 11) == 0)
            return it->second;
    return nullptr;
}

// Extension list ---------------------------------------------------------------------------

TGIFExtension& TGIFExtensionList::Items(int index) const
{
    return static_cast<TGIFExtension&>(TGIFList::Items(index));
}

int TGIFExtensionList::Add(std::unique_ptr<TGIFExtension> extension)
{
    return TGIFList::Add(std::move(extension));
}

void TGIFExtensionList::LoadFromStream(Stream& stream, TGIFSubImage* parent)
{
    int b = stream.readByte();
    if (b < 0)
        return;
    // Stops at an image separator or the trailer, which is stepped back below so the caller reads
    // it. At the end of the stream it returns without stepping back.
    while (b != 0x2C && b != 0x3B) {
        // Any other byte ends the list with a warning and is also left for the caller.
        if (b != 0x21) {
            Warning(1, gifmsg::InvalidExtensionIntroducer);
            break;
        }
        // Saves the position just after the introducer, so that resolving the class can read ahead
        // and then rewind.
        const std::int64_t position = stream.position();
        const int label = stream.readByte();
        if (label < 0) {
            // The file ends with the introducer.
            Warning(1, gifmsg::PrematureEnd);
            return;
        }
        const TGIFExtensionClass* cls = FindExtension(std::uint8_t(label));
        if (!cls) {
            // A label no class reads (other decoders pass over such blocks too): its data
            // sub-blocks are skipped and the block is not kept.
            Warning(1, gifmsg::UnknownExtensionSkipped);
            if (!gifio::skipSubBlocks(stream)) {
                Warning(1, gifmsg::PrematureEnd);
                return;
            }
            b = stream.readByte();
            if (b < 0)
                return;
            continue;
        }
        // ResolveClass may read ahead to choose a more specific class. Resolution repeats until a
        // class returns itself, and null means the stream ended.
        while (cls) {
            const TGIFExtensionClass* resolved = cls->ResolveClass(cls, stream);
            if (resolved == cls)
                break;
            cls = resolved;
        }
        stream.setPosition(position);
        // A known label whose class cannot be resolved: the stream ends inside the block.
        if (!cls)
            throw GIFException(gifmsg::PrematureEnd);
        // Moves back onto the introducer, so the extension's LoadFromStream checks both header
        // bytes itself.
        gifio::stepBack(stream);
        std::unique_ptr<TGIFExtension> extension = cls->Create(parent);
        extension->LoadFromStream(stream);
        Add(std::move(extension));
        b = stream.readByte();
        if (b < 0)
            return;
    }
    gifio::stepBack(stream);
}
