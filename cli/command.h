#pragma once
// Subcommands of zoetra-cli. Each subcommand lives in its own file and registers itself with a
// static CommandRegistration, so main() needs no list of them. Its options are a table that
// main() hands to the one argument scanner (option_scanner.h) before the subcommand runs.

#include "cli/option_scanner.h"

#include <functional>
#include <string>
#include <vector>

struct CliCommand {
    std::string name;
    std::string synopsis;    // e.g. "info [--json] FILE"
    std::string description; // one or more lines for --help
    CliOptionTable options;  // what the scanner accepts besides --help and --
    // Runs with the scanned arguments; returns the exit status (0 success, 1 read or write
    // error, 2 wrong usage). main() reports a CliUsageError thrown here as wrong usage (status
    // 2) and any other exception as "error: <message>" (status 1).
    std::function<int(const CliArguments& arguments)> run;
};

std::vector<CliCommand>& cliCommands();

struct CommandRegistration {
    explicit CommandRegistration(CliCommand command) { cliCommands().push_back(std::move(command)); }
};
