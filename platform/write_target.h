#pragma once
// What a save meets at the path it writes to, and how it treats it.
//
// Saving writes a temporary file and renames it over the target, so that a failed save leaves
// the old file whole. Renaming replaces whatever has the name, which is right for a plain file
// and wrong for everything else: a symbolic link would become a plain file (its target left as
// it was), /dev/null a plain file in /dev, a named pipe a file nobody reads. So the path is
// looked at first:
//   - nothing there: a new file (the temporary file beside it, renamed at the end);
//   - a symbolic link (a chain of them included): the file it leads to, by the rules below,
//     while the link stays; a link to nothing creates the file it names;
//   - a plain file: replaced through a temporary file beside it, keeping its permissions (and
//     its owner where the system lets us); refused when it is read-only (no write permission
//     bit, or not writable for us), as a desktop editor refuses to save over a read-only file;
//   - a character device (/dev/null, a terminal) or a named pipe: it is not replaced but
//     written into at the end, from a temporary file in the system's temporary folder (so
//     writers that go back to fill in sizes still can, and a failed save sends nothing);
//   - a folder, a block device, a socket: refused.
// Refusals raise EFCreateError naming the file and the reason.

#include <filesystem>

struct WriteTarget {
    enum class Kind { NewFile, PlainFile, Device };
    Kind kind = Kind::NewFile;
    // Where the bytes end up: the path given, or the file a symbolic link leads to.
    std::filesystem::path path;
};

WriteTarget resolveWriteTarget(const std::filesystem::path& path);
