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
    std::atomic<int> finished{0};
    try {
        parallelFor(
            200,
            [&](int i) {
                if (i == 5)
                    throw std::runtime_error("task 5 failed");
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                finished.fetch_add(1);
            },
            2);
        FAIL() << "no error passed on";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "task 5 failed");
    }
    // No task is handed out after the error: far fewer than the other 199 ran. And none is still
    // running: the count does not move after the call returned.
    const int after = finished.load();
    EXPECT_LT(after, 50);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(finished.load(), after);
}
