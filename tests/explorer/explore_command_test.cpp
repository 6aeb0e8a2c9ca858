// The explorer's view as text: the tree with digests, properties and text previews, as
// zoetra-cli explore prints it.

#include "explorer/model/block_tree_text.h"
#include "explorer/model/gif_block_tree.h"
#include "explorer_test_files.h"
#include "tests/support/cli_run.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace explorertest;

// Renders the tree of the every-block file twice: the plain form must hold no "| " preview line at
// all, and the form with previews adds the comment's lines and the application data's hex dump
// beneath the properties of their blocks.
TEST(ExploreText, TreePropertiesAndPreviews)
{
    giftest::ReadResult r = giftest::readGif(everyBlock());
    ASSERT_EQ(r.error, "");
    const GIFBlockNode root = buildBlockTree(*r.image, "every.gif");
    const std::string plain = blockTreeText(root, "every.gif", false);
    EXPECT_EQ(plain.substr(0, plain.find('\n')), "every.gif  (4 x 4, 1 images)");
    // Each tree level indents two more spaces; the frame's extension was built with delay 3, shown
    // as 3 × 10 = 30 mS, and with disposal 5, which has no name of its own.
    EXPECT_NE(plain.find("\n  Image 0  (4 x 4 at 0,0  30 mS  Undefined (5)  interlaced)\n"), std::string::npos) << plain;
    EXPECT_NE(plain.find("\n    Comment Extension  (Hello)\n        Lines: 2\n"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("| "), std::string::npos);
    const std::string withPreviews = blockTreeText(root, "every.gif", true);
    EXPECT_NE(withPreviews.find("        Lines: 2\n        | Hello\n        | World!\n"), std::string::npos)
        << withPreviews;
    // The first application sub-block holds the 20 bytes of kApplicationData, so its dump header
    // reads 020, the size padded to three digits.
    EXPECT_NE(withPreviews.find("        | Block: 00   Size: 020 bytes\n        | " + std::string(65, '-') + "\n"),
              std::string::npos)
        << withPreviews;
}

// Status codes as checked: 0 for a clean file and also for a cut-short one, which only warns; 1
// when the file can't be read; 2 for a missing file argument or an unknown option.
TEST(ExploreCommand, PrintsTheTreeAndReportsDamage)
{
    ScratchDir dir("explore-command");
    const auto write = [&](const std::string& name, const Bytes& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return (dir / name).string();
    };
    const CliRun two = runCli("explore " + write("two.gif", twoFrames()));
    EXPECT_EQ(two.status, 0);
    EXPECT_EQ(two.out.substr(0, two.out.find('\n')), "two.gif  (4 x 4, 2 images)");
    EXPECT_NE(two.out.find("    Graphic Control Extension  (250 mS)\n        Delay: 250 mS\n"), std::string::npos)
        << two.out;

    // CliStderr::Merge is used so that the warning text can be searched for in out.
    const CliRun cut = runCli("explore " + write("cut.gif", truncated()), CliStderr::Merge);
    EXPECT_EQ(cut.status, 0);
    EXPECT_NE(cut.out.find("warning: "), std::string::npos) << cut.out;
    EXPECT_NE(cut.out.find("Premature end of data"), std::string::npos) << cut.out;

    // A "PNG89a" signature makes the read fail, and the error must name the file by its full path
    // in quotes.
    const CliRun bad = runCli("explore " + write("bad.gif", giftest::text("PNG89a") + giftest::screen(2, 2, 1)), CliStderr::Merge);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("error: Cannot read the file \"" + (dir / "bad.gif").string() + "\": Invalid GIF signature"),
              std::string::npos)
        << bad.out;
    EXPECT_EQ(runCli("explore").status, 2);
    EXPECT_EQ(runCli("explore --what " + (dir / "two.gif").string()).status, 2);
}
