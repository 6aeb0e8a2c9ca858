// Environment variables that set and measure the memory a subcommand's GIFs take (the tests and
// the benchmark use them; docs/cli.md describes them):
//   ZOETRA_GIF_CACHE_BYTES=N    every GIF keeps at most N bytes of decoded frames in memory
//                               (GIFLimits().MaxImagePixels) instead of 64 MiB;
//   ZOETRA_GIF_CODED_BYTES=N    every GIF keeps at most N bytes of coded frames in memory, the
//                               rest in a temporary file (GIFLimits().MaxCodedBytes), instead of
//                               64 MiB;
//   ZOETRA_GIF_MEMORY_REPORT=1  when the program ends, one line on standard error says what the
//                               GIF library held at most:
//     gif memory: peak decoded N bytes, peak coded N bytes, peak in files N bytes, decodes N,
//     dropped N, coded N
//
// Read before main runs and reported after it returns, by one object of this file, so that no
// subcommand has to know of them.

#include "gif/gif_frame_pixels.h"
#include "gif/gif_limits.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class GifMemoryEnvironment {
public:
    GifMemoryEnvironment()
    {
        readBytes("ZOETRA_GIF_CACHE_BYTES", GIFLimits().MaxImagePixels);
        readBytes("ZOETRA_GIF_CODED_BYTES", GIFLimits().MaxCodedBytes);
        const char* report = std::getenv("ZOETRA_GIF_MEMORY_REPORT");
        report_ = report != nullptr && std::string(report) != "0" && *report != '\0';
    }
    ~GifMemoryEnvironment()
    {
        if (!report_)
            return;
        const TGIFMemoryStatistics s = GIFMemoryStatistics();
        std::fflush(stdout);
        std::fprintf(stderr,
                     "gif memory: peak decoded %lld bytes, peak coded %lld bytes, peak in files %lld bytes, decodes "
                     "%lld, dropped %lld, coded %lld\n",
                     static_cast<long long>(s.peakPixelBytes), static_cast<long long>(s.peakCodedBytes),
                     static_cast<long long>(s.peakFileBytes), static_cast<long long>(s.decodes),
                     static_cast<long long>(s.evictions), static_cast<long long>(s.encodes));
    }
    GifMemoryEnvironment(const GifMemoryEnvironment&) = delete;
    GifMemoryEnvironment& operator=(const GifMemoryEnvironment&) = delete;

private:
    // Sets limit to the variable's value when it is a number of bytes.
    static void readBytes(const char* name, std::int64_t& limit)
    {
        const char* text = std::getenv(name);
        if (!text)
            return;
        char* end = nullptr;
        const long long value = std::strtoll(text, &end, 10);
        if (end != text && *end == '\0' && value >= 0)
            limit = value;
    }

    bool report_ = false;
};

const GifMemoryEnvironment environment;

} // namespace
