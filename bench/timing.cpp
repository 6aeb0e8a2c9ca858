/*
 * Measures code by repeating timed calls that the caller supplies until both an asked count and a
 * minimum total time are reached, then reduces the samples to a median or a ratio of fastest runs.
 * medianSeconds, medianPair and fastestRatio share one stopping rule, enough, and the file-scope
 * minimum that setMinimumMeasuringTime sets. threadSeconds reads the calling thread's CPU clock
 * for callers that time with it.
 */
#include "bench/timing.h"

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

// Stays zero until setMinimumMeasuringTime is called, so by default only the asked count stops the
// loops.
double minimumTotal = 0;
constexpr int maximumRepetitions = 60;

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    // An even count averages the two middle values: {1, 2, 3, 4} gives 2.5. The callers always
    // pass at least one sample, because enough requires one run.
    const std::size_t mid = times.size() / 2;
    return times.size() % 2 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
}

// Repetitions run so far are enough when there are at least the asked number and they took the
// minimum total time (or the cap is reached).
bool enough(int done, int asked, double total)
{
    // std::max(1, asked) forces one run even for zero or negative counts. With asked 3, a minimum
    // of 0.5 s and runs of 0.01 s, the loop stops after 50 runs; with 0.001 s runs it stops at the
    // cap of 60.
    return done >= std::max(1, asked) && (total >= minimumTotal || done >= maximumRepetitions);
}

} // namespace

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds plus the nanosecond fraction: 2 s and 500000000 ns give 2.5.
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void setMinimumMeasuringTime(double seconds) { minimumTotal = seconds; }

double medianSeconds(int repetitions, const std::function<double()>& once)
{
    std::vector<double> times;
    double total = 0;
    while (!enough(int(times.size()), repetitions, total)) {
        times.push_back(once());
        total += times.back();
    }
    return median(std::move(times));
}

void medianPair(int repetitions, const std::function<double()>& a, const std::function<double()>& b, double& medianA,
                double& medianB)
{
    std::vector<double> ta, tb;
    double total = 0;
    while (!enough(int(ta.size()), repetitions, total)) {
        ta.push_back(a());
        tb.push_back(b());
        // Only the faster of each pair adds to the total, so the cheaper side alone must reach the
        // minimum time.
        total += std::min(ta.back(), tb.back());
    }
    medianA = median(std::move(ta));
    medianB = median(std::move(tb));
}

double fastestRatio(int repetitions, const std::function<double()>& small, const std::function<double()>& large)
{
    std::vector<double> ta, tb;
    double total = 0;
    while (!enough(int(ta.size()), repetitions, total)) {
        ta.push_back(small());
        tb.push_back(large());
        // Only small() adds to the total, so the cheaper call decides how many pairs run.
        total += ta.back();
    }
    // A ratio of the two minima: 0.040 s for large and 0.010 s for small give 4.
    return *std::min_element(tb.begin(), tb.end()) / *std::min_element(ta.begin(), ta.end());
}
