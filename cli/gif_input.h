#pragma once
// Reading a GIF file for a subcommand: every warning the GIF library reports while reading is
// printed on standard error as "warning: FILE: MESSAGE", so that a damaged file that still
// reads is never taken for a sound one, and every error names the file. A well-formed file
// prints nothing.

#include "gif/gif_file_load.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Prints each warning of the file path on standard error as "warning: FILE: MESSAGE" (after
// what standard output holds so far).
void printReadWarnings(const std::string& path, const std::vector<std::string>& warnings);

// The GIF file path read with its warnings printed. A read error is returned in Error (as the
// library words it) with the images read before it, for the subcommands that still show them;
// errors of the file itself pass on.
TGIFLoadResult readGifFile(const std::string& path);

// The read error of the file path as the tool reports it: "Cannot read the file "FILE": ERROR".
std::string readErrorText(const std::string& path, const std::string& error);
// Prints readErrorText on standard error as "error: ..." (after what standard output holds).
void printReadError(const std::string& path, const std::string& error);

// The image of a read of the file path that must have succeeded: a read error passes on as a
// GIFException naming the file.
std::unique_ptr<TGIFImage> wholeImage(const std::string& path, TGIFLoadResult read);
// The same, and the image must hold at least one image with pixels (climsg::HoldsNoImage).
std::unique_ptr<TGIFImage> drawableImage(const std::string& path, TGIFLoadResult read);
