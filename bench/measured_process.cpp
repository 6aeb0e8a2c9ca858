/*
 * Runs a program as a child through fork and execvp, with its output discarded. Wall time spans
 * from before the fork until wait4 returns, and the peak resident memory comes from the rusage
 * that wait4 fills.
 */
#include "bench/measured_process.h"

#include <chrono>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

MeasuredRun runMeasured(const std::vector<std::string>& arguments)
{
    MeasuredRun run;
    if (arguments.empty())
        return run;
    // These pointers point into the strings of arguments, which outlive the exec. The null entry
    // ends the list, as execvp requires.
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        return run;
    if (child == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        execvp(argv[0], argv.data());
        // If exec fails, the child exits with 127, which the parent reports as status 127.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // For example, a ru_maxrss of 307200 KB gives 307200 * 1024 / 1e6 = 314.57 MB.
    run.peakMegabytes = double(usage.ru_maxrss) * 1024.0 / 1e6; // kilobytes on Linux
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
