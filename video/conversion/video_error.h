#pragma once
// VideoError: a failure of reading or writing a video. reason() is the fixed text of what
// failed ("Failed to open AVI file", ...), so callers and tests can tell the failures apart;
// what() adds the file it concerns and, when the library gave one, its own explanation, so
// the person reading the message knows which file to look at.

#include "platform/exceptions.h"

#include <filesystem>
#include <string>

// The kind of a video file as its messages name it: its extension in capitals ("AVI", "MP4",
// "MKV", "MOV"; "WebM" as it is written) when FFmpeg's libraries know it (video_formats.h), else
// "video".
std::string videoKind(const std::filesystem::path& file);
// text (a message of video_messages.h with one %s) with the kind of file put in.
std::string textForKind(const char* text, const std::filesystem::path& file);

class VideoError : public Exception {
public:
    VideoError(const std::string& reason, const std::filesystem::path& file, const std::string& detail = {});

    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};
