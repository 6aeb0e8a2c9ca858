#pragma once
// The text preview of application data the library does not understand: every data sub-block
// as a numbered hex dump, sixteen bytes a line with their printable characters beside them.

#include "gif/gif_application_extension.h"

#include <string>
#include <vector>

// For each block: "Block: %.2d   Size: %.3d bytes", a line of 65 "-", lines of 16 bytes (two
// upper-case hex digits and a space each, then a space and the bytes as characters, only " "
// to "Z" and "a" to "z" shown, "." for the rest; a short last line padded with three spaces a
// missing byte), and an empty line. Lines end with "\n".
std::string hexDump(const std::vector<TGIFBlock>& blocks);
