/*
 * Tests for IniFile, a settings store kept as a text file of [section] headers and name=value
 * lines. Each test gets its own folder under the system temp directory, named from the process id
 * and the test name. SetUp makes that folder and TearDown removes it, so tests never share a file.
 * A test either seeds the file with writeText and opens an IniFile on it, or writes through
 * IniFile and compares the exact bytes with readText. Opening a second IniFile on the same path
 * shows what a fresh reader sees after the writes.
 */
#include "platform/ini_file.h"

#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
               ("zoetra-ini-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left at this path before the test starts, so every test begins with an
        // empty folder; remove_all on a missing path removes nothing.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // path_ is only named here, never created, so tests that need an absent file get one.
        path_ = dir_ / "settings.ini";
    }
    void TearDown() override { fs::remove_all(dir_); }

    void writeText(const std::string& text)
    {
        // Binary mode keeps \r\n and \n exactly as given, so tests can feed Windows line endings
        // and compare the file byte for byte.
        std::ofstream out(path_, std::ios::binary);
        out << text;
    }
    std::string readText() const
    {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path dir_;
    fs::path path_;
};

TEST_F(IniFileTest, MissingFileGivesDefaultsAndIsNotCreatedByReading)
{
    IniFile ini(path_);
    // With no file, each read returns the default it was given; asking the same key with true and
    // then false shows that nothing is stored.
    EXPECT_EQ(ini.ReadString("Directories", "Frames", "/home/x/"), "/home/x/");
    EXPECT_EQ(ini.ReadInteger("Frames", "Count", 10), 10);
    EXPECT_TRUE(ini.ReadBool("Window", "State", true));
    EXPECT_FALSE(ini.ReadBool("Window", "State", false));
    EXPECT_FALSE(ini.SectionExists("Window"));
    // Reads must not create the file; only a write does.
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(IniFileTest, FirstWriteCreatesTheFileInPlainSyntax)
{
    IniFile ini(path_);
    ini.WriteBool("Window", "State", false);
    ini.WriteInteger("Window", "Left", -12);
    ini.WriteString("Directories", "Frames", "/tmp/some folder/");
    ini.WriteBool("Window", "Max", true);
    // The layout is fixed: a new section is added after a blank line, a new key goes at the end of
    // its section, and booleans are written as 0 and 1.
    EXPECT_EQ(readText(), "[Window]\nState=0\nLeft=-12\nMax=1\n\n[Directories]\nFrames=/tmp/some folder/\n");

    // A second IniFile reads the saved file, so each type must survive a round trip.
    IniFile again(path_);
    EXPECT_FALSE(again.ReadBool("Window", "State", true));
    EXPECT_TRUE(again.ReadBool("Window", "Max", false));
    EXPECT_EQ(again.ReadInteger("Window", "Left", 0), -12);
    EXPECT_EQ(again.ReadString("Directories", "Frames", ""), "/tmp/some folder/");
}

TEST_F(IniFileTest, NamesIgnoreLetterCaseAndSurroundingSpaces)
{
    // One input mixes a ; comment line, \r\n endings, spaces inside and around the brackets, an
    // upper-case name and a padded value.
    writeText("; comment line\r\n  [ window ]  \r\n  LEFT =  15  \r\nTop=7\r\n");
    IniFile ini(path_);
    EXPECT_EQ(ini.ReadInteger("Window", "Left", 0), 15);
    EXPECT_EQ(ini.ReadInteger("WINDOW", "top", 0), 7);
    // ReadString returns the value trimmed: "  15  " gives "15".
    EXPECT_EQ(ini.ReadString("window", "left", "x"), "15");
    EXPECT_TRUE(ini.ValueExists("Window", "Top"));
    EXPECT_FALSE(ini.ValueExists("Window", "Width"));
}

// A write stores names without the spaces round them; given with spaces they must still find
// what was written, or every write would add the section again (found by ini_file_fuzzer).
TEST_F(IniFileTest, NamesGivenWithSpacesFindWhatTheyWrote)
{
    IniFile ini(path_);
    ini.WriteString(" Window ", " State ", "2");
    ini.WriteString(" Window ", " State ", "3");
    // The second write replaces the first value in place, adding no new section or key, and names
    // are stored without their spaces.
    EXPECT_EQ(readText(), "[Window]\nState=3\n");
    IniFile again(path_);
    EXPECT_EQ(again.ReadString(" Window ", " State ", "none"), "3");
    EXPECT_EQ(again.ReadInteger("window", "state", 0), 3);
    // A tab counts as surrounding space too.
    EXPECT_TRUE(again.ValueExists("\tWindow", "State "));
}

TEST_F(IniFileTest, EmptyValueIsEmptyTextNotTheDefault)
{
    // Open holds only spaces, which trim to empty text, the same as Frames with nothing after the
    // =.
    writeText("[Directories]\nFrames=\nOpen=   \n[Frames]\nCount=\n");
    IniFile ini(path_);
    EXPECT_EQ(ini.ReadString("Directories", "Frames", "/default/"), "");
    EXPECT_EQ(ini.ReadString("Directories", "Open", "/default/"), "");
    EXPECT_EQ(ini.ReadString("Directories", "Save", "/default/"), "/default/");
    // A number that is not there gives the default.
    EXPECT_EQ(ini.ReadInteger("Frames", "Count", 10), 10);
}

TEST_F(IniFileTest, IntegerAndBooleanConversions)
{
    struct Case {
        const char* text;
        int expected; // with default 777
    };
    // Accepted forms are a sign, surrounding spaces, and $ or 0x hexadecimal. Hexadecimal wraps at
    // 32 bits, so $FFFFFFFF reads -1. Decimal outside int range gives the default: 2147483648 is
    // one above the int maximum, so it reads 777. Trailing letters, a bare prefix, a fraction and
    // a space after the sign also give the default.
    const Case cases[] = {
        {"10", 10},         {" 42 ", 42},   {"+8", 8},           {"-5", -5},         {"$1F", 31},
        {"0x1f", 31},       {"0X10", 16},   {"-$10", -16},       {"$FFFFFFFF", -1},  {"2147483647", 2147483647},
        {"2147483648", 777}, {"-2147483648", -2147483647 - 1}, {"99999999999", 777}, {"abc", 777}, {"12abc", 777},
        {"0x", 777},        {"$", 777},     {"1.5", 777},        {"- 3", 777},
    };
    std::string text = "[N]\n";
    // Each case gets its own key, k0, k1 and so on, in one [N] section.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        text += "k" + std::to_string(i) + "=" + cases[i].text + "\n";
    writeText(text);
    IniFile ini(path_);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ini.ReadInteger("N", "k" + std::to_string(i), 777), cases[i].expected) << "text: " << cases[i].text;

    writeText("[B]\nzero=0\none=1\ntwo=2\nminus=-1\nword=yes\n");
    // The test replaces the file under the open IniFile; refresh makes it read the new contents.
    ini.refresh();
    // Any integer other than 0 reads true. A non-number gives the default, so "word" returns
    // whichever default is passed.
    EXPECT_FALSE(ini.ReadBool("B", "zero", true));
    EXPECT_TRUE(ini.ReadBool("B", "one", false));
    EXPECT_TRUE(ini.ReadBool("B", "two", false));
    EXPECT_TRUE(ini.ReadBool("B", "minus", false));
    EXPECT_TRUE(ini.ReadBool("B", "word", true));
    EXPECT_FALSE(ini.ReadBool("B", "word", false));
}

