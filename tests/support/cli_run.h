#pragma once
// Runs the zoetra-cli program built beside the tests (ZOETRA_CLI_PATH) and collects what it
// prints and its exit status.

#include <cstdio>
#include <string>
#include <sys/wait.h>

struct CliRun {
    int status = -1; // exit status; -1 when the program could not be run or did not exit
    std::string out;
};

// What out collects: standard output alone (Discard), both (Merge), or standard error alone (Only).
enum class CliStderr { Discard, Merge, Only };

// Runs the program in the folder given (the test program's own when empty).
inline CliRun runCliIn(const std::string& folder, const std::string& arguments, CliStderr errors = CliStderr::Discard)
{
    CliRun run;
    const char* redirection = errors == CliStderr::Merge ? " 2>&1" : errors == CliStderr::Only ? " 2>&1 >/dev/null" : " 2>/dev/null";
    const std::string command = (folder.empty() ? "" : "cd '" + folder + "' && ") + std::string(ZOETRA_CLI_PATH) + " " +
                                arguments + redirection;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        run.out.append(buf, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline CliRun runCli(const std::string& arguments, CliStderr errors = CliStderr::Discard)
{
    return runCliIn("", arguments, errors);
}
