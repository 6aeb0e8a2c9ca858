// What zoetra-cli's subcommands do with the file they write: never one of their inputs, and no
// temporary file left behind when a signal stops them.

#include "gif_test_support.h"
#include "platform/stream.h"
#include "tests/support/cli_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace giftest;

namespace {

void writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
    writeFileAtomically(path, bytes.data(), bytes.size());
}

// A small animation of two 8 x 8 frames.
Bytes animation()
{
    std::vector<int> a(64, 1), b(64, 2);
    return screen(8, 8, 2) + gce(10, 1) + descriptor(0, 0, 8, 8) + literalImageData(a, 2) + gce(10, 1) +
           descriptor(0, 0, 8, 8) + literalImageData(b, 2) + Bytes{0x3B};
}

std::size_t entries(const std::filesystem::path& dir)
{
    return std::size_t(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()));
}

} // namespace

TEST(CliOutputFiles, AnOutputThatIsAnInputIsRefusedByEveryCommand)
{
    const auto dir = tempDir("same-file");
    writeFile(dir / "in.gif", animation());
    const Bytes gif = readFileBytes(dir / "in.gif");
    ASSERT_EQ(runCli("frames " + (dir / "in.gif").string() + " " + (dir / "frames").string()).status, 0);
    ASSERT_EQ(runCli("reduce " + (dir / "frames" / "000.png").string() + " " + (dir / "in.bmp").string()).status, 0);
    const Bytes bmp = readFileBytes(dir / "in.bmp");
    std::filesystem::create_symlink("in.gif", dir / "link.gif");
    const std::string g = (dir / "in.gif").string(), b = (dir / "in.bmp").string();
    const std::string otherName = (dir / "." / "in.gif").string(), link = (dir / "link.gif").string();
    const std::string cases[] = {
        "gif2avi " + g + " " + g,
        "gif2avi " + g + " " + otherName,
        "gif2avi " + g + " " + link,
        "optimize " + g + " " + g,
        "assemble -o " + g + " " + b + " " + g,
        "video2gif " + g + " " + g,
        "reduce " + b + " " + b,
        "effect Invert " + b + " " + b,
        "frame flip-left-right " + b + " " + b,
        "frame --next " + g + " overlay-50 " + b + " " + g,
        "wizard 0 --gif " + b + " " + b + " " + b + " " + (dir / "wizard").string(),
    };
    for (const std::string& arguments : cases) {
        const CliRun run = runCli(arguments, CliStderr::Only);
        EXPECT_EQ(run.status, 1) << arguments;
        EXPECT_NE(run.out.find("are the same file"), std::string::npos) << arguments << ":\n" << run.out;
    }
    EXPECT_EQ(readFileBytes(dir / "in.gif"), gif);
    EXPECT_EQ(readFileBytes(dir / "in.bmp"), bmp);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.gif"));
    EXPECT_FALSE(std::filesystem::exists(dir / "wizard"));
}

// gif2avi into a named pipe: the video is made in a temporary file of the temporary folder and
// written into the pipe at the end, where the program waits for a reader. SIGTERM while it
// waits removes the temporary file and ends the program by the signal; with a reader, the pipe
// receives the video and stays a pipe.
TEST(CliOutputFiles, ANamedPipeIsWrittenIntoAndASignalLeavesNoTemporaryFile)
{
    const auto dir = tempDir("pipe-output");
    const auto temporary = dir / "tmp";
    std::filesystem::create_directory(temporary);
    writeFile(dir / "in.gif", animation());
    const auto pipe = dir / "video.avi";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    // Qt makes its runtime folder in TMPDIR when XDG_RUNTIME_DIR is not set: give it its own, so
    // the temporary folder holds the video's temporary file alone.
    const auto runtime = dir / "runtime";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    std::vector<std::string> environment{"TMPDIR=" + temporary.string(), "XDG_RUNTIME_DIR=" + runtime.string()};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("TMPDIR=", 0) != 0 && std::string(*e).rfind("XDG_RUNTIME_DIR=", 0) != 0)
            environment.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = ZOETRA_CLI_PATH, command = "gif2avi", in = (dir / "in.gif").string(), out = pipe.string();
    char* argv[] = {program.data(), command.data(), in.data(), out.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);

    // No reader: the finished video waits in the temporary folder.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (entries(temporary) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(entries(temporary), 1u) << "no temporary file appeared";
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(entries(temporary), 0u);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));

    // With a reader the video arrives through the pipe.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    Bytes received;
    std::thread drain([&] {
        // Until the writer has come and gone (end of data after some bytes), or two minutes.
        std::uint8_t buffer[4096];
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < giveUp) {
            const ssize_t n = ::read(reader, buffer, sizeof buffer);
            if (n > 0)
                received.insert(received.end(), buffer, buffer + n);
            else if (n == 0 && !received.empty())
                break;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const CliRun run = runCli("gif2avi " + in + " " + out, CliStderr::Merge);
    drain.join();
    ::close(reader);
    EXPECT_EQ(run.status, 0) << run.out;
    ASSERT_GE(received.size(), 12u);
    EXPECT_EQ(std::string(received.begin(), received.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(received.begin() + 8, received.begin() + 12), "AVI ");
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}
