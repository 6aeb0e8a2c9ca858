/*
 * Builds the messages of VideoError and names a video file's kind for the texts that take one. The
 * message is the reason, then the quoted file name, then the detail in brackets, each part only
 * when given.
 */
#include "video/conversion/video_error.h"

#include "video/conversion/video_formats.h"

#include <cctype>

namespace {

// With reason R, file F and detail D this gives "R: " plus F quoted, then " (D)"; an empty file or
// detail drops its part.
std::string composeMessage(const std::string& reason, const std::filesystem::path& file, const std::string& detail)
{
    std::string text = reason;
    if (!file.empty())
        text += ": " + quotedFileName(file);
    if (!detail.empty())
        text += " (" + detail + ")";
    return text;
}

} // namespace

VideoError::VideoError(const std::string& reason, const std::filesystem::path& file, const std::string& detail)
    : Exception(composeMessage(reason, file, detail)), reason_(reason)
{
}

std::string videoKind(const std::filesystem::path& file)
{
    std::string extension = file.extension().string();
    // extension() keeps the dot, so a size below 2 means no extension or a bare dot.
    if (extension.size() < 2)
        return "video";
    extension.erase(0, 1);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (!knownVideoExtension(extension))
        return "video";
    // WebM is the one kind written in mixed case; any other known extension is returned in
    // capitals, so "clip.Mp4" gives "MP4" when mp4 is known.
    if (extension == "webm")
        return "WebM";
    for (char& c : extension)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return extension;
}

std::string textForKind(const char* text, const std::filesystem::path& file)
{
    const std::string kind = videoKind(file);
    std::string result = text;
    // Only the first %s is replaced; a text without one is returned unchanged.
    if (const std::size_t at = result.find("%s"); at != std::string::npos)
        result.replace(at, 2, kind);
    return result;
}
