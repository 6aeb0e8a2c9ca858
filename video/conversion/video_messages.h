#pragma once
// The fixed texts of the video conversions and their windows: the errors of reading and writing
// videos, the limits' messages and the windows' captions, in one place.

namespace videomsg {

// Reading a video. %s stands for the kind of the file read (videoKind, video_error.h: "AVI",
// "MP4", "MKV", ...), so an AVI file gets the converter's old texts word for word and any other
// file is called what it is.
inline constexpr const char* OpenFileFailed = "Failed to open %s file";
inline constexpr const char* OpenStreamFailed = "Failed to open %s stream";
inline constexpr const char* StreamInfoFailed = "Failed to get %s stream info";
inline constexpr const char* StartDecompressionFailed = "Failed to start %s decompression";
inline constexpr const char* DecompressFrameFailed = "Failed to decompress %s frame";
// A stream that stops before its header's length (a file cut short): the frames read are kept.
// The frames made, then the frames the chosen part of the video should have given.
inline constexpr const char* EndsEarly = "the video ends early: %lld of %lld frames";

// Writing an AVI file.
inline constexpr const char* CreateFileFailed = "Failed to create AVI file";
inline constexpr const char* BitmapInfoFailed = "Failed to retrieve bitmap info";
inline constexpr const char* CreateStreamFailed = "Failed to create AVI stream";
inline constexpr const char* SetFormatFailed = "Failed to set AVI stream format";
inline constexpr const char* AddFrameFailed = "Failed to add frame to AVI";
inline constexpr const char* AviTooLarge =
    "The AVI file would be larger than the 4 GB its RIFF sizes can hold; use a shorter or smaller animation";

// Limits of the conversion to GIF.
inline constexpr const char* FrameTooLarge = "The video frame is larger than a GIF frame may be";
inline constexpr const char* GifTooLarge =
    "The GIF would hold more pixels than the converter keeps in memory; convert a shorter part "
    "of the video, or a smaller size, or use zoetra-cli video2gif, which writes the frames as it goes";
inline constexpr const char* NoFrames = "The video holds no frame in the chosen time";

// The windows.
inline constexpr const char* CannotPreview = "Cannot preview %s"; // the kind, as above
inline constexpr const char* AviToGifCaption = "AVI to GIF converter";
// The video converter's choice of the part converted, as zoetra-cli video2gif offers it.
inline constexpr const char* StartLabel = "Start (seconds):";
inline constexpr const char* DurationLabel = "Duration (seconds):";
inline constexpr const char* FpsLabel = "Frames a second:";
inline constexpr const char* WidthLabel = "Width (pixels):";
inline constexpr const char* ToTheEnd = "to the end";     // a duration of 0
inline constexpr const char* EveryFrame = "every frame";  // 0 frames a second
inline constexpr const char* OwnWidth = "the video's";    // a width of 0
inline constexpr const char* NoTemporaryFolder = "Cannot make a temporary folder for the GIF";
inline constexpr const char* GifToAviCaption = "GIF to AVI converter";

} // namespace videomsg
