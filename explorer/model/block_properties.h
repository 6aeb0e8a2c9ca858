#pragma once
// The rows of the property list for the selected object: a name and its value as text.
//
// The rows follow the file's fields, not the library's cached state, and every value comes
// from a byte of the file: a disposal of 4 to 7 (undefined by the format) is named
// "Undefined (n)" instead of indexing past the four names; a severity outside 0..2 likewise.

#include "explorer/model/gif_block_tree.h"

#include <string>
#include <vector>

class TGIFObject;

struct PropertyRow {
    std::string name;
    std::string value;
    friend bool operator==(const PropertyRow&, const PropertyRow&) = default;
};

// The rows for object; fileName is the current file name (the image's "Filename" row shows it
// without its folder).
std::vector<PropertyRow> blockProperties(TGIFObject& object, const std::string& fileName);

// "None specified", "Do not dispose", "Background", "Previuos" for 0 to 3, otherwise
// "Undefined (n)".
std::string disposalName(int disposal);
// "Info", "Warning", "Error" for 0 to 2, otherwise "Severity n".
std::string severityName(int severity);
