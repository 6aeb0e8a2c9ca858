/*
 * Implements the byte streams. Stream's exact-count and little-endian helpers run on the four
 * virtual calls each subclass supplies: MemoryStream grows a vector under a position,
 * MemoryViewStream reads a borrowed buffer, and FileStream wraps a stdio file. A write-mode
 * FileStream works on a hidden temporary file that is recorded for signal cleanup before it is
 * created. commit() must be the last call: it flushes and syncs the file, then renames it over the
 * resolved target or copies it into a device. Without commit(), the destructor removes the
 * temporary file.
 */
#include "platform/stream.h"

#include "platform/exceptions.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void Stream::readBuffer(void* buffer, std::int64_t count)
{
    // A negative count throws before read() is reached, and a short read at the end of data is an
    // error as well.
    if (count < 0 || read(buffer, count) != count)
        throw EReadError();
}

void Stream::writeBuffer(const void* buffer, std::int64_t count)
{
    // A short write, for example the 0 that MemoryViewStream always returns, becomes EWriteError.
    if (count < 0 || write(buffer, count) != count)
        throw EWriteError();
}

int Stream::readByte()
{
    std::uint8_t b;
    // The byte comes back widened to 0..255, which leaves -1 free to mean the end.
    return read(&b, 1) == 1 ? b : -1;
}

std::uint16_t Stream::readWord()
{
    std::uint8_t b[2];
    readBuffer(b, 2);
    // The first byte is the low one, so the bytes 0x34 0x12 give 0x1234.
    return std::uint16_t(b[0] | (b[1] << 8));
}

void Stream::writeWord(std::uint16_t w)
{
    const std::uint8_t b[2] = {std::uint8_t(w), std::uint8_t(w >> 8)};
    writeBuffer(b, 2);
}

std::uint32_t Stream::readDWord()
{
    std::uint8_t b[4];
    readBuffer(b, 4);
    // Each byte is widened to 32 bits before shifting; b[3] << 24 on the promoted int would
    // overflow for bytes from 0x80 on.
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
}

void Stream::writeDWord(std::uint32_t d)
{
    const std::uint8_t b[4] = {std::uint8_t(d), std::uint8_t(d >> 8), std::uint8_t(d >> 16), std::uint8_t(d >> 24)};
    writeBuffer(b, 4);
}

std::int64_t Stream::copyFrom(Stream& source, std::int64_t count)
{
    // A count of 0 rewinds the source to position 0 and copies its whole size, whatever its
    // position was.
    if (count == 0) {
        source.setPosition(0);
        count = source.size();
    }
    // The 64 KiB buffer bounds memory for any count. A short chunk throws from readBuffer or
    // writeBuffer, which leaves the destination partly written.
    std::uint8_t buffer[65536];
    std::int64_t left = count;
    while (left > 0) {
        const std::int64_t n = std::min<std::int64_t>(left, sizeof buffer);
        source.readBuffer(buffer, n);
        writeBuffer(buffer, n);
        left -= n;
    }
    return count;
}

// Memory stream ------------------------------------------------------------------------------

std::int64_t MemoryStream::read(void* buffer, std::int64_t count)
{
    // A position past the end, which seek allows, reads nothing.
    if (count <= 0 || pos_ >= size())
        return 0;
    const std::int64_t n = std::min(count, size() - pos_);
    std::memcpy(buffer, data_.data() + pos_, std::size_t(n));
    pos_ += n;
    return n;
}

std::int64_t MemoryStream::write(const void* buffer, std::int64_t count)
{
    if (count <= 0)
        return 0;
    // A write past the end grows the vector and zero-fills any gap. At size 4 and position 10,
    // writing 2 bytes gives size 12, with bytes 4..9 zero.
    const std::int64_t end = pos_ + count;
    if (end > size())
        data_.resize(std::size_t(end));
    std::memcpy(data_.data() + pos_, buffer, std::size_t(count));
    pos_ = end;
    return count;
}

std::int64_t MemoryStream::seek(std::int64_t offset, SeekOrigin origin)
{
    std::int64_t base = 0;
    switch (origin) {
    case SeekOrigin::Begin: base = 0; break;
    case SeekOrigin::Current: base = pos_; break;
    case SeekOrigin::End: base = size(); break;
    }
    // The position is clamped at 0 but not at the size; later reads past the end return 0.
    pos_ = std::max<std::int64_t>(0, base + offset);
    return pos_;
}

void MemoryStream::setSize(std::int64_t n)
{
    // A negative size empties the stream, and the position is pulled back so it never exceeds the
    // new size.
    data_.resize(std::size_t(std::max<std::int64_t>(0, n)));
    pos_ = std::min(pos_, size());
}

