/*
 * Builds the settings file's path by passing the executable's name, with its extension swapped for
 * ".ini", and a fallback name to programFilePathFor.
 */
#include "editor/settings_path.h"

#include <QCoreApplication>
#include <QFileInfo>

QString settingsFilePathFor(const QString& exePath, const QProcessEnvironment& environment,
                            const std::function<bool(const QString& folder)>& folderWritable)
{
    // The executable's name with ".ini" for its extension.
    const QFileInfo exe(exePath);
    const QString suffix = exe.suffix();
    QString base = exe.fileName();
    // "zoetra.exe" loses 4 characters and becomes "zoetra". A name like ".zoetra" has an empty
    // complete base name, so it keeps all of its text.
    if (!suffix.isEmpty() && !exe.completeBaseName().isEmpty())
        base.chop(suffix.size() + 1);
    return programFilePathFor(exePath, base + ".ini", "zoetra.ini", environment, folderWritable);
}

QString settingsFilePath()
{
    return settingsFilePathFor(QCoreApplication::applicationFilePath(), QProcessEnvironment::systemEnvironment(),
                               isFolderWritable);
}
