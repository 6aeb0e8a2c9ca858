#pragma once
// Reading a single picture file (BMP, JPEG, PNG, WebP, icon) for a subcommand: warnings about
// damage the reader stepped over are printed on standard error as "warning: FILE: MESSAGE",
// and errors name the file.

#include "platform/bitmap.h"

#include <string>

Bitmap readPictureFile(const std::string& path);
