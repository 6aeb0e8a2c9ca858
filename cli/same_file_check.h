#pragma once
// The check every subcommand that reads files and writes one makes before it starts: the
// output must not be one of the inputs.
//
// Writing goes through a temporary file renamed over the output, so "gif2avi x.gif x.gif"
// would silently turn the animation into a video, and a command that reads its input as it
// goes would read its own half-written output. The files are compared as the system sees them
// (device and inode), so another name, a relative path or a link to the input is caught too.

#include <filesystem>
#include <vector>

// Throws Exception "OUT and IN are the same file" (both quoted) when output names an existing
// file that is one of inputs.
void refuseOutputAmongInputs(const std::vector<std::filesystem::path>& inputs, const std::filesystem::path& output);
