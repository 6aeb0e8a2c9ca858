#pragma once
// Pictures that become frames: loading a picture file by its extension, the pictures an
// animation shows, and fitting a picture into the animation's one frame size.
//
// An animated GIF becomes one frame for every image, each the whole picture the animation shows
// at that image, composited by the same pass zoetra-cli render uses: an optimized animation is
// a list of partial images drawn over what came before, and none of them alone is a frame.

#include "platform/bitmap.h"
#include "platform/geometry.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

class TGIFImage;

// A picture for a new frame, with the delay its file gives it in hundredths of a second (-1:
// none; the frame takes the default delay).
struct SourceFrame {
    Bitmap picture;
    int delay = -1;
};

// Receives each warning reported while a file is read.
using FileWarningSink = std::function<void(const std::string& message)>;

// The part of rect a picture of w by h takes, chosen by the picture's orientation: a picture
// wider than tall fills the width, any other fills the height; the margin is split evenly and
// may be negative (the picture is then cut at those two edges).
Rect FitRect(const Rect& rect, int w, int h);

// The picture file extensions that become frames, lower case with the dot: .bmp, .gif, .jpg,
// .jpeg, .ico, .png, .webp.
const std::vector<std::string>& framePictureExtensions();
// Whether the extension of path is one of them.
bool isFramePictureFile(const std::filesystem::path& path);

// The largest pixel count of all the frames opened from one animation together: 1 Gi pixels,
// 3 GiB of 24-bit frames (a thousand frames of 1024 x 1024). Every frame has the logical
// screen's size, which a file declares in four bytes whatever its images hold.
inline constexpr std::int64_t kMaxOpenedFramePixels = std::int64_t(1) << 30;

// The pictures the animation shows, one for every image up to the first without pixels and at
// most limit: the logical screen after the image as RenderAnimation paints it (disposal of the
// image before, transparency, placement, over the background colour the painter chooses), 24
// bits, with the delay of the image's graphic control extension as stored (0 and 500 stay).
// Frames that would exceed kMaxOpenedFramePixels together are refused before any is made.
std::vector<SourceFrame> animationFrames(TGIFImage& gif, std::size_t limit = std::numeric_limits<std::size_t>::max());

// Reads the GIF file at path and returns animationFrames of it (at most limit); warning (when
// set) receives every warning reported while reading and rendering. Errors are raised with texts
// naming the file.
std::vector<SourceFrame> readAnimationFrames(const std::filesystem::path& path, const FileWarningSink& warning = {},
                                             std::size_t limit = std::numeric_limits<std::size_t>::max());

// Reads the GIF file at path into gif; warning (when set) receives every warning reported while
// reading and later rendering. Errors are raised with texts naming the file.
void readAnimationFile(TGIFImage& gif, const std::filesystem::path& path, const FileWarningSink& warning = {});

// Whether path names a GIF file by its extension (any letter case).
bool isGifFile(const std::filesystem::path& path);

// Receives each frame of an animation as it is composed, with its number and the number of
// frames the animation has; returns false to stop reading.
using SourceFrameSink = std::function<bool(SourceFrame&& frame, std::size_t index, std::size_t count)>;

// The pictures animationFrames gives, handed to take one at a time instead of kept together, so
// a caller that stores each at once (compressed, or on disk) holds one composed screen at a
// time; no limit on the frames' pixels together. Reads the GIF file at path; warning as for
// readAnimationFrames. Returns false when take stopped the reading. Errors are raised with texts
// naming the file.
bool readAnimationFramesEach(const std::filesystem::path& path, const FileWarningSink& warning,
                             const SourceFrameSink& take);

// Loads a picture file for new frames by its extension (any letter case): ".gif" every frame its
// animation shows (readAnimationFrames); ".png", ".webp", ".jpg"/".jpeg", ".ico" and ".bmp" one
// frame without a delay (loadImageFile). Other extensions give no frames. Errors are raised with
// texts naming the file; warning (when set) receives the warnings of a damaged file that was read.
std::optional<std::vector<SourceFrame>> loadFrameImages(const std::filesystem::path& path,
                                                        const FileWarningSink& warning = {});

// Loads a picture file as an actor (a picture drawn over frames without the pixels of the colour
// of its bottom-left pixel) by its extension, as loadFrameImages reads it: a GIF gives the first
// picture its animation shows (an empty bitmap when it has none). The picture is marked
// transparent. Nothing for extensions no frame is read from. Errors are raised with texts naming
// the file.
std::optional<Bitmap> loadActorPicture(const std::filesystem::path& path);

// Fits picture into a frame of frameWidth by frameHeight: when its size differs, the picture is
// replaced by a white 24-bit bitmap of the frame size with the picture stretched into FitRect.
void fitToFrame(Bitmap& picture, int frameWidth, int frameHeight);

// The text of an error about the file at path: the message itself when it names the file
// already, otherwise the message after the file's name.
std::string fileErrorText(const std::filesystem::path& path, const std::string& message);

// The warnings of one file gathered for a single report: each text once, in the order first
// reported, with the number of times it came.
class FileWarnings {
public:
    void add(const std::string& message);
    bool empty() const { return entries_.empty(); }
    // A sink that adds to this collection (valid while the collection lives).
    FileWarningSink sink()
    {
        return [this](const std::string& message) { add(message); };
    }
    // The report naming the file, one warning a line.
    std::string report(const std::filesystem::path& path) const;

private:
    struct Entry {
        std::string message;
        int count = 0;
    };
    std::vector<Entry> entries_;
};
