#pragma once
// copyFileAtomically: a file copied a block at a time through FileStream, so the target is
// written under a temporary name and replaced only when the whole copy is there (a failed copy
// leaves it as it was), however large the file.

#include <filesystem>

// Errors are those of FileStream: EFOpenError for a source that cannot be read, EFCreateError
// and EWriteError for a target that cannot be written.
void copyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);
