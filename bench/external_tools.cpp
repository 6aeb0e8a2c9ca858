/*
 * Finds and runs the command-line reference tools and prepares the files they read: a PATH lookup,
 * a PPM writer, a temporary folder that removes itself, and the size gifsicle -O3 makes.
 * writeFramesAsPpm and gifsicleO3Size put their files in a ScratchFolder, so everything they write
 * goes when that folder object goes. runTool goes through runMeasured and keeps only its exit
 * status.
 */
#include "bench/external_tools.h"

#include "bench/measured_process.h"

#include "platform/stream.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

bool toolAvailable(const std::string& program)
{
    // With PATH unset, no tool is reported as available.
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return false;
    std::string dirs(path);
    std::size_t start = 0;
    // Splits PATH at ':'; running while start <= size visits a trailing empty entry too, and empty
    // entries are skipped, so "/usr/bin::/bin" checks only /usr/bin and /bin.
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

int runTool(const std::vector<std::string>& arguments) { return runMeasured(arguments).status; }

void writePpm(const std::filesystem::path& path, const Bitmap& bitmap)
{
    if (bitmap.pixelFormat() != pf24bit)
        throw std::runtime_error("writePpm: 24-bit bitmaps only");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << "P6\n" << bitmap.width() << " " << bitmap.height() << "\n255\n";
    std::vector<char> row(std::size_t(bitmap.width()) * 3);
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::uint8_t* in = bitmap.scanLine(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            // The scan line keeps each pixel's bytes in the reverse of PPM's red, green, blue
            // order, so the first and third bytes are swapped.
            row[std::size_t(3 * x)] = char(in[3 * x + 2]);
            row[std::size_t(3 * x + 1)] = char(in[3 * x + 1]);
            row[std::size_t(3 * x + 2)] = char(in[3 * x]);
        }
        file.write(row.data(), std::streamsize(row.size()));
    }
    // A single check at the end is enough because the stream's failure state sticks once any open
    // or write fails.
    if (!file.flush())
        throw std::runtime_error("cannot write " + path.string());
}

ScratchFolder::ScratchFolder()
{
    // mkdtemp replaces the XXXXXX in place, which is why the pattern is held in a string it can
    // write to.
    std::string pattern = (std::filesystem::temp_directory_path() / "zoetra-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> writeFramesAsPpm(const std::vector<Bitmap>& frames, const ScratchFolder& folder)
{
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        char name[32];
        // Four digits at least, for example the eighth frame is frame0007.ppm.
        std::snprintf(name, sizeof name, "frame%04zu.ppm", i);
        const std::filesystem::path path = folder.path() / name;
        // An existing file of that name is reused as it is, so a second call with the same folder
        // writes only frames it has not written before.
        if (!std::filesystem::exists(path))
            writePpm(path, frames[i]);
        paths.push_back(path.string());
    }
    return paths;
}

double gifsicleO3Size(const std::vector<std::uint8_t>& file, const ScratchFolder& folder)
{
    const std::filesystem::path in = folder.path() / "ours.gif";
    const std::filesystem::path out = folder.path() / "gifsicle.gif";
    writeFileAtomically(in, file.data(), file.size());
    // Any nonzero status, including -1 for a tool that could not start, gives NAN instead of a
    // size.
    if (runTool({"gifsicle", "-O3", in.string(), "-o", out.string()}) != 0)
        return NAN;
    return double(std::filesystem::file_size(out));
}
