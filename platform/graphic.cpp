/*
 * Graphic's file loading and saving go through FileStream. GraphicFormats is one process-wide list
 * of formats keyed by extension, stored without a leading dot and in lower ASCII case, so ".JPG"
 * and "jpg" name the same entry.
 */
#include "platform/graphic.h"

#include "platform/ascii_case.h"
#include "platform/stream.h"

#include <algorithm>

void Graphic::loadFromFile(const std::filesystem::path& path)
{
    FileStream stream(path, FileStream::Mode::Read);
    loadFromStream(stream);
}

void Graphic::saveToFile(const std::filesystem::path& path) const
{
    FileStream stream(path, FileStream::Mode::Write);
    saveToStream(stream);
    // Reached only when saveToStream returned, so a save that throws is never committed.
    stream.commit();
}

void Graphic::setTransparent(bool value)
{
    // An unchanged value sends no changed() notification.
    if (transparent_ == value)
        return;
    transparent_ = value;
    changed();
}

namespace {
std::string normalizedExtension(std::string ext)
{
    if (!ext.empty() && ext[0] == '.')
        ext.erase(0, 1);
    return asciiLowered(std::move(ext));
}
} // namespace

GraphicFormats& GraphicFormats::instance()
{
    static GraphicFormats formats;
    return formats;
}

void GraphicFormats::registerFormat(GraphicFormat format)
{
    format.extension = normalizedExtension(format.extension);
    // Removing first keeps one entry per extension; the replacement goes to the end of the list.
    unregisterFormat(format.extension);
    formats_.push_back(std::move(format));
}

void GraphicFormats::unregisterFormat(const std::string& extension)
{
    const auto ext = normalizedExtension(extension);
    std::erase_if(formats_, [&](const GraphicFormat& f) { return f.extension == ext; });
}

const GraphicFormat* GraphicFormats::find(const std::string& extension) const
{
    const auto ext = normalizedExtension(extension);
    for (const auto& f : formats_)
        if (f.extension == ext)
            return &f;
    return nullptr;
}
