// Runs zoetra-cli shape.

#include "shape_pictures.h"
#include "tests/support/cli_run.h"
#include "tests/support/qt_application_environment.h"
#include "tests/support/scratch_dir.h"

#include "shapes/shape_kinds.h"

#include <gtest/gtest.h>

namespace {

TEST(ShapeCommand, ListsKindsThenFillsOnePerLine)
{
    // The expected text is kinds:, then every kind name, then fills:, then every fill name, one
    // per line, built from the library's own enumerations and names.
    const CliRun run = runCli("shape --list");
    ASSERT_EQ(run.status, 0);
    std::string expected = "kinds:\n";
    for (TvelShapeType kind : allShapeTypes())
        expected += std::string(shapeTypeName(kind)) + "\n";
    expected += "fills:\n";
    for (TvelFillDirection direction : allFillDirections())
        expected += std::string(fillDirectionName(direction)) + "\n";
    EXPECT_EQ(run.out, expected);
    // The expected text must hold these names as whole lines, so a change in the library's
    // spelling also fails here.
    EXPECT_NE(expected.find("\nvstflower\n"), std::string::npos);
    EXPECT_NE(expected.find("\nvgdLeftRight\n"), std::string::npos);
}

TEST(ShapeCommand, PaintsWhatTheLibraryPaints)
{
    ScratchDir dir("shape");
    const std::string out = (dir / "s.bmp").string();
    // The first --colors value becomes the brush and the second the gradient colour, as the style
    // built below shows: FF0000 is clRed and 0000FF is clBlue.
    const CliRun run = runCli("shape vstTorus --fill vgdCircIn --colors FF0000,0000FF --pen 2 30x20 " + out);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, out + ": 30 x 20, vstTorus filled vgdCircIn\n");
    Bitmap written;
    written.loadFromFile(out);
    ShapeStyle style;
    style.kind = TvelShapeType::vstTorus;
    style.gradient = true;
    style.fillDirection = TvelFillDirection::vgdCircIn;
    style.brush.color = clRed;
    style.gradientColor = clBlue;
    style.pen.width = 2;
    EXPECT_TRUE(written.samePixels(paintedShape(style, 30, 20)));
}

TEST(ShapeCommand, RefusesWrongUsageWithStatus2)
{
    // Each argument list is a usage error and must exit with status 2: missing arguments, an
    // unknown kind or fill, a zero size, an unreadable colour, a negative pen, an out-of-range
    // angle, or an extra or unknown argument.
    for (const char* args : {"shape", "shape vstNothing 10x10 x.bmp", "shape vstSquare 0x10 x.bmp",
                             "shape vstSquare --fill vgdSideways 10x10 x.bmp", "shape vstSquare --colors red 10x10 x.bmp",
                             "shape vstSquare --pen -1 10x10 x.bmp", "shape vstSquare --angle 1000 10x10 x.bmp",
                             "shape --list vstSquare", "shape vstSquare --bogus 10x10 x.bmp"})
        EXPECT_EQ(runCli(args).status, 2) << args;
    // A valid command whose output file cannot be written exits with 1, not with the usage status.
    EXPECT_EQ(runCli("shape vstSquare 10x10 /nonexistent-dir/x.bmp").status, 1);
    const CliRun help = runCli("shape --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--colors"), std::string::npos);
}

} // namespace
