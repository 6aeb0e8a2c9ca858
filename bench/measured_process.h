#pragma once
// A program run as a child process with its wall time and its peak resident memory, so that a
// whole program of ours and a reference tool are measured the same way (memory the C libraries
// take with malloc, which the heap tracker does not see, included).

#include <string>
#include <vector>

struct MeasuredRun {
    int status = -1;        // exit status; -1 when it could not be started or was killed
    double seconds = 0;     // wall time
    double peakMegabytes = 0; // peak resident set of the child
};

// Runs the program (no shell; standard output and error discarded).
MeasuredRun runMeasured(const std::vector<std::string>& arguments);
