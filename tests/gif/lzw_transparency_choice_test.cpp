// Choosing, pixel by pixel, between a repeated pixel's own index and the transparent index.

#include "gif/gif_encoder.h"
#include "gif/lzw_transparency_choice.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uint8_t kTransparent = 255;

std::int64_t lzwSize(const std::vector<std::uint8_t>& pixels, int width)
{
    MemoryStream out;
    CreateEncoder(enLZW)->Compress(out, 8, 256, pixels.data(), false, int(pixels.size()) / width, width);
    return out.size();
}

std::uint32_t nextRandom(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// A frame's own pixels and its merged version, where the pixels marked by repeated() are
// transparent.
struct Frame {
    std::vector<std::uint8_t> own, merged;
};

template <class Own, class Repeated>
Frame makeFrame(int count, Own own, Repeated repeated)
{
    Frame f;
    for (int i = 0; i < count; ++i) {
        f.own.push_back(own(i));
        f.merged.push_back(repeated(i) ? kTransparent : f.own.back());
    }
    return f;
}

} // namespace

TEST(TransparencyChoice, EveryPixelShowsWhatItShowedBefore)
{
    // Whatever is chosen, a pixel that could be either is either, and every other pixel keeps
    // its value (the frame's own transparent pixels included).
    std::uint32_t state = 3;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const int colors = 2 + int(nextRandom(state) % 40);
        Frame f = makeFrame(
            5000, [&](int) { return std::uint8_t(nextRandom(state) % std::uint32_t(colors)); },
            [&](int) { return nextRandom(state) % 3 == 0; });
        for (int i = 0; i < 5000; i += 97)
            f.own[std::size_t(i)] = f.merged[std::size_t(i)] = kTransparent; // transparent in its own right
        std::vector<std::uint8_t> chosen = f.merged;
        chooseTransparencyForLzw(chosen.data(), f.own.data(), chosen.size(), kTransparent, 8);
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            if (f.merged[i] == kTransparent && f.own[i] != kTransparent)
                EXPECT_TRUE(chosen[i] == kTransparent || chosen[i] == f.own[i]) << i;
            else
                EXPECT_EQ(chosen[i], f.merged[i]) << i;
        }
    }
}

TEST(TransparencyChoice, CodesShorterThanMergingWherePixelsMix)
{
    struct Case {
        const char* name;
        Frame frame;
        bool mixes; // the choice takes some pixels each way, and codes shorter than merging
    };
    std::uint32_t state = 11;
    const Case cases[] = {
        // A repeating pattern, every third pixel repeated: transparency breaks the pattern,
        // the own indexes continue it.
        {"pattern with scattered repeats",
         makeFrame(
             12000, [](int i) { return std::uint8_t(i % 7); }, [](int i) { return i % 3 == 0; }),
         true},
        // Noise with long repeated stretches: those stay transparent.
        {"noise with repeated stretches",
         makeFrame(
             12000, [&](int) { return std::uint8_t(nextRandom(state) % 50); }, [](int i) { return (i / 400) % 2 == 1; }),
         false},
        // A moving-object frame: changed pixels of few colours with repeated background ones
        // scattered among them.
        {"changed area with scattered repeats",
         makeFrame(
             12000, [&](int i) { return std::uint8_t((i / 5) % 4 == 0 ? 10 + nextRandom(state) % 3 : 20 + (i % 6)); },
             [&](int) { return nextRandom(state) % 4 == 0; }),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> chosen = c.frame.merged;
        chooseTransparencyForLzw(chosen.data(), c.frame.own.data(), chosen.size(), kTransparent, 8);
        // The choice refines merging; whether the own pixels alone code shorter still is the
        // optimizer's comparison.
        const std::int64_t size = lzwSize(chosen, 120);
        const std::int64_t merged = lzwSize(c.frame.merged, 120);
        EXPECT_LE(size, merged);
        int keptOwn = 0, keptTransparent = 0;
        for (std::size_t i = 0; i < chosen.size(); ++i)
            if (c.frame.merged[i] == kTransparent && c.frame.own[i] != kTransparent)
                ++(chosen[i] == kTransparent ? keptTransparent : keptOwn);
        EXPECT_GT(keptTransparent, 0);
        if (c.mixes) {
            EXPECT_GT(keptOwn, 0);
            EXPECT_LT(size, merged);
        }
    }
}

TEST(TransparencyChoice, FramesWithoutChoiceStayAsTheyAre)
{
    for (int bits : {2, 5, 8}) {
        SCOPED_TRACE(bits);
        const std::uint8_t t = std::uint8_t((1 << bits) - 1);
        std::vector<std::uint8_t> own(300), merged(300);
        for (int i = 0; i < 300; ++i)
            own[std::size_t(i)] = merged[std::size_t(i)] = std::uint8_t(i % t);
        std::vector<std::uint8_t> chosen = merged;
        chooseTransparencyForLzw(chosen.data(), own.data(), chosen.size(), t, bits);
        EXPECT_EQ(chosen, merged);
        chooseTransparencyForLzw(chosen.data(), own.data(), 0, t, bits); // nothing to do
        chooseTransparencyForLzw(chosen.data(), own.data(), chosen.size(), -1, bits); // no transparency
        EXPECT_EQ(chosen, merged);
    }
}