TEST_F(IniFileTest, FirstSectionAndFirstKeyOfANameCount)
{
    // [a] matches [A] regardless of letter case, but only the first section of a name is searched,
    // so other=4 is not found. Of the two k lines, the first is read and the first is rewritten.
    writeText("[A]\nk=1\nk=2\n[a]\nk=3\nother=4\n");
    IniFile ini(path_);
    EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
    EXPECT_EQ(ini.ReadInteger("A", "other", 0), 0);
    ini.WriteInteger("A", "k", 9);
    // Only the first k changes; the duplicate line and the second section stay as they were.
    EXPECT_EQ(readText(), "[A]\nk=9\nk=2\n[a]\nk=3\nother=4\n");
}

TEST_F(IniFileTest, WritesKeepOtherLinesAndInsertBeforeTrailingBlankLines)
{
    // Height must go after Left but before the blank line that separates [DrawF] from [Window].
    // Writing LEFT rewrites the line with the name spelled as given, and the leading comment line
    // stays.
    writeText("; Zoetra settings\n[DrawF]\nLeft=10\n\n[Window]\nState=1\n");
    IniFile ini(path_);
    ini.WriteInteger("DrawF", "Height", 300);
    ini.WriteInteger("drawf", "LEFT", 11);
    EXPECT_EQ(readText(), "; Zoetra settings\n[DrawF]\nLEFT=11\nHeight=300\n\n[Window]\nState=1\n");
}

