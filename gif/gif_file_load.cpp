#include "gif/gif_file_load.h"

#include "platform/stream.h"

#include <utility>

TGIFWarningCollector::TGIFWarningCollector(TGIFImage& image) : image_(image), previous_(std::move(image.OnWarning))
{
    image_.OnWarning = [this](const TGIFObject*, int, const std::string& message) { warnings_.push_back(message); };
}

TGIFWarningCollector::~TGIFWarningCollector()
{
    image_.OnWarning = std::move(previous_);
}

TGIFLoadResult LoadGIF(Stream& stream)
{
    TGIFLoadResult result;
    result.Image = std::make_unique<TGIFImage>();
    TGIFWarningCollector collector(*result.Image);
    try {
        result.Image->LoadFromStream(stream);
    } catch (const GIFException& e) {
        result.Error = e.what();
    }
    result.Warnings = collector.TakeWarnings();
    return result;
}

TGIFLoadResult LoadGIFFile(const std::filesystem::path& path)
{
    // Read from the file itself: the frames keep their coded data, and a copy of the whole file
    // beside them would double what a long animation holds.
    FileStream stream(path, FileStream::Mode::Read);
    return LoadGIF(stream);
}
