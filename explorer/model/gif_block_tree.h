#pragma once
// The block structure of a GIF image as the explorer shows it: a tree of nodes, each naming
// one object of the image (the image itself, its header, a colour table, a frame, an
// extension), with the title and icon the tree shows and the kind of view the object gets.
//
// The tree is built from the image in memory, never from the file bytes, so it shows exactly
// what the library read (a damaged file shows the blocks read before the damage). Nodes point
// into the image: a tree is valid while the image lives unchanged.

#include <string>
#include <vector>

class TGIFImage;
class TGIFObject;

// What a node's object is. The order is that of the icons' meaning, not of the file.
enum class GIFBlockKind {
    Image,
    Header,
    ColorMap,
    Frame,
    GraphicControl,
    PlainText,
    Comment,
    Loop,
    Application, // every application extension the library keeps byte for byte
    Unknown,
};

// The icon index of a kind in the tree's image list: image 0, header 7, palette 8, frame 4,
// graphic control 9, plain text 6, comment 5, loop 1, other application 2, anything else 3.
int blockIcon(GIFBlockKind kind);

// The kind of any object of an image (Unknown for objects the explorer does not show).
GIFBlockKind blockKind(const TGIFObject& object);

struct GIFBlockNode {
    GIFBlockKind kind = GIFBlockKind::Unknown;
    std::string title;
    // A one-line digest of the block shown beside the title ("472 x 298 at 0,0  40 ms
    // Do not dispose" for a frame); empty for blocks without one.
    std::string summary;
    // The object shown when the node is selected (owned by the image).
    TGIFObject* object = nullptr;
    // What reading found wrong in this block (attachWarnings, read_warnings.h); empty when nothing.
    std::vector<std::string> warnings;
    std::vector<GIFBlockNode> children;
};

// The root (title: the file name as given, object: the image) with "Header", "Global Palette"
// when the global table has colours, and "Image %d" for every frame counted from 0; under a
// frame its "Local Palette" when it has colours, then its extensions in file order.
GIFBlockNode buildBlockTree(TGIFImage& image, const std::string& rootTitle);

// The title of an extension's node by its class.
std::string extensionTitle(GIFBlockKind kind);

// The digest of an object's block (see GIFBlockNode::summary).
std::string blockSummary(TGIFObject& object);

// Number of nodes in the tree, root included.
int countNodes(const GIFBlockNode& node);

// The class name of an object of the GIF library, as warnings name their source
// ("TGIFSubImage", "TGIFGraphicControlExtension", ...).
std::string gifClassName(const TGIFObject* object);
