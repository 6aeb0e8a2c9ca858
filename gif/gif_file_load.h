#pragma once
// Reading a GIF file together with the warnings its reading reports.
//
// The reader is tolerant: a damaged file (cut short, bad codes, blocks it does not know) is
// read as far as it goes, and each irregularity is reported once through the image's
// Warning/OnWarning while reading goes on. A program that opens a file for the user must show
// those warnings, or the user takes a damaged file for a sound one. These helpers collect
// them without any window: the editor shows them in one message box per file, zoetra-cli
// prints them on standard error.

#include "gif/gif_image.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class Stream;

// Collects the warnings an image reports while the collector lives: it becomes the image's
// OnWarning and gives the previous handler back when destroyed (also when an exception passes).
class TGIFWarningCollector {
public:
    explicit TGIFWarningCollector(TGIFImage& image);
    ~TGIFWarningCollector();
    TGIFWarningCollector(const TGIFWarningCollector&) = delete;
    TGIFWarningCollector& operator=(const TGIFWarningCollector&) = delete;

    // The warning texts (gifmsg) in the order they were reported.
    const std::vector<std::string>& Warnings() const { return warnings_; }
    std::vector<std::string> TakeWarnings() { return std::move(warnings_); }

private:
    TGIFImage& image_;
    TGIFWarning previous_;
    std::vector<std::string> warnings_;
};

struct TGIFLoadResult {
    // Never null: every frame read completely, also when Error is set.
    std::unique_ptr<TGIFImage> Image;
    // Every warning reported while reading, in order (empty for a well-formed file).
    std::vector<std::string> Warnings;
    // The text of the GIFException that ended reading; empty when the file was read to its end.
    std::string Error;
};

// Reads a GIF stream from its position. A GIFException is returned in Error; other exceptions
// (of the stream, or out of memory) pass on.
TGIFLoadResult LoadGIF(Stream& stream);
// Reads the GIF file at path. Errors of the file itself (missing, unreadable) pass on as the
// platform's exceptions; errors of its contents are returned in Error.
TGIFLoadResult LoadGIFFile(const std::filesystem::path& path);
