/*
 * Tests for MemoryStream, FileStream and the save helpers writeFileAtomically, readFileBytes and
 * installTemporaryFileCleanup. The MemoryStream tests cover little-endian words, reads at the end
 * of data, and seeking. The TempDir fixture gives each file test its own empty folder. A write
 * must reach the target only on commit, and counting the folder's entries after each case shows
 * that no temporary file is left. Further cases cover what a save meets at its path: symbolic
 * links, a named pipe, a device node, a read-only file, a folder, and a signal in the middle of a
 * save.
 */
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "platform/temporary_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class TempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("zoetra-stream-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left at this path before the test starts, so the entry counts below
        // start from zero.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string slurp(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        // Reads the whole file as bytes; a missing file gives empty text, since the stream yields
        // nothing.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
};

} // namespace

TEST(MemoryStream, ReadWriteSeekAndWords)
{
    MemoryStream m;
    // A word, a double word and a byte make 7 bytes, and the low byte 0x34 of the word comes
    // first.
    m.writeWord(0x1234);
    m.writeDWord(0xA1B2C3D4);
    m.writeByte(7);
    EXPECT_EQ(m.size(), 7);
    EXPECT_EQ(m.data()[0], 0x34); // little-endian
    m.setPosition(0);
    EXPECT_EQ(m.readWord(), 0x1234);
    EXPECT_EQ(m.readDWord(), 0xA1B2C3D4u);
    EXPECT_EQ(m.readByte(), 7);
    // readByte reports the end of data as -1, while readWord with no bytes left throws EReadError.
    EXPECT_EQ(m.readByte(), -1);
    EXPECT_THROW(m.readWord(), EReadError);
    // Seeking -2 from the end of a 7-byte stream gives position 5.
    m.seek(-2, SeekOrigin::End);
    EXPECT_EQ(m.position(), 5);
    // Seeking before the start stops at 0 instead of failing.
    m.seek(-100, SeekOrigin::Current);
    EXPECT_EQ(m.position(), 0);
    // Writing past the end grows the stream.
    m.setPosition(10);
    m.writeByte(1);
    // Size becomes 11: position 10 plus the one byte written.
    EXPECT_EQ(m.size(), 11);
}

