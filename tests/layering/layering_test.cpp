// The layering of the product (layering_table.h) checked on the tree itself: every #include of
// the product's folders and every link between its targets. The checker is first tried on small
// trees with faults planted in them, so a silent checker cannot pass the real tree.

#include "tests/layering/folder_layering.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A small tree: a library "lib" under a window folder "win/pane", with "lib/inner" below lib.
const std::vector<FolderRule>& smallTable()
{
    static const std::vector<FolderRule> table = {
        {"lib", false, {}},
        {"lib/inner", false, {"lib"}},
        {"win", true, {"lib/inner"}},
        {"win/pane", true, {"win"}},
    };
    return table;
}

} // namespace

TEST(Layering, TableIsALayering)
{
    EXPECT_EQ(joined(Layering(layeringTable()).faults()), "");

    const std::vector<FolderRule> cyclic = {{"a", false, {"b"}}, {"b", false, {"c"}}, {"c", false, {"a", "d"}}};
    const std::vector<std::string> faults = Layering(cyclic).faults();
    EXPECT_EQ(faults.size(), 4u) << joined(faults); // a, b and c reach themselves; d has no row
}

TEST(Layering, ClosureAllowsWhatIsBelowOnly)
{
    const Layering layering(smallTable());
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"win/pane", "lib", true},   // through win and lib/inner
        {"win", "win", true},        // a folder uses itself
        {"lib", "lib/inner", false}, // a subfolder is not a part of its parent's layer
        {"lib/inner", "win", false},
        {"lib", "elsewhere", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layering.allows(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

TEST(Layering, IncludesResolveLikeTheCompiler)
{
    ScratchDir tree("layering-resolve");
    for (const char* file : {"lib/a.h", "lib/inner/b.h", "win/c.h", "win/pane/d.h", "win/pane/lib/a.h"})
        writeFile(tree / file, "");
    writeFile(tree.path().parent_path() / "zoetra-beside-the-tree.h", "");
    struct Case {
        const char* includingFile;
        IncludeLine include;
        const char* expected; // "" for a header outside the tree
    };
    const Case cases[] = {
        {"win/c.cpp", {1, "pane/d.h", false}, "win/pane/d.h"},            // beside the file first
        {"win/pane/d.cpp", {1, "../../lib/a.h", false}, "lib/a.h"},       // up and over
        {"lib/inner/b.cpp", {1, "lib/a.h", false}, "lib/a.h"},            // from the root
        {"win/pane/d.cpp", {1, "lib/a.h", false}, "win/pane/lib/a.h"},    // beside wins over the root
        {"win/pane/d.cpp", {1, "lib/a.h", true}, "lib/a.h"},              // angle: the root only
        {"lib/a.cpp", {1, "../zoetra-beside-the-tree.h", false}, ""},     // outside the tree
        {"lib/a.cpp", {1, "QWidget", true}, ""},
        {"lib/a.cpp", {1, "missing.h", false}, ""},
    };
    for (const Case& c : cases) {
        const auto resolved = resolveInclude(tree.path(), tree / c.includingFile, c.include);
        EXPECT_EQ(resolved ? resolved->generic_string() : "", c.expected) << c.includingFile << ": " << c.include.name;
    }
}

TEST(Layering, FindsPlantedWrongIncludesAndLinks)
{
    ScratchDir tree("layering-planted");
    writeFile(tree / "lib/a.h", "#pragma once\n");
    writeFile(tree / "lib/inner/b.cpp", "#include \"lib/a.h\"\n#include <vector>\n");
    // Wrong: a library reaching up into a window by a relative path, and into the tests.
    writeFile(tree / "lib/inner/c.cpp", "#include \"lib/a.h\"\n  #  include \"../../win/pane/d.h\"\n");
    writeFile(tree / "lib/e.cpp", "#include \"tests/t.h\"\n");
    // Wrong: Qt Widgets in a widget-free folder; right: in a window.
    writeFile(tree / "lib/f.cpp", "#include <QWidget>\n");
    writeFile(tree / "win/pane/d.h", "#include <QWidget>\n#include \"../c.h\"\n#include \"lib/inner/b.cpp\"\n");
    writeFile(tree / "win/c.h", "");
    writeFile(tree / "tests/t.h", "#include \"win/c.h\"\n"); // outside the product: not checked
    writeFile(tree / "build/CMakeCache.txt", "");
    writeFile(tree / "build/g.cpp", "#include \"win/c.h\"\n"); // a build tree: not checked
    ScratchDir qt("layering-qt");
    writeFile(qt / "QWidget", "");

    const Layering layering(smallTable());
    EXPECT_EQ(joined(includeFindings(layering, tree.path(), qt.path())),
              "lib/e.cpp:1: lib includes tests/t.h, which is not part of the product\n"
              "lib/f.cpp:1: lib may not use Qt Widgets (QWidget)\n"
              "lib/inner/c.cpp:2: lib/inner may not use win/pane (win/pane/d.h)\n");

    const std::vector<LinkedTarget> targets = {
        {"lib_library", {"lib"}, {"Qt6::Core"}},
        {"inner_library", {"lib/inner"}, {"lib_library", "window_library"}}, // wrong
        {"window_library", {"win", "win/pane"}, {"inner_library", "Qt6::Widgets"}},
        {"widgets_in_lib", {"lib"}, {"Qt6::Widgets"}},                       // wrong
        {"lib_with_test", {"lib"}, {"lib_tests"}},                           // wrong
        {"lib_tests", {"tests"}, {"window_library", "lib_library"}},
        {"mixed_library", {"lib", "win"}, {"inner_library", "window_library"}}, // win/pane is above both
    };
    EXPECT_EQ(joined(linkFindings(layering, targets)),
              "inner_library links window_library: lib/inner may not use win\n"
              "inner_library links window_library: lib/inner may not use win/pane\n"
              "widgets_in_lib links Qt6::Widgets: lib may not use Qt Widgets\n"
              "lib_with_test links lib_tests, which is not part of the product\n"
              "mixed_library links window_library: lib, win may not use win/pane\n");

    EXPECT_EQ(joined(coverageFindings(Layering({{"lib", false, {}}, {"gone", false, {}}}), tree.path())),
              "lib/inner holds code but has no row in the layering table\n"
              "win holds code but has no row in the layering table\n"
              "win/pane holds code but has no row in the layering table\n"
              "gone has a row in the layering table but holds no code\n");
}

TEST(Layering, ProductIncludesKeepToTheTable)
{
    // Without Qt's header folder the widget checks would pass everything.
    ASSERT_TRUE(fs::is_regular_file(fs::path(ZOETRA_QT_WIDGETS_HEADERS) / "QWidget")) << ZOETRA_QT_WIDGETS_HEADERS;
    const Layering layering(layeringTable());
    EXPECT_EQ(joined(includeFindings(layering, ZOETRA_SOURCE_DIR, ZOETRA_QT_WIDGETS_HEADERS)), "");
    // The walk found the tree: a sample of the product's own includes resolves.
    const auto header = resolveInclude(ZOETRA_SOURCE_DIR, fs::path(ZOETRA_SOURCE_DIR) / "gif/gif_image.cpp",
                                       {1, "gif/gif_image.h", false});
    ASSERT_TRUE(header);
    EXPECT_EQ(header->generic_string(), "gif/gif_image.h");
}

TEST(Layering, ProductLinksKeepToTheTable)
{
    const std::vector<LinkedTarget> targets = readLinkedTargets(ZOETRA_LINK_EDGES_FILE);
    const auto gif = std::find_if(targets.begin(), targets.end(), [](const LinkedTarget& t) { return t.name == "zoetra_gif"; });
    ASSERT_NE(gif, targets.end()) << "no zoetra_gif in " << ZOETRA_LINK_EDGES_FILE;
    EXPECT_EQ(gif->folders, std::vector<std::string>{"gif"});
    EXPECT_NE(std::find(gif->links.begin(), gif->links.end(), "zoetra_platform"), gif->links.end());
    EXPECT_EQ(joined(linkFindings(Layering(layeringTable()), targets)), "");
}

TEST(Layering, EveryFolderWithCodeHasARow)
{
    EXPECT_EQ(joined(coverageFindings(Layering(layeringTable()), ZOETRA_SOURCE_DIR)), "");
}
