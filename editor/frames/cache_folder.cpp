/*
 * Creates and cleans up per-process cache folders under a root directory. The constructor makes a
 * folder named from the prefix, the process id and a serial number shared by the whole process. It
 * limits the folder to its owner and holds an exclusive flock on the folder's lock file until the
 * destructor removes the folder. removeDeadFrameCacheFolders scans the same root and deletes
 * prefixed folders whose lock can be taken or that have no lock file.
 */
#include "editor/frames/cache_folder.h"

#include "platform/exceptions.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <system_error>

namespace {

constexpr const char* kPrefix = "frames-";
constexpr const char* kLockName = "lock";

// Opens path's lock file and takes its lock without waiting; -1 when another process holds it
// or it cannot be opened (create: make it when missing).
int takeLock(const std::filesystem::path& lock, bool create)
{
    // The 0600 mode applies only when O_CREAT makes the file; O_CLOEXEC closes the descriptor on
    // exec into another program.
    const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd < 0)
        return -1;
    // LOCK_NB makes a held lock fail at once instead of blocking, and callers read that failure as
    // a living owner.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::filesystem::path defaultFrameCacheRoot()
{
    // Only absolute values count; an empty or relative variable falls through to HOME, then to the
    // system temporary directory.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return std::filesystem::path(xdg) / "zoetra";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::filesystem::path(home) / ".cache" / "zoetra";
    return std::filesystem::temp_directory_path() / "zoetra-cache";
}

int removeDeadFrameCacheFolders(const std::filesystem::path& root)
{
    int removed = 0;
    std::error_code error;
    // A missing or unreadable root means nothing to clean, so 0 is returned.
    std::filesystem::directory_iterator it(root, error);
    if (error)
        return 0;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        // Only directories named with the prefix are considered; symlinks are skipped even when
        // they point at a directory.
        if (name.rfind(kPrefix, 0) != 0 || !entry.is_directory(error) || entry.is_symlink(error))
            continue;
        const std::filesystem::path lock = entry.path() / kLockName;
        std::error_code missing;
        const bool hasLock = std::filesystem::exists(lock, missing);
        int fd = -1;
        if (hasLock) {
            // Any failure, whether the lock is held or the file cannot be opened, leaves the
            // folder in place.
            fd = takeLock(lock, false);
            if (fd < 0)
                continue; // alive
        }
        // Nobody holds it (or it never got its lock): a crashed program's folder.
        std::error_code removeError;
        std::filesystem::remove_all(entry.path(), removeError);
        // The lock is held until removal has finished; closing the descriptor releases it.
        if (fd >= 0)
            ::close(fd);
        if (!removeError)
            ++removed;
    }
    return removed;
}

FrameCacheFolder::FrameCacheFolder(const std::filesystem::path& root)
{
    // The counter is shared by every instance in the process, so two folders made by process 4211
    // are named frames-4211-0 and then frames-4211-1.
    static std::atomic<int> serial{0};
    std::error_code error;
    std::filesystem::create_directories(root, error);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            root / (std::string(kPrefix) + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::error_code made;
        // If the name already exists, or creation fails, the next serial is tried; after 100
        // attempts the constructor throws.
        if (!std::filesystem::create_directory(candidate, made) || made)
            continue;
        std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, made);
        lockFd_ = takeLock(candidate / kLockName, true);
        // A lock failure on a folder that was just made stops the attempts: the folder is removed
        // and the constructor throws.
        if (lockFd_ < 0) {
            std::filesystem::remove_all(candidate, made);
            break;
        }
        path_ = candidate;
        return;
    }
    throw EStreamError("Cannot create the frame cache folder in " + quotedFileName(root));
}

FrameCacheFolder::~FrameCacheFolder()
{
    std::error_code error;
    // Errors are swallowed here. The lock file is deleted while still locked, and the close
    // afterwards drops the lock.
    std::filesystem::remove_all(path_, error);
    if (lockFd_ >= 0)
        ::close(lockFd_);
}