TEST(MemoryStream, ReadBufferFailsWithTheStreamText)
{
    MemoryStream m(std::vector<std::uint8_t>{1, 2, 3});
    std::uint8_t buf[4];
    try {
        // readBuffer needs all 4 bytes; with only 3 it throws, and the message is the fixed text
        // checked below.
        m.readBuffer(buf, 4);
        FAIL() << "no exception";
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
}

TEST_F(TempDir, FileWriteReplacesTargetOnlyOnCommit)
{
    const fs::path target = dir / "out.bin";
    { std::ofstream(target) << "old"; }
    {
        FileStream f(target, FileStream::Mode::Write);
        f.writeBuffer("new data", 8);
        EXPECT_EQ(slurp(target), "old"); // not touched before commit
    } // destroyed without commit: the old file survives, no temporary is left
    EXPECT_EQ(slurp(target), "old");
    // The folder holds only out.bin, so the abandoned stream removed its temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    {
        FileStream f(target, FileStream::Mode::Write);
        f.writeBuffer("new data", 8);
        // Only commit replaces the target, and the count below shows nothing was left beside it.
        f.commit();
    }
    EXPECT_EQ(slurp(target), "new data");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(TempDir, FileReadAndErrorsNameTheFile)
{
    const fs::path p = dir / "data.bin";
    writeFileAtomically(p, "abcdef", 6);
    FileStream f(p, FileStream::Mode::Read);
    EXPECT_EQ(f.size(), 6);
    f.seek(2, SeekOrigin::Begin);
    char buf[3] = {};
    f.readBuffer(buf, 2);
    EXPECT_EQ(std::string(buf, 2), "cd");
    // A stream opened for reading writes nothing and returns 0 instead of throwing.
    EXPECT_EQ(f.write("x", 1), 0); // read-only

    try {
        // A failed open for reading throws EFOpenError naming the file. Creating a file in a
        // missing folder throws EFCreateError, and opening a folder for reading throws
        // EFOpenError.
        FileStream missing(dir / "missing.gif", FileStream::Mode::Read);
        FAIL() << "no exception";
    } catch (const EFOpenError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.gif"), std::string::npos);
    }
    EXPECT_THROW(FileStream(dir / "no-such-folder" / "x.gif", FileStream::Mode::Write), EFCreateError);
    EXPECT_THROW(FileStream(dir, FileStream::Mode::Read), EFOpenError);
}

TEST_F(TempDir, CommitKeepsPermissionsOfTheReplacedFile)
{
    const fs::path p = dir / "keep.txt";
    writeFileAtomically(p, "a", 1);
    // The second save replaces the file, so these permissions survive only if the save gives them
    // to the new file.
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    writeFileAtomically(p, "b", 1);
    EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(readFileBytes(p), std::vector<std::uint8_t>{'b'});
}

// What a save meets at its path: links are written through, devices and pipes written into,
// read-only files and folders refused, and nothing is left behind in any case.
TEST_F(TempDir, SaveThroughSymbolicLinksKeepsTheLinks)
{
    const fs::path real = dir / "real.gif";
    writeFileAtomically(real, "old", 3);
    // link.gif points at real.gif by a relative path, chain.gif points at link.gif, and
    // dangling.gif names a file that does not exist yet.
    fs::create_symlink("real.gif", dir / "link.gif");
    fs::create_symlink(dir / "link.gif", dir / "chain.gif");
    fs::create_symlink("made.gif", dir / "dangling.gif");

    writeFileAtomically(dir / "link.gif", "via link", 8);
    EXPECT_TRUE(fs::is_symlink(dir / "link.gif"));
    EXPECT_EQ(slurp(real), "via link");
    writeFileAtomically(dir / "chain.gif", "via chain", 9);
    EXPECT_TRUE(fs::is_symlink(dir / "chain.gif"));
    EXPECT_EQ(slurp(real), "via chain");
    // A link to nothing creates the file it names.
    writeFileAtomically(dir / "dangling.gif", "made", 4);
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.gif"));
    EXPECT_EQ(slurp(dir / "made.gif"), "made");
    // Real file, three links, the made file: no temporary file stays.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 5);
}

TEST_F(TempDir, SaveIntoANamedPipeWritesIntoItAndKeepsIt)
{
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A reader waiting already, so that the save's open does not wait; the bytes fit the pipe.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The save must write into the pipe rather than replace it with a regular file; the count of 1
    // shows no temporary was made beside it.
    writeFileAtomically(pipe, "through the pipe", 16);
    char buffer[64] = {};
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    // max turns a failed read's -1 into 0, so the string length never becomes huge.
    EXPECT_EQ(std::string(buffer, std::size_t(std::max<ssize_t>(n, 0))), "through the pipe");
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(TempDir, SaveIntoACharacterDeviceKeepsIt)
{
    // A device of our own (the null device's numbers), never the system's /dev/null.
    const fs::path device = dir / "null";
    // Making a device node usually needs privileges, so on failure the test is skipped rather than
    // failed.
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no permission to make a device node here";
    // Only the node's kind and the folder count are checked, since nothing written into it can be
    // read back.
    writeFileAtomically(device, "gone", 4);
    EXPECT_TRUE(fs::is_character_file(device));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(TempDir, SaveRefusesReadOnlyFilesAndFoldersNamingThem)
{
    const fs::path locked = dir / "locked.gif";
    writeFileAtomically(locked, "keep", 4);
    // Removing owner write makes the file read-only for its owner.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {
        {locked, "The file is read-only."},
        {dir, "It is a folder."},
    };
    for (const auto& c : cases) {
        try {
            FileStream f(c.path, FileStream::Mode::Write);
            FAIL() << c.path << ": no exception";
        } catch (const EFCreateError& e) {
            // The message must carry the path as quotedFileName formats it, and the reason text
            // for the case.
            EXPECT_NE(std::string(e.what()).find(quotedFileName(c.path)), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    // After both refusals the locked file keeps its bytes and its mode, and no temporary file
    // remains.
    EXPECT_EQ(slurp(locked), "keep");
    EXPECT_EQ(fs::status(locked).permissions(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(TempDir, SignalsRemoveTheTemporaryFilesOfUnfinishedSaves)
{
    const fs::path target = dir / "long.avi";
    writeFileAtomically(target, "old", 3);
    // EXPECT_EXIT runs the block in a child process, where cleanup is installed. The signal must
    // remove the half-written temporary file and still end the child by that same signal.
    for (const int signal : {SIGINT, SIGTERM}) {
        // The child starts a save and is stopped in the middle of it.
        EXPECT_EXIT(
            {
                installTemporaryFileCleanup();
                FileStream f(target, FileStream::Mode::Write);
                f.writeBuffer("half of it", 10);
                std::raise(signal);
                std::_Exit(0); // not reached when the signal ends the child
            },
            ::testing::KilledBySignal(signal), "");
        // Back in the parent, the target keeps its old bytes and is the only entry in the folder,
        // for each signal.
        EXPECT_EQ(slurp(target), "old");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "signal " << signal;
    }
}
