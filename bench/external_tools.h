#pragma once
// The command-line reference tools (ImageMagick's convert, gifsicle) and the files they read.

#include "platform/bitmap.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// True when program is found on PATH.
bool toolAvailable(const std::string& program);

// Runs the program with its arguments (no shell), its output discarded; returns the exit status
// (-1 when it could not be started or was killed).
int runTool(const std::vector<std::string>& arguments);

// A 24-bit bitmap as a binary PPM file. Throws std::runtime_error on a write error.
void writePpm(const std::filesystem::path& path, const Bitmap& bitmap);

// A folder of its own under the system's temporary folder, removed with everything in it when
// the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The frames as frame0000.ppm, frame0001.ppm, ... in the folder (each written once: a file that
// is there already is kept); their paths in order.
std::vector<std::string> writeFramesAsPpm(const std::vector<Bitmap>& frames, const ScratchFolder& folder);

// The size gifsicle -O3 makes of a GIF file (written to the folder as ours.gif), or NAN when
// gifsicle fails.
double gifsicleO3Size(const std::vector<std::uint8_t>& file, const ScratchFolder& folder);
