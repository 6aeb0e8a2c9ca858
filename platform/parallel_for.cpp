/*
 * Runs each index of a job on the calling thread plus helper jthreads, which all take indexes from
 * one shared atomic counter until it passes count or a task throws. The first exception is kept
 * under a mutex and rethrown only after the helpers' block has ended and joined every thread.
 */
#include "platform/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

int parallelWorkerCount()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return int(std::clamp(cores, 1u, 8u));
}

void parallelFor(int count, const std::function<void(int index)>& task, int maxThreads)
{
    if (count <= 0)
        return;
    // No more threads than tasks; a maxThreads of 0 or below runs everything on the calling
    // thread.
    const int threads = std::clamp(maxThreads, 1, count);
    if (threads == 1) {
        for (int i = 0; i < count; ++i)
            task(i);
        return;
    }
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr firstError;
    std::mutex errorLock;
    const auto work = [&] {
        for (;;) {
            // Relaxed order is enough: the flag only stops new tasks, and firstError is read after
            // the joins.
            if (failed.load(std::memory_order_relaxed))
                return;
            const int i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count)
                return;
            try {
                task(i);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(errorLock);
                if (!firstError)
                    firstError = std::current_exception();
                failed.store(true, std::memory_order_relaxed);
                return;
            }
        }
    };
    {
        std::vector<std::jthread> helpers; // joined when the block ends, whatever happens in it
        helpers.reserve(std::size_t(threads - 1));
        for (int t = 1; t < threads; ++t) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break; // the threads already running and this one share the work
            }
        }
        // The calling thread works too, so the job finishes even when no helper could be started.
        work();
    }
    if (firstError)
        std::rethrow_exception(firstError);
}
