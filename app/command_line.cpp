/*
 * Holds zoetra's usage text and the scan that turns its arguments into a ZoetraArguments.
 * Unrecognised arguments are skipped, so Qt's own options pass through untouched.
 */
#include "app/command_line.h"

const char* const kZoetraUsage =
    "Usage: zoetra [--explorer FILE.gif]\n"
    "\n"
    "Zoetra, an editor of animated GIF images.\n"
    "\n"
    "  --explorer FILE.gif  start with the GIF Explorer showing the block structure of FILE.gif\n"
    "                       (the main window opens as usual)\n"
    "  --help               print this text and exit\n";

ZoetraArguments parseZoetraArguments(const QStringList& arguments)
{
    ZoetraArguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            parsed.help = true;
        } else if (argument == "--explorer") {
            // A trailing --explorer stops the scan at once. Otherwise the next argument is taken
            // as the file even if it begins with dashes.
            if (i + 1 >= arguments.size()) {
                parsed.error = "--explorer needs the name of a GIF file";
                return parsed;
            }
            parsed.explorerFile = arguments[++i];
        } else if (argument.startsWith("--explorer=")) {
            // sizeof counts the literal's terminating zero, so 12 - 1 = 11, the prefix length:
            // "--explorer=a.gif" gives "a.gif".
            parsed.explorerFile = argument.mid(int(sizeof "--explorer=") - 1);
            if (parsed.explorerFile.isEmpty())
                parsed.error = "--explorer needs the name of a GIF file";
        }
    }
    return parsed;
}
