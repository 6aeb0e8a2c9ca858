#pragma once
// The fixed texts of the video conversions and their windows: the errors of reading and writing
// videos, the limits' messages and the windows' captions, in one place.

namespace videomsg {

// Reading a video.
inline constexpr const char* OpenFileFailed = "Failed to open AVI file";
inline constexpr const char* OpenStreamFailed = "Failed to open AVI stream";
inline constexpr const char* StreamInfoFailed = "Failed to get AVI stream info";
inline constexpr const char* StartDecompressionFailed = "Failed to start AVI decompression";
inline constexpr const char* DecompressFrameFailed = "Failed to decompress AVI frame";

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
inline constexpr const char* CannotPreview = "Cannot preview AVI";
inline constexpr const char* AviToGifCaption = "AVI to GIF converter";
inline constexpr const char* GifToAviCaption = "GIF to AVI converter";

} // namespace videomsg
