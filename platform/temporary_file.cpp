/*
 * Builds TemporaryFile on a raw descriptor. Construction makes an unnamed file, append writes at
 * an end offset kept under a mutex, and release punches holes. read uses pread without locking.
 * pread and pwrite never move the descriptor's shared offset, so reads may run alongside appends.
 */
#include "platform/temporary_file.h"

#include "platform/exceptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

std::string temporaryFolder()
{
    const char* dir = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return dir && *dir ? dir : "/tmp";
}

} // namespace

TemporaryFile::TemporaryFile()
{
    const std::string dir = temporaryFolder();
#ifdef O_TMPFILE
    // On failure fd_ stays -1, and the mkstemp path below is tried.
    fd_ = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (fd_ < 0) {
        std::string name = dir + "/zoetra-XXXXXX";
        fd_ = ::mkstemp(name.data());
        // Unlinking at once removes the name, while the open descriptor keeps the data reachable.
        if (fd_ >= 0)
            ::unlink(name.c_str());
    }
    if (fd_ < 0)
        throw EFCreateError("Cannot create a temporary file in \"" + dir + "\": " + std::strerror(errno));
}

TemporaryFile::~TemporaryFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::int64_t TemporaryFile::append(const void* data, std::int64_t count)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    // The offset is claimed under the lock, so two appends never overlap. end_ moves only after
    // every byte is written, so a throw leaves it unchanged.
    const std::int64_t offset = end_;
    const auto* bytes = static_cast<const char*>(data);
    std::int64_t done = 0;
    while (done < count) {
        // pwrite may write fewer bytes than asked; the loop resumes at offset + done and retries
        // an interrupted call.
        const ssize_t n = ::pwrite(fd_, bytes + done, std::size_t(count - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw EWriteError(std::string("Cannot write the temporary file: ") + std::strerror(errno));
        done += n;
    }
    end_ = offset + count;
    return offset;
}

void TemporaryFile::read(std::int64_t offset, void* data, std::int64_t count) const
{
    auto* bytes = static_cast<char*>(data);
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd_, bytes + done, std::size_t(count - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw EReadError("Cannot read the temporary file");
        done += n;
    }
}

void TemporaryFile::release(std::int64_t offset, std::int64_t count)
{
#if defined(FALLOC_FL_PUNCH_HOLE) && defined(FALLOC_FL_KEEP_SIZE)
    // KEEP_SIZE frees the blocks without shortening the file, so later offsets stay valid.
    if (count > 0)
        ::fallocate(fd_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, off_t(offset), off_t(count));
#else
    (void)offset;
    (void)count;
#endif
}

std::int64_t TemporaryFile::size() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return end_;
}