TEST_F(IniFileTest, EveryWriteRereadsTheFileSoTwoWritersKeepEachOthersSections)
{
    // Both objects load the file before either writes. A write that saved only its own stale view
    // would drop the sections the other object wrote.
    IniFile mainWindow(path_);
    IniFile drawWindow(path_); // both opened before either writes
    mainWindow.WriteBool("Window", "State", true);
    drawWindow.WriteInteger("DrawF", "Left", 5);
    mainWindow.WriteInteger("Frames", "Count", 12);
    drawWindow.WriteInteger("DrawF", "Top", 6);

    IniFile check(path_);
    EXPECT_TRUE(check.ReadBool("Window", "State", false));
    EXPECT_EQ(check.ReadInteger("Frames", "Count", 0), 12);
    EXPECT_EQ(check.ReadInteger("DrawF", "Left", 0), 5);
    EXPECT_EQ(check.ReadInteger("DrawF", "Top", 0), 6);
    // A writer's own view follows the file after its write.
    EXPECT_EQ(drawWindow.ReadInteger("Frames", "Count", 0), 12);
    // No temporary files are left beside the settings file.
    int files = 0;
    // Only settings.ini may remain in the folder, so writing leaves no temporary file.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(IniFileTest, UnsafeNamesAndValuesAreRefusedWithoutTouchingTheFile)
{
    writeText("[Window]\nState=0\n");
    IniFile ini(path_);
    // A value with a line break could add a header and key of its own. Values with \n or \r, names
    // with ] or =, and empty names are all refused with Exception.
    EXPECT_THROW(ini.WriteString("Directories", "Frames", "/tmp/a\n[Window]\nState=1"), Exception);
    EXPECT_THROW(ini.WriteString("Directories", "Frames", "/tmp/a\rb"), Exception);
    EXPECT_THROW(ini.WriteString("Dir]ectories", "Frames", "x"), Exception);
    EXPECT_THROW(ini.WriteString("Directories", "Fra=mes", "x"), Exception);
    EXPECT_THROW(ini.WriteString("Directories", "", "x"), Exception);
    EXPECT_THROW(ini.WriteString("", "Frames", "x"), Exception);
    // The file is unchanged, so a refused write writes nothing at all.
    EXPECT_EQ(readText(), "[Window]\nState=0\n");
}

TEST_F(IniFileTest, AFileThatCannotBeWrittenRaisesAnErrorNamingIt)
{
    // The parent folder does not exist, so the write must fail; the message has to contain the
    // full path, and no file may appear.
    const fs::path missingFolder = dir_ / "no such folder" / "zoetra.ini";
    IniFile ini(missingFolder);
    try {
        ini.WriteInteger("Frames", "Count", 10);
        FAIL() << "no exception";
    } catch (const EStreamError& e) {
        EXPECT_NE(std::string(e.what()).find(missingFolder.string()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(missingFolder));
}

TEST_F(IniFileTest, OversizedOrFolderPathsAreRefusedWithAClearError)
{
    {
        std::ofstream out(path_, std::ios::binary);
        const std::string chunk(64 * 1024, 'x');
        // Writes 64 KiB chunks until the total passes IniFile::kMaxFileSize, leaving a file larger
        // than the limit by up to one chunk.
        for (std::uintmax_t written = 0; written <= IniFile::kMaxFileSize; written += chunk.size())
            out << chunk;
    }
    // The constructor throws on a file over the limit, before any read call.
    EXPECT_THROW(IniFile{path_}, EStreamError);
    try {
        // A folder given as the path is refused in the constructor too, and the message names that
        // path.
        IniFile folder(dir_);
        FAIL() << "no exception";
    } catch (const EStreamError& e) {
        EXPECT_NE(std::string(e.what()).find(dir_.string()), std::string::npos);
    }
}

} // namespace
