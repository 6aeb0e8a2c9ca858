#pragma once
// Where the program keeps the files it writes for its user (the settings file, the QuickBack
// presets): beside the executable while that folder may be written, so a copy unpacked into a
// folder of its own keeps everything there; otherwise, for an installed copy, in the user's
// configuration folder, $XDG_CONFIG_HOME/zoetra (an absolute path), else $HOME/.config/zoetra.

#include <QProcessEnvironment>
#include <QString>

#include <functional>

// The path of a file for an executable at exePath: its folder followed by besideName while
// folderWritable says that folder may be written; otherwise the configuration folder (created
// when missing) followed by configName.
QString programFilePathFor(const QString& exePath, const QString& besideName, const QString& configName,
                           const QProcessEnvironment& environment,
                           const std::function<bool(const QString& folder)>& folderWritable);

// Whether files can be created in folder (an existing folder the process may write to).
bool isFolderWritable(const QString& folder);
