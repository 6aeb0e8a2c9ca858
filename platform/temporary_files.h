#pragma once
// Temporary files removed when the program is stopped by a signal.
//
// A save writes a temporary file beside its target and renames it at the end (stream.h); the
// stream removes it on every path the program itself takes. A program stopped from outside
// (Ctrl+C, SIGTERM, a closed terminal) runs no destructor, and a long conversion would leave
// gigabytes behind. So every temporary file is recorded here while it exists, and the handler
// that installTemporaryFileCleanup() sets removes the recorded files, then lets the signal take
// its default course (the program ends as killed by it).
//
// The handler may only call async-signal-safe functions: the paths are kept in fixed buffers
// that exist before any signal comes, each slot marked ready with a lock-free atomic, and the
// handler only reads them and calls unlink(). A path too long for a slot, or more temporary
// files at once than there are slots, are simply not recorded (they stay behind on a signal).

#include <filesystem>

// Records a temporary file's path for as long as it lives.
class TemporaryFileRecord {
public:
    TemporaryFileRecord() = default;
    explicit TemporaryFileRecord(const std::filesystem::path& path);
    ~TemporaryFileRecord();
    TemporaryFileRecord(const TemporaryFileRecord&) = delete;
    TemporaryFileRecord& operator=(const TemporaryFileRecord&) = delete;

    // Forgets the path (it was renamed or removed); the destructor does the same.
    void release();
    bool recorded() const { return slot_ >= 0; }

private:
    int slot_ = -1;
};

// Installs the handler for SIGINT, SIGTERM, SIGHUP and SIGPIPE (a reader of the output gone); a
// signal the program was started with ignored, as nohup does, stays ignored. Installing again
// does nothing more.
void installTemporaryFileCleanup();

// Removes the recorded files now, as the handler does (async-signal-safe).
void removeRecordedTemporaryFiles();