// Memory view stream -------------------------------------------------------------------------

std::int64_t MemoryViewStream::read(void* buffer, std::int64_t count)
{
    if (count <= 0 || pos_ >= size_)
        return 0;
    const std::int64_t n = std::min(count, size_ - pos_);
    std::memcpy(buffer, data_ + pos_, std::size_t(n));
    pos_ += n;
    return n;
}

std::int64_t MemoryViewStream::seek(std::int64_t offset, SeekOrigin origin)
{
    std::int64_t base = 0;
    switch (origin) {
    case SeekOrigin::Begin: base = 0; break;
    case SeekOrigin::Current: base = pos_; break;
    case SeekOrigin::End: base = size_; break;
    }
    // This clamps the same way as MemoryStream: never below 0, possibly past size_.
    pos_ = std::max<std::int64_t>(0, base + offset);
    return pos_;
}

// File stream --------------------------------------------------------------------------------

namespace {

std::string systemReason()
{
    // Callers take this right after the failing call, before another call can change errno.
    return std::strerror(errno);
}

// A hidden name in folder, made from the target's name, the process and a counter.
std::filesystem::path temporaryPathIn(const std::filesystem::path& folder, const std::filesystem::path& target)
{
    // The process id keeps programs apart, and the atomic counter keeps streams in this process
    // apart on any thread. For settings.ini in process 4321, the first name is
    // .settings.ini.tmp4321_0.
    static std::atomic<unsigned> counter{0};
    auto name = target.filename().string();
    name = "." + name + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    return folder / name;
}

std::filesystem::path systemTemporaryFolder()
{
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    // The fallback is /tmp when the library cannot name a temporary folder.
    return ec ? std::filesystem::path("/tmp") : folder;
}

// Writes all of size bytes to the descriptor; false on an error (errno tells it).
bool writeAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        // write() may accept fewer bytes than asked, as a pipe can, so the loop goes on from where
        // it stopped; an interrupted call is retried.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A return of 0 would loop forever, so it counts as a failure.
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace

FileStream::FileStream(const std::filesystem::path& path, Mode mode) : path_(path), mode_(mode)
{
    if (mode == Mode::Read) {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec))
            throw EFOpenError("Cannot open file \"" + path.string() + "\". It is a folder.");
        file_ = std::fopen(path.c_str(), "rb");
        if (!file_)
            throw EFOpenError("Cannot open file \"" + path.string() + "\". " + systemReason());
    } else {
        // resolveWriteTarget throws for a refused target before anything is created.
        target_ = resolveWriteTarget(path);
        const bool device = target_.kind == WriteTarget::Kind::Device;
        // Other targets get the temporary file beside the resolved path, so the final rename stays
        // within one file system.
        tempPath_ = temporaryPathIn(device ? systemTemporaryFolder() : target_.path.parent_path(), target_.path);
        // Recorded before it exists, so that no moment is left in which a signal would miss it.
        tempRecord_.emplace(tempPath_);
        // The x flag makes fopen fail when the name already exists, so an existing file is never
        // truncated; w+ also lets the data be read back.
        file_ = std::fopen(tempPath_.c_str(), "w+bx");
        if (!file_) {
            const std::string reason = systemReason();
            // Clearing the path keeps the destructor from deleting a file of that name that this
            // stream did not create.
            tempPath_.clear();
            tempRecord_.reset();
            throw EFCreateError("Cannot create file \"" + path.string() + "\". " + reason);
        }
    }
}

FileStream::~FileStream()
{
    if (file_)
        std::fclose(file_);
    // After a successful commit() tempPath_ is empty, so only an uncommitted or failed save
    // removes its temporary file.
    if (mode_ == Mode::Write && !tempPath_.empty()) {
        std::error_code ec;
        std::filesystem::remove(tempPath_, ec);
    }
}

std::int64_t FileStream::read(void* buffer, std::int64_t count)
{
    if (!file_ || count <= 0)
        return 0;
    // fread falls short at the end of the file or on an error. In Write mode, w+ lets the written
    // data be read back.
    return std::int64_t(std::fread(buffer, 1, std::size_t(count), file_));
}

std::int64_t FileStream::write(const void* buffer, std::int64_t count)
{
    // Writes to a Read-mode stream give 0, which writeBuffer turns into EWriteError.
    if (!file_ || mode_ != Mode::Write || count <= 0)
        return 0;
    const auto n = std::int64_t(std::fwrite(buffer, 1, std::size_t(count), file_));
    // A short write is remembered, so commit() refuses the file even when the caller ignored the
    // return.
    if (n != count)
        failed_ = true;
    return n;
}

