/*
 * Picks the path of a program file: beside the executable when its folder is writable, otherwise
 * in a "zoetra" folder under the XDG config home, which is created when missing.
 */
#include "platform/program_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

bool isFolderWritable(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    // access() also answers for read-only mounts, which QFileInfo's permission bits do not.
    return ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK | X_OK) == 0;
}

QString programFilePathFor(const QString& exePath, const QString& besideName, const QString& configName,
                           const QProcessEnvironment& environment,
                           const std::function<bool(const QString& folder)>& folderWritable)
{
    const QFileInfo exe(exePath);
    // An empty exePath skips the executable's folder and goes straight to the config home.
    if (!exePath.isEmpty() && folderWritable(exe.absolutePath()))
        return QDir(exe.absolutePath()).filePath(besideName);

    QString configHome = environment.value("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as is an empty one; HOME, or Qt's home path when HOME
    // is unset, then gives "~/.config".
    if (configHome.isEmpty() || QDir::isRelativePath(configHome)) {
        QString home = environment.value("HOME");
        if (home.isEmpty())
            home = QDir::homePath();
        configHome = home + "/.config";
    }
    const QString folder = QDir::cleanPath(configHome + "/zoetra");
    QDir().mkpath(folder);
    return folder + "/" + configName;
}
