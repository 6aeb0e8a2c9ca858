#pragma once
// The arguments zoetra reads: --help, and --explorer FILE, which starts the program with the
// GIF Explorer showing FILE beside the main window. Other arguments (Qt's own included) are
// left alone.

#include <QString>
#include <QStringList>

struct ZoetraArguments {
    bool help = false;
    // The GIF file --explorer names; empty without the option.
    QString explorerFile;
    // Wrong usage (--explorer without a file); empty when the arguments are fine.
    QString error;
};

// arguments without the program name.
ZoetraArguments parseZoetraArguments(const QStringList& arguments);

// The text of zoetra --help.
extern const char* const kZoetraUsage;
