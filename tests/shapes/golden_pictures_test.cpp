// Every kind and every fill direction painted small and compared with pinned pictures.
//
// The pictures in golden/ were generated once by running this test with
// ZOETRA_UPDATE_GOLDENS=1, looked at row by row, and are pinned since: a changed recipe, box or
// fill shows up as a changed picture. A kind is painted twice side by side: filled by the brush,
// and with a gradient of one colour, which shows exactly its gradient region.

#include "shape_pictures.h"
#include "tests/support/qt_application_environment.h"

#include "shapes/shape_kinds.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const std::string kGoldenDir = ZOETRA_SOURCE_DIR "/tests/shapes/golden/";
constexpr int kKindWidth = 34, kKindHeight = 18;
constexpr int kFillWidth = 16, kFillHeight = 12;

bool updating() { return std::getenv("ZOETRA_UPDATE_GOLDENS") != nullptr; }

Picture kindPicture(TvelShapeType kind)
{
    ShapeStyle style;
    style.kind = kind;
    style.brush.color = clRed;
    const Picture plain = symbolRows(paintedShape(style, kKindWidth, kKindHeight));
    style.gradient = true;
    style.gradientColor = clRed;
    const Picture clipped = symbolRows(paintedShape(style, kKindWidth, kKindHeight));
    Picture rows;
    for (std::size_t y = 0; y < plain.size(); ++y)
        rows.push_back(plain[y] + " " + clipped[y]);
    return rows;
}

Picture fillPicture(TvelFillDirection direction)
{
    ShapeStyle style;
    style.brush.color = clBlack;
    style.gradientColor = clWhite;
    style.pen.style = PenStyle::Clear;
    style.gradient = true;
    style.fillDirection = direction;
    return greyRows(paintedShape(style, kFillWidth, kFillHeight));
}

template <class Enum, std::size_t N>
void compareWithGoldens(const std::string& file, const std::array<Enum, N>& values, std::string_view (*name)(Enum),
                        Picture (*picture)(Enum))
{
    std::vector<std::pair<std::string, Picture>> made;
    for (Enum v : values)
        made.emplace_back(std::string(name(v)), picture(v));
    if (updating()) {
        writeGoldens(kGoldenDir + file, made);
        GTEST_SKIP() << "wrote " << file;
    }
    const auto goldens = readGoldens(kGoldenDir + file);
    ASSERT_EQ(goldens.size(), N) << file << " must hold one picture per value";
    for (const auto& [n, rows] : made) {
        const auto it = goldens.find(n);
        ASSERT_NE(it, goldens.end()) << n;
        EXPECT_EQ(joined(rows), joined(it->second)) << n;
    }
}

TEST(GoldenPictures, EveryKindFilledAndClippedToItsRegion)
{
    compareWithGoldens("kinds.txt", allShapeTypes(), shapeTypeName, kindPicture);
}

TEST(GoldenPictures, EveryFillDirection)
{
    compareWithGoldens("fills.txt", allFillDirections(), fillDirectionName, fillPicture);
}

} // namespace
