/*
 * Keeps a fixed table of path slots that TemporaryFileRecord claims and frees, and that the signal
 * handler scans. A slot goes from free to filling by compare-and-swap, gets its path copied, and
 * is then published as ready with a release store. The scan acquires each state and unlinks only
 * ready slots, so it never reads a half-written path.
 */
#include "platform/temporary_files.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int kSlots = 64;

enum SlotState : int { kFree = 0, kFilling = 1, kReady = 2 };

struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX] = {};
};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free slot states");

std::array<Slot, kSlots>& slots()
{
    // Made before main() runs, so the handler never meets it half-constructed.
    static std::array<Slot, kSlots> table;
    return table;
}
[[maybe_unused]] const auto& slotsMadeEarly = slots();

void removeAndRaise(int signal)
{
    removeRecordedTemporaryFiles();
    // SA_RESETHAND has put the default action back; the signal is blocked while this handler
    // runs, so it ends the program as soon as the handler returns.
    std::raise(signal);
}

} // namespace

TemporaryFileRecord::TemporaryFileRecord(const std::filesystem::path& path)
{
    const std::string& text = path.native();
    // An empty or too long path leaves slot_ at -1, and the file is simply not recorded.
    if (text.empty() || text.size() >= PATH_MAX)
        return;
    auto& table = slots();
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        // A failed exchange means the slot is taken, so the search moves on; when all 64 are
        // taken, nothing is recorded.
        if (!table[std::size_t(i)].state.compare_exchange_strong(expected, kFilling))
            continue;
        std::memcpy(table[std::size_t(i)].path, text.c_str(), text.size() + 1);
        table[std::size_t(i)].state.store(kReady, std::memory_order_release);
        slot_ = i;
        return;
    }
}

TemporaryFileRecord::~TemporaryFileRecord() { release(); }

void TemporaryFileRecord::release()
{
    if (slot_ < 0)
        return;
    // The release store frees the slot for reuse, and from then on the handler skips it.
    slots()[std::size_t(slot_)].state.store(kFree, std::memory_order_release);
    slot_ = -1;
}

void removeRecordedTemporaryFiles()
{
    for (Slot& slot : slots())
        if (slot.state.load(std::memory_order_acquire) == kReady)
            ::unlink(slot.path);
}

void installTemporaryFileCleanup()
{
    static std::atomic<bool> installed{false};
    // With exchange, only the first call, from any thread, installs the handlers.
    if (installed.exchange(true))
        return;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = removeAndRaise;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}
