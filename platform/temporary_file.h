#pragma once
// TemporaryFile: a file without a name in the system's temporary folder ($TMPDIR, else /tmp)
// that holds data a program has no room for in memory. It is gone when the object closes it,
// and when the program dies: the file is never linked into a folder (O_TMPFILE), or unlinked as
// soon as it is made where the file system cannot do that.
//
// Data is appended and read back at the offset the append returned; a range no longer needed
// is given back to the file system (a hole punched into it), so a file whose ranges come and go
// takes only the disk space of what it still holds. Reads and writes at an offset do not move
// any shared position, so several threads may read at once.

#include <cstdint>
#include <mutex>

class TemporaryFile {
public:
    // Throws EFCreateError when no temporary file can be made.
    TemporaryFile();
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Appends count bytes; returns the offset they start at. Throws EWriteError (disk full).
    std::int64_t append(const void* data, std::int64_t count);
    // Reads count bytes at offset. Throws EReadError.
    void read(std::int64_t offset, void* data, std::int64_t count) const;
    // The range is no longer needed; its disk space is given back where the file system can.
    void release(std::int64_t offset, std::int64_t count);
    // Bytes appended so far (released ranges included).
    std::int64_t size() const;

private:
    int fd_ = -1;
    mutable std::mutex mutex_; // appends
    std::int64_t end_ = 0;
};
