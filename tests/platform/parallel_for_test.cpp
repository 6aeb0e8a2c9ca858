// parallelFor: every index once, whatever the thread count; the first error passes on.

#include "platform/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

TEST(ParallelFor, RunsEveryIndexExactlyOnce)
{
    struct Case {
        const char* name;
        int count;
        int threads;
    };
    const Case cases[] = {
        {"nothing to do", 0, 4},     {"one index", 1, 4},          {"one thread", 50, 1},
        {"two threads", 1000, 2},    {"more threads than work", 3, 8}, {"threads below one", 20, 0},
        {"worker count", 500, parallelWorkerCount()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::atomic<int>> runs(std::size_t(c.count));
        parallelFor(c.count, [&](int i) { runs[std::size_t(i)].fetch_add(1); }, c.threads);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(runs[std::size_t(i)].load(), 1) << "index " << i;
    }
}

TEST(ParallelFor, SpreadsWorkOverSeveralThreads)
{
    // Every task waits until two different threads have started one, which only happens when
    // the work is really shared (with one thread the first task would wait forever, so the
    // wait gives up after a while and the check below fails instead).
    std::mutex lock;
    std::set<std::thread::id> seen;
    std::atomic<int> started{0};
    parallelFor(
        2,
        [&](int) {
            {
                const std::lock_guard<std::mutex> guard(lock);
                seen.insert(std::this_thread::get_id());
            }
            started.fetch_add(1);
            for (int spin = 0; spin < 2000 && started.load() < 2; ++spin)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        2);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(ParallelFor, FirstErrorPassesOnAfterAllThreadsStop)
{
    // Task 5 fails. Once its error is recorded no task is handed out: a task that starts after
    // the throw can only be one the other thread took in the moment between the throw and the
    // record, so at most one. And none is still running when the call returns: the counts do
    // not move afterwards.
    std::atomic<bool> thrown{false};
    std::atomic<int> startedAfterThrow{0};
    std::atomic<int> finished{0};
    try {
        parallelFor(
            200,
            [&](int i) {
                if (thrown.load())
                    startedAfterThrow.fetch_add(1);
                if (i == 5) {
                    thrown.store(true);
                    throw std::runtime_error("task 5 failed");
                }
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                finished.fetch_add(1);
            },
            2);
        FAIL() << "no error passed on";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "task 5 failed");
    }
    EXPECT_LE(startedAfterThrow.load(), 1);
    const int after = finished.load();
    EXPECT_LT(after, 199);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(finished.load(), after);
}
