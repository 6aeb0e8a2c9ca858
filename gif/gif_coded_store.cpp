/*
 * Counts coded bytes held in memory against a budget and appends the rest to a temporary file that
 * is made on first write. Both counts are mirrored into the global gifmemory figures, and the file
 * is read or released by offset.
 */
#include "gif/gif_coded_store.h"

#include "gif/gif_frame_pixels.h"

bool TGIFCodedStore::TakeMemory(std::int64_t bytes)
{
    std::int64_t held = memory_.load();
    // The compare-exchange loop reloads held when another thread changed it and checks the budget
    // again. For example, with a budget of 100, 90 held and 20 more asked for, it returns false.
    do {
        if (held + bytes > budget_)
            return false;
    } while (!memory_.compare_exchange_weak(held, held + bytes));
    gifmemory::addCodedBytes(bytes);
    return true;
}

void TGIFCodedStore::GiveBackMemory(std::int64_t bytes)
{
    memory_ -= bytes;
    gifmemory::addCodedBytes(-bytes);
}

std::int64_t TGIFCodedStore::Write(const std::uint8_t* data, std::int64_t count)
{
    TemporaryFile* file = nullptr;
    {
        // Only making the file is locked. Appending runs outside the lock.
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!temporary_)
            temporary_ = std::make_unique<TemporaryFile>();
        file = temporary_.get();
    }
    const std::int64_t offset = file->append(data, count);
    file_ += count;
    gifmemory::addFileBytes(count);
    return offset;
}

void TGIFCodedStore::Read(std::int64_t offset, std::uint8_t* data, std::int64_t count) const
{
    // Read and Release expect the file to exist, so they are used only for ranges returned by
    // Write.
    temporary_->read(offset, data, count);
}

void TGIFCodedStore::Release(std::int64_t offset, std::int64_t count)
{
    temporary_->release(offset, count);
    file_ -= count;
    gifmemory::addFileBytes(-count);
}
