#pragma once
// The files the video converter offers to open: every file name extension the demuxers of
// FFmpeg's libraries on this machine declare, and the open dialog's filters made of them (one for
// all, one per common kind of video the libraries open, then all files).

#include <string>
#include <vector>

// Lower case, without the dot, sorted, each once: the extensions the demuxers declare, and
// those of the common kinds below whose demuxer is there (some demuxers, MPEG's, declare none).
std::vector<std::string> videoFileExtensions();
// Whether the libraries know the extension (lower case): one of the above, or the name of a
// demuxer (wav, gif, ...), which FFmpeg finds a file of by its content.
bool knownVideoExtension(const std::string& extension);

struct VideoFileFilter {
    std::string name;                    // "MP4 video", ...
    std::vector<std::string> extensions; // lower case, without the dot; empty: every file
};

// First "Video files" with every extension above; then the common kinds whose extensions the
// libraries open (AVI first, as the converter has always read it; then MP4, QuickTime,
// Matroska, WebM, MPEG, Flash video, Windows Media, Ogg), each with the extensions of it they
// open; last "All files".
std::vector<VideoFileFilter> videoFileFilters();

// A filter as a file dialog takes it: "MP4 video (*.mp4 *.m4v)", "All files (*)".
std::string filterText(const VideoFileFilter& filter);
