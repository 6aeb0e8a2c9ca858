#pragma once
// TGIFCodedStore: where one image keeps its frames' coded image data (TGIFCodedPixels): in
// memory up to a budget, beyond it in a temporary file of its own.
//
// Why: coded data is a tenth of the decoded pixels or less, but a minute of 1080p recording
// still codes into hundreds of megabytes, and assembling one holds every frame coded before the
// first can be written (the merged colour table, ordered by how often all frames use each
// colour, stands in front of them). Beyond the budget (GIFLimits().MaxCodedBytes when the image
// is made) the data goes to an unnamed temporary file, which disappears with the program even
// when it dies, and a range no longer needed is given back to the disk.
//
// Coded data keeps its store alive (frames share coded data across images and snapshots), so
// the file lives as long as any of its data.

#include "platform/temporary_file.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class TGIFCodedStore {
public:
    explicit TGIFCodedStore(std::int64_t budget) : budget_(budget) {}
    TGIFCodedStore(const TGIFCodedStore&) = delete;
    TGIFCodedStore& operator=(const TGIFCodedStore&) = delete;

    std::int64_t Budget() const { return budget_; }
    void SetBudget(std::int64_t bytes) { budget_ = bytes; }
    // Coded bytes held in memory now, and written to the file and not yet released.
    std::int64_t MemoryBytes() const { return memory_; }
    std::int64_t FileBytes() const { return file_; }

    // Takes room for bytes in memory: true when they fit the budget (then they count until
    // GiveBack).
    bool TakeMemory(std::int64_t bytes);
    void GiveBackMemory(std::int64_t bytes);
    // Writes bytes to the file (made when first needed); returns their offset. Throws
    // EFCreateError or EWriteError.
    std::int64_t Write(const std::uint8_t* data, std::int64_t count);
    void Read(std::int64_t offset, std::uint8_t* data, std::int64_t count) const;
    void Release(std::int64_t offset, std::int64_t count);

private:
    std::atomic<std::int64_t> budget_;
    std::atomic<std::int64_t> memory_{0};
    std::atomic<std::int64_t> file_{0};
    mutable std::mutex mutex_; // making the file
    std::unique_ptr<TemporaryFile> temporary_;
};
