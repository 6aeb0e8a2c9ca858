// QuickBack backdrops and presets without the window: the formulas on chosen pixels, the 32-bit
// wrap, the byte each control drives; preset lines read and checked; the presets file's round
// trip, its order, its atomic rewrite over what is on disk, and where it lives.

#include "effect_test_images.h"
#include "effects/effect_messages.h"
#include "effects/model/quick_back.h"
#include "effects/model/quick_back_presets.h"
#include "platform/exceptions.h"
#include "platform/text_file.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

namespace {

TQuickBackSettings withFormulas(int red, int green, int blue)
{
    TQuickBackSettings s;
    s.formulas = {red, green, blue};
    return s;
}

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(QuickBack, FormulaNamesInListOrder)
{
    EXPECT_EQ(quickBackFormulaName(0), "Prod");
    EXPECT_EQ(quickBackFormulaName(23), "Outblue");
    EXPECT_EQ(quickBackFormulaName(36), "XOr3Mod");
    EXPECT_EQ(quickBackFormulaName(40), "DrawXor");
    EXPECT_EQ(quickBackFormulaName(41), "");
    EXPECT_EQ(quickBackFormulaName(-1), "");
}

TEST(QuickBack, StartValuesGiveTheProductInEveryByte)
{
    const Bitmap b = renderQuickBack(4, 4, TQuickBackSettings{});
    EXPECT_EQ(b.pixelFormat(), pf24bit);
    EXPECT_EQ(bgrAt(b, 3, 2), (Bgr{6, 6, 6}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bgrAt(b, 0, i), (Bgr{0, 0, 0}));
        EXPECT_EQ(bgrAt(b, i, 0), (Bgr{0, 0, 0}));
    }
}

TEST(QuickBack, FormulaValuesAndTheBytesTheyGive)
{
    TQuickBackSettings s = withFormulas(2, 19, 0);
    s.offsets = {10, 0, 0};
    // "Sub" at (1, 3): (-2) mod 255 = -2; "OutRed" with the red offset 10 at x = 30: 300.
    EXPECT_EQ(quickBackFormula(2, 1, 3, s), -2);
    EXPECT_EQ(quickBackFormula(19, 30, 0, s), 300);
    const Bitmap b = renderQuickBack(31, 4, s);
    // The "red" formula and offset drive the first byte (blue in the bitmap): -2 + 10 = 8 at
    // (1, 3); the "green" one the second: 300 has the low byte 44 (offset 0).
    EXPECT_EQ(bgrAt(b, 1, 3)[0], 8);
    EXPECT_EQ(bgrAt(b, 30, 0)[1], 44);
    EXPECT_EQ(bgrAt(b, 30, 2)[2], (30 * 2) % 255); // "Prod" in the third byte (red)

    // "XOr3Mod" renders what "Outer" renders.
    EXPECT_TRUE(renderQuickBack(40, 30, withFormulas(36, 36, 36)).samePixels(renderQuickBack(40, 30, withFormulas(18, 18, 18))));
    // Modulo takes the dividend's sign: "ModModSub" at (3, 20) with factor 16 is 3 - 4 = -1.
    TQuickBackSettings f16 = withFormulas(31, 0, 0);
    f16.factor = 16;
    EXPECT_EQ(quickBackFormula(31, 3, 20, f16), -1);
    EXPECT_EQ(bgrAt(renderQuickBack(4, 21, f16), 3, 20)[0], 255);
}

TEST(QuickBack, ThirtyTwoBitFormulasWrapInsteadOfOverflowing)
{
    // x * y * (x + y) at (2000, 3000) is 1.5e10; x * y at (50000, 50000) is 2.5e9, beyond 2^31:
    // both wrap as 32-bit values do (UBSan would report a signed overflow), and "Prod" takes the
    // remainder of the negative wrapped value.
    const TQuickBackSettings s;
    const auto wrapped = [](std::uint64_t v) { return std::int32_t(std::uint32_t(v & 0xFFFFFFFFu)); };
    EXPECT_EQ(quickBackFormula(39, 2000, 3000, s), wrapped(2000ull * 3000 * 5000));
    EXPECT_EQ(quickBackFormula(38, 60000, 1, s), wrapped(60001ull * 59999));
    EXPECT_EQ(quickBackFormula(0, 50000, 50000, s), wrapped(2500000000ull) % 255);
    EXPECT_LT(quickBackFormula(0, 50000, 50000, s), 0);
    // Every formula over a picture as large as a frame may be, corners included.
    for (int index = 0; index < kQuickBackFormulaCount; ++index)
        for (const auto& [x, y] : {std::pair{65535, 65535}, {0, 65535}, {65535, 0}, {1, 1}})
            (void)quickBackFormula(index, x, y, s);
}

TEST(QuickBack, SettingsOutOfRangeAreRefused)
{
    TQuickBackSettings s;
    EXPECT_TRUE(validQuickBackSettings(s));
    for (const auto& change : std::vector<std::function<void(TQuickBackSettings&)>>{
             [](auto& t) { t.factor = 0; }, [](auto& t) { t.factor = 15; }, [](auto& t) { t.factor = 256; },
             [](auto& t) { t.formulas[2] = 41; }, [](auto& t) { t.formulas[0] = -1; },
             [](auto& t) { t.offsets[1] = 256; }, [](auto& t) { t.offsets[2] = -1; }}) {
        TQuickBackSettings bad;
        change(bad);
        EXPECT_FALSE(validQuickBackSettings(bad));
        EXPECT_THROW(renderQuickBack(2, 2, bad), EEffectError);
    }
}

TEST(QuickBackPresets, LinesAreWrittenAndReadInFileOrder)
{
    EXPECT_EQ(quickBackPresetLine("A", TQuickBackSettings{}), "A=0,0,0,0,0,0,255");
    TQuickBackSettings tiles;
    tiles.formulas = {3, 3, 28};
    tiles.offsets = {0, 64, 128};
    tiles.factor = 32;
    EXPECT_EQ(quickBackPresetLine("Tiles", tiles), "Tiles=3,3,28,0,64,128,32");
    EXPECT_EQ(quickBackPresetName("Tiles=3,3,28,0,64,128,32"), "Tiles");
    EXPECT_EQ(quickBackPresetName("no equals"), "no equals");

    TQuickBackSettings read;
    EXPECT_EQ(readQuickBackPreset("Tiles=3,3,28,0,64,128,32", read), TPresetReading::Applied);
    EXPECT_EQ(read, tiles);
    // Spaces round the values are allowed; values past the seventh are not read.
    TQuickBackSettings spaced;
    EXPECT_EQ(readQuickBackPreset("B= 1 ,2, 3,4,5,6 , +40,99", spaced), TPresetReading::Applied);
    EXPECT_EQ(spaced.formulas, (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(spaced.offsets, (std::array<int, 3>{4, 5, 6}));
    EXPECT_EQ(spaced.factor, 40);
}

TEST(QuickBackPresets, BadValuesAreAnErrorWithTheValuesBeforeThemSet)
{
    const struct {
        const char* line;
        TPresetReading reading;
        std::array<int, 3> formulas; // what the settings hold afterwards (starting from 7, 7, 7)
        int factor;
    } cases[] = {
        {"A=1,2", TPresetReading::Error, {1, 2, 7}, 255},
        {"A=1,2,3,0,0,0,0", TPresetReading::Error, {1, 2, 3}, 255},    // factor 0 would divide by zero
        {"A=1,2,3,0,0,0,15", TPresetReading::Error, {1, 2, 3}, 255},   // below the bar's 16
        {"A=1,2,3,0,0,0,256", TPresetReading::Error, {1, 2, 3}, 255},
        {"A=1,41,3,0,0,0,99", TPresetReading::Error, {1, 7, 7}, 255},  // past the 41 formulas
        {"A=-1,2,3,0,0,0,99", TPresetReading::Error, {7, 7, 7}, 255},
        {"A=1,2,3,0,256,0,99", TPresetReading::Error, {1, 2, 3}, 255}, // offsets are bytes
        {"A=1,2,3,-1,0,0,99", TPresetReading::Error, {1, 2, 3}, 255},
        {"A=1,x,3,0,0,0,99", TPresetReading::Error, {1, 7, 7}, 255},
        {"A=1,$2,3,0,0,0,99", TPresetReading::Error, {1, 7, 7}, 255},  // decimal only
        {"A=1,2,3,0,0,0,99999999999", TPresetReading::Error, {1, 2, 3}, 255},
        {"A=", TPresetReading::Error, {7, 7, 7}, 255},
        {"no equals sign", TPresetReading::Ignored, {7, 7, 7}, 255},
        {"=1,2,3,0,0,0,99", TPresetReading::Applied, {1, 2, 3}, 99},  // an empty name reads
        {"A=B=1,2,3,0,0,0,99", TPresetReading::Error, {7, 7, 7}, 255}, // after the first "="
    };
    for (const auto& c : cases) {
        TQuickBackSettings s;
        s.formulas = {7, 7, 7};
        EXPECT_EQ(readQuickBackPreset(c.line, s), c.reading) << c.line;
        EXPECT_EQ(s.formulas, c.formulas) << c.line;
        EXPECT_EQ(s.factor, c.factor) << c.line;
        EXPECT_TRUE(validQuickBackSettings(s)) << c.line;
    }
}

TEST(QuickBackPresets, NamesWithAnEqualsSignOrALineBreakCannotBeStored)
{
    for (const char* name : {"Tiles", "two words", "a,b", "Ünïcode"})
        EXPECT_TRUE(storablePresetName(name)) << name;
    for (const char* name : {"a=b", "=", "a\nb", "a\r", "\n"})
        EXPECT_FALSE(storablePresetName(name)) << name;
}

TEST(QuickBackPresets, FileRoundTripSortedAndRewrittenOverWhatIsOnDisk)
{
    ScratchDir dir("quickback-presets");
    const auto file = dir / "PainterQB.txt";
    TQuickBackPresets presets(file);
    presets.load(); // a missing file is an empty list
    EXPECT_TRUE(presets.lines().empty());
    EXPECT_FALSE(std::filesystem::exists(file));

    presets.add("Tiles=3,3,28,0,64,128,32");
    presets.add("apple=0,0,0,0,0,0,255");
    presets.add("Bricks=1,2,3,4,5,6,70");
    // Sorted with the letter case ignored; the file is the list.
    const std::vector<std::string> sorted = {"apple=0,0,0,0,0,0,255", "Bricks=1,2,3,4,5,6,70",
                                             "Tiles=3,3,28,0,64,128,32"};
    EXPECT_EQ(presets.lines(), sorted);
    EXPECT_EQ(fileText(file), "apple=0,0,0,0,0,0,255\nBricks=1,2,3,4,5,6,70\nTiles=3,3,28,0,64,128,32\n");

    // A second reader sees the same; every value reads back.
    TQuickBackPresets again(file);
    again.load();
    EXPECT_EQ(again.lines(), sorted);
    ASSERT_NE(again.find("Bricks"), nullptr);
    TQuickBackSettings bricks;
    EXPECT_EQ(readQuickBackPreset(*again.find("Bricks"), bricks), TPresetReading::Applied);
    EXPECT_EQ(quickBackPresetLine("Bricks", bricks), "Bricks=1,2,3,4,5,6,70");
    EXPECT_EQ(again.find("bricks"), nullptr);

    // Another writer changed the file meanwhile (blank lines, Windows line ends): a change
    // keeps its presets and drops only blank lines.
    writeText(file, "apple=0,0,0,0,0,0,255\r\n\r\nZebra=9,9,9,9,9,9,99\r\nBricks=1,2,3,4,5,6,70\r\nTiles=3,3,28,0,64,128,32\r\n");
    presets.replace("Bricks=1,2,3,4,5,6,70", "Walls=1,2,3,4,5,6,80");
    presets.remove("apple=0,0,0,0,0,0,255");
    EXPECT_EQ(fileText(file), "Tiles=3,3,28,0,64,128,32\nWalls=1,2,3,4,5,6,80\nZebra=9,9,9,9,9,9,99\n");
    // Lines gone meanwhile: an update adds its line, a delete does nothing.
    presets.replace("Gone=0,0,0,0,0,0,255", "Back=0,0,0,0,0,0,200");
    presets.remove("Gone=0,0,0,0,0,0,255");
    EXPECT_EQ(presets.lines(), (std::vector<std::string>{"Back=0,0,0,0,0,0,200", "Tiles=3,3,28,0,64,128,32",
                                                         "Walls=1,2,3,4,5,6,80", "Zebra=9,9,9,9,9,9,99"}));
    // No temporary file is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST(QuickBackPresets, AFileThatCannotBeReadIsNeverWrittenOver)
{
    ScratchDir dir("quickback-unreadable");
    // Larger than any presets file: refused on reading, and a change leaves it as it is.
    const auto big = dir / "PainterQB.txt";
    const std::string text(TQuickBackPresets::kMaxFileSize + 1, 'x');
    writeText(big, text);
    TQuickBackPresets presets(big);
    EXPECT_THROW(presets.load(), EStreamError);
    EXPECT_THROW(presets.add("A=0,0,0,0,0,0,255"), EStreamError);
    EXPECT_EQ(std::filesystem::file_size(big), text.size());
    EXPECT_TRUE(presets.lines().empty());
    // A folder in the file's place, and a file in a folder that does not exist.
    std::filesystem::create_directory(dir / "folder");
    TQuickBackPresets folder(dir / "folder");
    EXPECT_THROW(folder.add("A=0,0,0,0,0,0,255"), EStreamError);
    TQuickBackPresets nowhere(dir / "missing" / "PainterQB.txt");
    try {
        nowhere.add("A=0,0,0,0,0,0,255");
        FAIL() << "written into a missing folder";
    } catch (const EStreamError& e) {
        EXPECT_NE(std::string(e.what()).find("presets file"), std::string::npos) << e.what();
    }
}

TEST(QuickBackPresets, TheFileLivesWhereTheSettingsFileDoes)
{
    ScratchDir dir("quickback-location");
    QProcessEnvironment env;
    env.insert("HOME", QString::fromStdString((dir / "home").string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((dir / "xdg").string()));
    const auto writable = [](const QString&) { return true; };
    const auto readOnly = [](const QString&) { return false; };
    EXPECT_EQ(quickBackPresetsPathFor("/opt/zoetra/bin/zoetra", env, writable), "/opt/zoetra/bin/PainterQB.txt");
    EXPECT_EQ(quickBackPresetsPathFor("/usr/bin/zoetra", env, readOnly),
              QString::fromStdString((dir / "xdg" / "zoetra" / "PainterQB.txt").string()));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg" / "zoetra"));
    // A relative XDG_CONFIG_HOME is not used.
    env.insert("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(quickBackPresetsPathFor("/usr/bin/zoetra", env, readOnly),
              QString::fromStdString((dir / "home" / ".config" / "zoetra" / "PainterQB.txt").string()));
}
