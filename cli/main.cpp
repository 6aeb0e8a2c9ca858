// zoetra-cli: the command-line front end of Zoetra.
//
// "zoetra-cli COMMAND --help" and "zoetra-cli help COMMAND" print that command's usage.
//
// Exit status: 0 on success, 1 on a read or write error ("error: <message>" on standard
// error), 2 on wrong usage.

#include "cli/command.h"
#include "platform/temporary_files.h"
#include "version.h"

#include <QtGlobal>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

std::vector<CliCommand>& cliCommands()
{
    static std::vector<CliCommand> commands;
    return commands;
}

namespace {

// The option rules every subcommand follows (the scanner's, see option_scanner.h).
constexpr const char* kOptionRules =
    "Options of a command may stand before, between or after its arguments. An option with a\n"
    "value takes it as '--option VALUE' or '--option=VALUE' (assemble's -o only as '-o OUT'); the\n"
    "value is taken as written, even when it begins with '-'. An option without a value refuses\n"
    "'=VALUE'. An option given twice counts its last value (wizard's --text collects them all).\n"
    "'--' ends the options: everything after it is an argument. '-' alone and negative numbers\n"
    "(-5, -0.5) are arguments; any other argument beginning with '-' that the command does not\n"
    "know is wrong usage. Whole numbers are decimal digits with an optional '-'; real numbers are\n"
    "decimal (0.5, .5, 1e-1); sizes are WxH (or WXH); colours are RRGGBB in hexadecimal.\n";

int usageError(const std::string& message, const std::string& hint = "zoetra-cli --help")
{
    std::fprintf(stderr, "zoetra-cli: %s\nTry '%s'.\n", message.c_str(), hint.c_str());
    return 2;
}

void printHelp()
{
    std::printf("Usage: zoetra-cli COMMAND [OPTIONS] [ARGUMENTS]\n"
                "\n"
                "Zoetra's command-line tool: the editor's GIF library and colour reduction without a display.\n"
                "\n"
                "Options:\n"
                "  --help       show this help and exit\n"
                "  --version    show the version and exit\n");
    auto commands = cliCommands();
    std::sort(commands.begin(), commands.end(),
              [](const CliCommand& a, const CliCommand& b) { return a.name < b.name; });
    if (!commands.empty())
        std::printf("\nCommands:\n");
    for (const auto& c : commands) {
        std::printf("  zoetra-cli %s\n", c.synopsis.c_str());
        std::string text = c.description;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::printf("      %s\n", text.substr(start, end - start).c_str());
            start = end + 1;
        }
    }
    std::printf("\n%s\n'zoetra-cli COMMAND --help' (or -h) shows the usage of one command.\n"
                "Exit status: 0 on success, 1 on a read or write error, 2 on wrong usage.\n",
                kOptionRules);
}

void printCommandHelp(const CliCommand& command)
{
    std::printf("Usage: zoetra-cli %s\n\n%s\n\n%s", command.synopsis.c_str(), command.description.c_str(),
                kOptionRules);
}

// Scans the command's arguments and runs it; wrong usage is reported with the command's name.
int runCommand(const CliCommand& command, const std::vector<std::string>& arguments)
{
    try {
        const CliArguments scanned = scanArguments(arguments, command.options);
        if (scanned.helpAsked()) {
            printCommandHelp(command);
            return 0;
        }
        return command.run(scanned);
    } catch (const CliUsageError& e) {
        std::fflush(stdout);
        return usageError(command.name + ": " + e.what(), "zoetra-cli " + command.name + " --help");
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}

// Qt's own diagnostics (such as the one about a missing XDG_RUNTIME_DIR when painting starts
// the offscreen platform) are no concern of the tool's user; only Qt's critical and fatal
// messages reach standard error.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "zoetra-cli: %s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietQtMessages);
    // Ctrl+C or a SIGTERM during a long conversion must not leave its temporary file behind.
    installTemporaryFileCleanup();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usageError("no command given");
    const std::string command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        // "help COMMAND" is the same as "COMMAND --help".
        if (command == "help" && args.size() > 1)
            for (const auto& c : cliCommands())
                if (c.name == args[1]) {
                    printCommandHelp(c);
                    return 0;
                }
        if (command == "help" && args.size() > 1)
            return usageError("unknown command '" + args[1] + "'");
        printHelp();
        return 0;
    }
    if (command == "--version") {
        std::printf("zoetra-cli %s\n", ZOETRA_VERSION);
        return 0;
    }
    for (const auto& c : cliCommands())
        if (c.name == command)
            return runCommand(c, std::vector<std::string>(args.begin() + 1, args.end()));
    return usageError("unknown command '" + command + "'");
}