std::int64_t FileStream::seek(std::int64_t offset, SeekOrigin origin)
{
    if (!file_)
        return 0;
    const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    // A negative offset from the beginning is clamped to 0, matching the memory streams.
    if (origin == SeekOrigin::Begin && offset < 0)
        offset = 0;
    std::fseek(file_, long(offset), whence);
    // The ftell after the seek is returned, so a failed fseek reports the unchanged position.
    return std::int64_t(std::ftell(file_));
}

std::int64_t FileStream::size() const
{
    if (!file_)
        return 0;
    // The size is measured by seeking to the end and back to the caller's position; fseek flushes
    // pending writes, so they are counted.
    const long here = std::ftell(file_);
    std::fseek(file_, 0, SEEK_END);
    const long end = std::ftell(file_);
    std::fseek(file_, here, SEEK_SET);
    return end;
}

void FileStream::copyIntoDevice()
{
    const std::string failure = "Cannot write file \"" + path_.string() + "\". ";
    // The temporary file has already been flushed, synced and closed by commit().
    std::FILE* in = std::fopen(tempPath_.c_str(), "rb");
    if (!in)
        throw EWriteError(failure + systemReason());
    // A named pipe waits here for its reader, as a shell's redirection does.
    const int out = ::open(target_.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (out < 0) {
        const std::string reason = systemReason();
        std::fclose(in);
        throw EWriteError(failure + reason);
    }
    std::uint8_t buffer[65536];
    bool ok = true;
    std::size_t n;
    // Copying stops at the first failed write; writeAll has already retried partial writes.
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = writeAll(out, buffer, n);
    // errno is kept from the failed write before fclose and close can change it.
    const std::string reason = ok ? std::string() : systemReason();
    // Both files are closed even after a failure, and a read error or a failing close also fails
    // the copy.
    ok = !std::ferror(in) && ok;
    std::fclose(in);
    ok = ::close(out) == 0 && ok;
    if (!ok)
        throw EWriteError(failure + (reason.empty() ? systemReason() : reason));
}

void FileStream::commit()
{
    // A second call also throws, because the first sets file_ to null.
    if (mode_ != Mode::Write || !file_)
        throw EWriteError("Cannot write file \"" + path_.string() + "\". The file is not open for writing.");
    // fsync puts the data on disk before the rename makes it visible; an earlier short write fails
    // the save here.
    bool ok = !failed_ && std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    const std::string reason = ok ? std::string() : systemReason();
    // fclose runs even after a failure, so the FILE is not leaked. tempPath_ stays set, so the
    // destructor still removes the file when this throws.
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    if (!ok)
        throw EWriteError("Cannot write file \"" + path_.string() + "\". " + (reason.empty() ? systemReason() : reason));
    if (target_.kind == WriteTarget::Kind::Device) {
        // If the copy throws, tempPath_ is still set and the destructor removes the temporary
        // file.
        copyIntoDevice();
        std::error_code ec;
        std::filesystem::remove(tempPath_, ec);
    } else {
        // A replaced file keeps its permissions, and its owner where the system allows it.
        struct stat old {};
        // Only a replaced plain file has attributes to carry over. The mask 07777 keeps the
        // permission, setuid, setgid and sticky bits and drops the file-type bits.
        if (target_.kind == WriteTarget::Kind::PlainFile && ::stat(target_.path.c_str(), &old) == 0) {
            if (::chown(tempPath_.c_str(), old.st_uid, old.st_gid) != 0) {
                // Only the superuser may give a file away; the file is then ours.
            }
            ::chmod(tempPath_.c_str(), old.st_mode & 07777);
        }
        std::error_code ec;
        // rename replaces the target in one step, so readers see either the old file or the new
        // one. target_.path is the resolved file, so a symbolic link stays and its file is
        // replaced.
        std::filesystem::rename(tempPath_, target_.path, ec);
        if (ec)
            throw EWriteError("Cannot write file \"" + path_.string() + "\". " + ec.message());
    }
    // The temporary path now names the target, so it and its signal record are forgotten and
    // nothing removes it.
    tempPath_.clear();
    tempRecord_.reset();
}

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path)
{
    FileStream f(path, FileStream::Mode::Read);
    // The buffer is sized at opening; if the file has shrunk since, the read falls short and
    // throws EReadError.
    std::vector<std::uint8_t> data(std::size_t(f.size()));
    // An empty file gives no bytes without reading.
    if (!data.empty())
        f.readBuffer(data.data(), std::int64_t(data.size()));
    return data;
}

void writeFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size)
{
    FileStream f(path, FileStream::Mode::Write);
    // If this throws, commit() never runs and the destructor deletes the temporary file, so the
    // old target stays as it was.
    f.writeBuffer(data, std::int64_t(size));
    f.commit();
}
