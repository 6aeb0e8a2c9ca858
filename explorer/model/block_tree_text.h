#pragma once
// The explorer's view of a GIF as text: every node of the block tree, indented by its depth,
// with its digest and its property rows, and (with previews) the text previews the window
// shows for a block: a comment's lines and the hex dump of application data the library keeps
// byte for byte. zoetra-cli explore prints it.

#include "explorer/model/gif_block_tree.h"

#include <string>

// fileName feeds the image's "Filename" row.
std::string blockTreeText(const GIFBlockNode& root, const std::string& fileName, bool previews);
