#pragma once
// parallelFor: runs task(0) ... task(count - 1), each exactly once, spread over the calling
// thread and up to maxThreads - 1 helper threads, and returns when all have finished.
//
// Why: the machines we run on have at least two cores, and some long steps are many independent
// pieces of work (the frames of an animation coded one by one). The pieces are handed out in
// order from one counter, so a slow piece does not hold up the others. Tasks must not touch what
// another task of the same run writes; what they write is theirs until the call returns.
//
// Errors: the first exception a task throws is thrown from parallelFor once every thread has
// stopped; no task starts after it. Helpers that the system refuses to start are done without:
// the remaining threads, at least the calling one, do all the work. Threads are joined on every
// path.

#include <functional>

// The number of threads worth using for parallel work: the processor's cores, 1 to 8.
int parallelWorkerCount();

void parallelFor(int count, const std::function<void(int index)>& task, int maxThreads = parallelWorkerCount());
