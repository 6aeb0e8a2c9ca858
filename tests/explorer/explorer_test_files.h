#pragma once
// Small GIF files for the explorer's tests, built byte by byte: each shows one kind of block or
// one fault the explorer must show.

#include "tests/gif/gif_test_support.h"

namespace explorertest {

// 20 bytes of application data: letters, control bytes, a space and bytes above "z".
inline const giftest::Bytes kApplicationData = {'Z', 'o', 'e', 't', 'r', 'a', 'T', 'e', 's', 't', 0x01, 0x02, 0xFF, 0x7F,
                                                0x20, 'a', 'b', 'c', 'X', 'Y'};

using giftest::Bytes;
using giftest::operator+;

// Two 2 x 2 frames on a 4 x 4 screen with a global table of 4 colours, each with a graphic
// control extension (delays 25 and 7, disposals 1 and 2), the first after a loop extension.
inline Bytes twoFrames()
{
    using namespace giftest;
    const Bytes frame = literalImageData({0, 1, 2, 3}, 2);
    return screen(4, 4, 2) + appExtension("NETSCAPE2.0", {Bytes{1, 3, 0}}) + gce(25, 1) +
           descriptor(0, 0, 2, 2) + frame + gce(7, 2) + descriptor(2, 2, 2, 2) + frame + Bytes{0x3B};
}

// One frame with every kind of block in front of it: a comment of two sub-blocks, an
// application extension no class knows, a plain text extension, a graphic control extension
// of the undefined disposal 5 with transparency, and a local table of 8 colours on an
// interlaced frame.
inline Bytes everyBlock()
{
    using namespace giftest;
    const Bytes comment = Bytes{0x21, 0xFE, 5} + text("Hello") + Bytes{6} + text("World!") + Bytes{0};
    const Bytes plainText = Bytes{0x21, 0x01, 12, 0, 0, 0, 0, 8, 0, 8, 0, 4, 8, 1, 0} + Bytes{2} + text("Hi") + Bytes{0};
    return screen(4, 4, 2) + comment + appExtension("ZOETRAXX1.0", {kApplicationData, Bytes{0x5B, 0x61}}) + plainText +
           gce(3, 5, 1) + descriptor(0, 0, 4, 4, 3, true) + literalImageData(std::vector<int>(16, 1), 3) +
           Bytes{0x3B};
}

// One frame whose image data the file cuts short, without a trailer.
inline Bytes truncated()
{
    using namespace giftest;
    Bytes frame = literalImageData({0, 1, 2, 3, 0, 1, 2, 3, 0}, 2);
    frame.resize(frame.size() - 3);
    return screen(3, 3, 2) + descriptor(0, 0, 3, 3) + frame;
}

// A screen declared 65535 x 65535 holding two 2 x 2 frames, the first far from its top left.
inline Bytes hugeScreen()
{
    using namespace giftest;
    return screen(65535, 65535, 1) + gce(10, 0) + descriptor(30000, 40000, 2, 2) + literalImageData({0, 1, 1, 0}, 2) +
           gce(10, 0) + descriptor(0, 0, 2, 2) + literalImageData({1, 1, 1, 1}, 2) + Bytes{0x3B};
}

} // namespace explorertest
