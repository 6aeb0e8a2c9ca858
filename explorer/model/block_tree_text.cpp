/*
 * Writes the block tree as indented text in depth-first order. appendNode prints a node's title
 * and digest, then, for a node with an object, its property rows from blockProperties and, when
 * previews are on, the comment lines or hex dump. It then recurses into the children one level
 * deeper; blockTreeText only starts it at depth 0.
 */
#include "explorer/model/block_tree_text.h"

#include "explorer/model/block_properties.h"
#include "explorer/model/hex_dump.h"
#include "gif/gif_application_extension.h"
#include "gif/gif_comment_extension.h"

namespace {

void appendNode(std::string& text, const GIFBlockNode& node, const std::string& fileName, bool previews, int depth)
{
    // Two spaces per level; property rows and preview lines sit four further in.
    const std::string indent(std::size_t(depth) * 2, ' ');
    text += indent + node.title;
    if (!node.summary.empty())
        text += "  (" + node.summary + ")";
    text += '\n';
    if (node.object) {
        for (const PropertyRow& row : blockProperties(*node.object, fileName))
            text += indent + "    " + row.name + ": " + row.value + '\n';
        if (previews) {
            std::string preview;
            if (const auto* comment = dynamic_cast<const TGIFCommentExtension*>(node.object))
                for (const std::string& line : comment->Text)
                    preview += line + '\n';
            else if (const auto* unknown = dynamic_cast<const TGIFUnknownAppExtension*>(node.object))
                preview = hexDump(unknown->Blocks);
            // Each preview line gets its own "| " prefix. A final '\n' ends the last line without
            // adding an empty one, and a preview with no '\n' is still printed as one line.
            std::size_t start = 0;
            while (start < preview.size()) {
                const std::size_t end = preview.find('\n', start);
                text += indent + "    | " + preview.substr(start, end - start) + '\n';
                start = end == std::string::npos ? preview.size() : end + 1;
            }
        }
    }
    for (const GIFBlockNode& child : node.children)
        appendNode(text, child, fileName, previews, depth + 1);
}

} // namespace

std::string blockTreeText(const GIFBlockNode& root, const std::string& fileName, bool previews)
{
    std::string text;
    appendNode(text, root, fileName, previews, 0);
    return text;
}
