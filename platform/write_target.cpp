#include "platform/write_target.h"

#include "platform/exceptions.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Longest chain of symbolic links followed, as the system's own limit.
constexpr int kMaxLinkHops = 40;

[[noreturn]] void refuse(const fs::path& path, const std::string& reason)
{
    throw EFCreateError("Cannot create file " + quotedFileName(path) + ". " + reason);
}

// The file a chain of links ending in nothing would create: each link's text taken relative to
// the folder of the link.
fs::path danglingLinkEnd(const fs::path& path)
{
    fs::path current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::error_code ec;
        const fs::path link = fs::read_symlink(current, ec);
        if (ec)
            refuse(path, ec.message());
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    refuse(path, "Too many levels of symbolic links.");
}

} // namespace

WriteTarget resolveWriteTarget(const fs::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            return {WriteTarget::Kind::NewFile, danglingLinkEnd(path)};
        if (error == ELOOP)
            refuse(path, std::strerror(error));
        // Nothing there (or a folder that cannot be searched: creating the file reports it).
        return {WriteTarget::Kind::NewFile, path};
    }
    if (S_ISREG(st.st_mode)) {
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            refuse(path, "The file is read-only.");
        if (::access(path.c_str(), W_OK) != 0)
            refuse(path, std::strerror(errno));
        std::error_code ec;
        const fs::path real = fs::canonical(path, ec);
        return {WriteTarget::Kind::PlainFile, ec ? path : real};
    }
    if (S_ISDIR(st.st_mode))
        refuse(path, "It is a folder.");
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))
        return {WriteTarget::Kind::Device, path};
    refuse(path, "It is not a plain file.");
}
