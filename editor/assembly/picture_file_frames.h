#pragma once
// PictureFileFrames: picture files as the frames of an animation to assemble, each frame made
// when the assembly reads it. A GIF gives every image its animation shows (animationFrames:
// composed as the preview paints it, with its delay), any other picture one frame. The first
// frame fixes the frame size; every later one is fitted into it (fitToFrame).
//
// Why not the frames themselves: re-encoding a minute of 1080p recording would hold 1,800
// composed 24-bit frames, 11 GB. The GIFs are read once, when the source is made (their warnings
// reported and their errors raised then), and keep their image data coded; their frames are
// composed again on every pass of the assembly, other pictures loaded again.

#include "editor/assembly/animation_assembly.h"
#include "editor/assembly/frame_source.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TGIFImage;

class PictureFileFrames : public AssemblyFrameSource {
public:
    // Every frame gets transparent, and delay when given (else its file's delay, 10 without
    // one). Reads the GIFs and the first picture; errors are raised with texts naming the file
    // (a file that is no frame picture, see framePictureExtensions, gives none: check first).
    // warning receives every warning of a file's reading, with the file.
    PictureFileFrames(const std::vector<std::filesystem::path>& files, bool transparent, std::optional<int> delay,
                      const std::function<void(const std::filesystem::path& file, const std::string& message)>& warning);
    ~PictureFileFrames() override;

    void forEachFrame(const std::function<void(const AssemblyFrame& frame)>& visit) override;
    std::int64_t totalPixels() override;

    int frameCount() const;
    int frameWidth() const { return width_; }
    int frameHeight() const { return height_; }

private:
    struct File {
        std::filesystem::path path;
        std::unique_ptr<TGIFImage> gif; // null for other pictures
        int frames = 1;
    };

    std::vector<File> files_;
    bool transparent_;
    std::optional<int> delay_;
    int width_ = 0;
    int height_ = 0;
};
