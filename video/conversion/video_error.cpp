#include "video/conversion/video_error.h"

namespace {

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
