/*
 * Lists the file extensions the installed FFmpeg demuxers open and builds the open dialog's
 * filters from them. A fixed table of common kinds adds extensions some demuxers do not declare
 * and gives each kind its own filter, in the table's order, whenever its demuxer is present.
 * knownVideoExtension caches the list on first use; videoFileExtensions and videoFileFilters ask
 * the libraries again on each call.
 */
#include "video/conversion/video_formats.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cctype>
#include <set>

namespace {

struct CommonKind {
    const char* name;
    const char* demuxer; // the FFmpeg demuxer that opens it
    std::vector<std::string> extensions;
};

const std::vector<CommonKind>& commonKinds()
{
    // The order here is the order of the filters after "Video files".
    static const std::vector<CommonKind> kinds = {
        {"AVI file", "avi", {"avi"}},
        {"MP4 video", "mov", {"mp4", "m4v"}},
        {"QuickTime movie", "mov", {"mov", "qt"}},
        {"Matroska video", "matroska", {"mkv"}},
        {"WebM video", "matroska", {"webm"}},
        {"MPEG video", "mpeg", {"mpg", "mpeg", "vob"}},
        {"MPEG transport stream", "mpegts", {"ts", "m2ts"}},
        {"Flash video", "flv", {"flv"}},
        {"Windows Media video", "asf", {"wmv", "asf"}},
        {"Ogg video", "ogg", {"ogv"}},
    };
    return kinds;
}

bool hasDemuxer(const char* name) { return av_find_input_format(name) != nullptr; }

} // namespace

std::vector<std::string> videoFileExtensions()
{
    std::set<std::string> found;
    void* state = nullptr;
    while (const AVInputFormat* format = av_demuxer_iterate(&state)) {
        if (format->extensions == nullptr)
            continue;
        std::string list = format->extensions;
        std::size_t start = 0;
        // Using <= lets the piece after the last comma be taken: "mp4,m4a,3gp" gives three pieces,
        // and a trailing comma gives an empty piece that is skipped.
        while (start <= list.size()) {
            const std::size_t comma = std::min(list.find(',', start), list.size());
            std::string extension = list.substr(start, comma - start);
            start = comma + 1;
            // Only pieces made entirely of letters and digits are kept, so an entry with a dot,
            // space or other sign is dropped whole.
            const bool plain = !extension.empty() && std::all_of(extension.begin(), extension.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) != 0;
            });
            if (!plain)
                continue;
            for (char& c : extension)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            found.insert(extension);
        }
    }
    for (const CommonKind& kind : commonKinds())
        if (hasDemuxer(kind.demuxer))
            found.insert(kind.extensions.begin(), kind.extensions.end());
    // The set both removes duplicates and sorts, which the binary search in knownVideoExtension
    // relies on.
    return {found.begin(), found.end()};
}

bool knownVideoExtension(const std::string& extension)
{
    // Built once on the first call; demuxers are not looked up again for the list afterwards.
    static const std::vector<std::string> known = videoFileExtensions();
    // A demuxer name such as gif is accepted even when no demuxer declares it as an extension.
    return std::binary_search(known.begin(), known.end(), extension) ||
           (!extension.empty() && hasDemuxer(extension.c_str()));
}

std::vector<VideoFileFilter> videoFileFilters()
{
    std::vector<VideoFileFilter> filters{{"Video files", videoFileExtensions()}};
    for (const CommonKind& kind : commonKinds())
        if (hasDemuxer(kind.demuxer))
            filters.push_back({kind.name, kind.extensions});
    filters.push_back({"All files", {}});
    return filters;
}

std::string filterText(const VideoFileFilter& filter)
{
    std::string text = filter.name + " (";
    if (filter.extensions.empty())
        text += "*";
    for (std::size_t i = 0; i < filter.extensions.size(); ++i)
        text += (i == 0 ? "*." : " *.") + filter.extensions[i];
    return text + ")";
}
