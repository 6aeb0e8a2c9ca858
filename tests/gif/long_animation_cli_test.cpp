// zoetra-cli on a long animation with small budgets of decoded and coded images: every command
// that reads a GIF succeeds while the GIF library holds a bounded part of the frames decoded and
// coded in memory (its own counters, which ZOETRA_GIF_MEMORY_REPORT prints; the rest of the coded
// data goes to temporary files), and the results are those of an unbounded run.

#include "gif/gif_animation_render.h"
#include "gif/gif_graphic_control_extension.h"
#include "gif/gif_image.h"
#include "gif/gif_sub_image.h"
#include "gif_test_support.h"
#include "platform/stream.h"
#include "tests/support/cli_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

using namespace giftest;

namespace {

constexpr int kFrames = 300;
constexpr int kWidth = 96;
constexpr int kHeight = 64;
constexpr std::int64_t kFrameBytes = kWidth * kHeight;
// Sixteen images decoded, of the 300; coded data of about as many in memory.
constexpr std::int64_t kBudget = 16 * kFrameBytes;
constexpr std::int64_t kCodedBudget = 64 * 1024;

// A bar sweeping over a still noise of 24 colours, frame after frame.
Bytes longAnimation()
{
    TGIFImage image;
    for (int i = 0; i < 32; ++i)
        image.GlobalColorMap().Add(rgbColor(std::uint8_t(i * 8), std::uint8_t(200 - i * 5), std::uint8_t((i * 37) & 255)));
    std::vector<std::uint8_t> noise(static_cast<std::size_t>(kFrameBytes));
    std::uint32_t seed = 99;
    for (auto& p : noise) {
        seed = seed * 1103515245u + 12345u;
        p = std::uint8_t((seed >> 16) % 24);
    }
    for (int f = 0; f < kFrames; ++f) {
        std::vector<std::uint8_t> pixels = noise;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < 8; ++x)
                pixels[std::size_t(y) * kWidth + std::size_t((f + x) % kWidth)] = std::uint8_t(24 + f % 8);
        auto frame = std::make_unique<TGIFSubImage>(&image);
        frame->SetBounds(0, 0, kWidth, kHeight);
        frame->AssignData(std::move(pixels));
        auto gce = std::make_unique<TGIFGraphicControlExtension>(frame.get());
        gce->SetDelay(3);
        gce->SetDisposal(1);
        frame->Extensions().Add(std::move(gce));
        image.Add(std::move(frame));
    }
    return writeGif(image);
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct MemoryReport {
    long long decoded = -1; // peak of decoded pixel bytes
    long long coded = -1;   // peak of coded bytes in memory
    long long inFiles = -1; // peak of coded bytes in temporary files
};

MemoryReport reportOf(const std::string& output)
{
    MemoryReport report;
    const std::size_t at = output.find("gif memory: ");
    if (at != std::string::npos &&
        std::sscanf(output.c_str() + at, "gif memory: peak decoded %lld bytes, peak coded %lld bytes, peak in files %lld",
                    &report.decoded, &report.coded, &report.inFiles) != 3)
        report = MemoryReport{};
    return report;
}

// The screens an animation shows, as 24-bit rows.
std::vector<std::vector<std::uint8_t>> screensOf(const Bytes& file)
{
    const ReadResult read = readGif(file);
    std::vector<std::vector<std::uint8_t>> screens;
    RenderAnimation(*read.image, clNone, [&](TGIFRenderedFrame& frame) {
        std::vector<std::uint8_t> rows;
        for (int y = 0; y < frame.screen.height(); ++y)
            rows.insert(rows.end(), frame.screen.scanLine(y), frame.screen.scanLine(y) + 3 * frame.screen.width());
        screens.push_back(std::move(rows));
        return true;
    });
    return screens;
}

} // namespace

TEST(LongAnimationCli, EveryCommandHoldsFewImagesDecodedAndGivesWhatAnUnboundedRunGives)
{
    const auto dir = tempDir("long-animation");
    const Bytes file = longAnimation();
    const std::string in = (dir / "in.gif").string();
    writeFileAtomically(in, file.data(), file.size());
    const std::string d = dir.string() + "/";
    const struct {
        const char* name;
        std::string arguments;
        const char* output; // the file it writes, compared with an unbounded run's
    } commands[] = {
        {"info", "info " + in, nullptr},
        {"explore", "explore " + in, nullptr},
        {"frames", "frames " + in + " " + d + "frames", nullptr},
        {"render", "render " + in + " " + d + "render", nullptr},
        {"optimize", "optimize --merge --crop " + in + " " + d + "optimized.gif", "optimized.gif"},
        {"assemble", "assemble -o " + d + "assembled.gif " + in + " --palette animation --stable --merge --crop",
         "assembled.gif"},
        {"gif2avi", "gif2avi " + in + " " + d + "out.avi", "out.avi"},
    };
    const ScopedVariable report("ZOETRA_GIF_MEMORY_REPORT", "1");
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        CliRun bounded;
        {
            const ScopedVariable decoded("ZOETRA_GIF_CACHE_BYTES", std::to_string(kBudget));
            const ScopedVariable coded("ZOETRA_GIF_CODED_BYTES", std::to_string(kCodedBudget));
            bounded = runCli(c.arguments, CliStderr::Merge);
        }
        ASSERT_EQ(bounded.status, 0) << bounded.out;
        const MemoryReport report = reportOf(bounded.out);
        ASSERT_GE(report.decoded, 0) << bounded.out;
        // The cache's budget, snapshots of what it held when the optimizer began, and the
        // images a step holds at once (an image and the one below, a batch of eight decided or
        // coded ahead, each with its pixels before merging): a fifth of the 300 images.
        EXPECT_LE(report.decoded, 2 * kBudget + 32 * kFrameBytes) << bounded.out;
        // Each of at most two GIFs (assemble's input and output) within its budget of coded
        // data in memory; the rest of the frames in its temporary file.
        EXPECT_LE(report.coded, 2 * kCodedBudget) << bounded.out;
        EXPECT_GT(report.inFiles, 0) << bounded.out;
        if (!c.output)
            continue;
        const Bytes written = readFileBytes(dir / c.output);
        const CliRun unbounded = runCli(c.arguments, CliStderr::Merge);
        ASSERT_EQ(unbounded.status, 0) << unbounded.out;
        EXPECT_GT(reportOf(unbounded.out).decoded, report.decoded) << "the budget made no difference";
        EXPECT_EQ(reportOf(unbounded.out).inFiles, 0) << unbounded.out;
        EXPECT_EQ(readFileBytes(dir / c.output), written);
    }
    // Merging and cropping left every screen as it was; re-assembling 32 colours with one palette
    // for all frames keeps them exactly.
    const auto screens = screensOf(file);
    EXPECT_EQ(screensOf(readFileBytes(dir / "optimized.gif")), screens);
    EXPECT_EQ(screensOf(readFileBytes(dir / "assembled.gif")), screens);
}
