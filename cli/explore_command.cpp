// zoetra-cli explore [--previews] FILE: the GIF Explorer's tree of a GIF file as text.

#include "cli/command.h"
#include "cli/gif_input.h"
#include "explorer/model/block_tree_text.h"
#include "explorer/model/gif_block_tree.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds the tree from whatever the read produced, so the part read before an error is still
// printed. The error follows on standard error and the status is 1.
int runExplore(const CliArguments& arguments)
{
    const bool previews = arguments.has("--previews");
    const std::string& path = arguments.onlyOperand("FILE");
    TGIFLoadResult read = readGifFile(path);
    // The root node is labelled with the file name alone, while blockTreeText is given the path as
    // typed.
    const std::string name = std::filesystem::path(path).filename().string();
    const GIFBlockNode root = buildBlockTree(*read.Image, name);
    std::fputs(blockTreeText(root, path, previews).c_str(), stdout);
    // Reported after the tree; printReadError flushes standard output first, so the error line
    // comes last.
    if (!read.Error.empty()) {
        printReadError(path, read.Error);
        return 1;
    }
    return 0;
}

const CommandRegistration registration{CliCommand{
    "explore",
    "explore [--previews] FILE",
    "Prints the GIF Explorer's view of the GIF file FILE: the tree of its blocks (header, global\n"
    "palette, every image with its local palette and extensions), each node with its digest and\n"
    "the properties the Explorer lists for it. --previews adds the text previews: the lines of\n"
    "comments and a hex dump of application data the library does not know. Warnings of the read\n"
    "go to standard error; a read error still prints what was read (exit status 1).",
    {{"--previews", ""}},
    runExplore,
}};

} // namespace
