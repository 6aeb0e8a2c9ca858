#pragma once
// The folder a frame store moves compressed frames to once they exceed its memory budget:
// $XDG_CACHE_HOME/zoetra/frames-<pid>-<n>/ (~/.cache/zoetra/... when XDG_CACHE_HOME is unset or
// not absolute). The folder holds a file "lock" that its owner keeps locked (flock) for as long
// as it lives; the kernel drops the lock when the process ends, however it ends. So a folder
// whose lock can be taken belongs to nobody: the program crashed, and the next start removes it.
// The owner removes its own folder when it goes.

#include <filesystem>

// The root of the cache folders: $XDG_CACHE_HOME/zoetra or ~/.cache/zoetra (not created here).
std::filesystem::path defaultFrameCacheRoot();

// Removes every frame cache folder under root that no living process holds; returns how many
// were removed. Folders in use, and anything not named like a cache folder, are left alone.
int removeDeadFrameCacheFolders(const std::filesystem::path& root);

class FrameCacheFolder {
public:
    // Creates a new folder under root and locks it. Throws EStreamError naming the folder when it
    // cannot be made.
    explicit FrameCacheFolder(const std::filesystem::path& root);
    ~FrameCacheFolder(); // unlocks and removes the folder with everything in it
    FrameCacheFolder(const FrameCacheFolder&) = delete;
    FrameCacheFolder& operator=(const FrameCacheFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    int lockFd_ = -1;
};
