#pragma once
// Checking a tree against the layering table (layering_table.h): the includes of every source
// file, resolved the way the compiler finds them, and the link edges of every target as CMake
// holds them (cmake/ZoetraLinkEdges.cmake writes them out at the end of the configuration).
//
// Every finding is one line of text naming the file and line, or the target, and the edge the
// table does not allow; no finding means the tree keeps to the table.

#include "tests/layering/layering_table.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The table with its transitive closure.
class Layering {
public:
    explicit Layering(const std::vector<FolderRule>& table);

    bool knows(const std::string& folder) const { return rules_.count(folder) != 0; }
    // Whether code in from may use code in to (always true for the same folder).
    bool allows(const std::string& from, const std::string& to) const;
    bool widgetsAllowed(const std::string& folder) const;
    // The folders of the table.
    std::vector<std::string> folders() const;
    // Table faults: uses of folders without a row, and every folder that can reach itself.
    std::vector<std::string> faults() const;

private:
    std::map<std::string, FolderRule> rules_;
    std::map<std::string, std::set<std::string>> reachable_;
};

// One #include line.
struct IncludeLine {
    int line = 0;
    std::string name; // as written between the quotes or angle brackets
    bool angle = false;
};

// The #include lines of a source file (a commented-out line is still read; a check that misses
// nothing is worth an occasional false alarm).
std::vector<IncludeLine> includesOf(const std::filesystem::path& file);

// The file of the tree an include names, relative to root: a quoted name is looked up beside
// the including file first, then (like an angle name) from the root, which is the prefix every
// library exports its headers under. Nothing for headers outside the tree (Qt, the standard
// library, generated files).
std::optional<std::filesystem::path> resolveInclude(const std::filesystem::path& root,
                                                    const std::filesystem::path& includingFile,
                                                    const IncludeLine& include);

// The folder of a file relative to root, '/' separated ("" for the root itself).
std::string folderOf(const std::filesystem::path& relativeFile);

// Whether a folder (relative to root) lies outside the product (tests, bench, fuzz, ...).
bool outsideProduct(const std::string& folder);

// The source files (.h, .cpp) of the product below root: every folder but those outside the
// product, hidden ones and build trees (folders holding a CMakeCache.txt).
std::vector<std::filesystem::path> productSources(const std::filesystem::path& root);

// Findings about the includes of the product's files. qtWidgetsHeaders is Qt's QtWidgets
// include folder: a name found there is a Qt Widgets header.
std::vector<std::string> includeFindings(const Layering& layering, const std::filesystem::path& root,
                                         const std::filesystem::path& qtWidgetsHeaders);

// A target as the link edge file lists it: its name, the folders of its source files (relative
// to the source root) and the names it links, directly and in its link interface.
struct LinkedTarget {
    std::string name;
    std::vector<std::string> folders;
    std::vector<std::string> links;
};

// Reads the link edge file: one target a line, "name<TAB>folder;folder<TAB>link;link".
std::vector<LinkedTarget> readLinkedTargets(const std::filesystem::path& file);

// Findings about the link edges between the product's targets, and their links of Qt Widgets. A
// target built from several folders may link what any one of its folders may use (the include
// check holds each file to its own folder's row).
std::vector<std::string> linkFindings(const Layering& layering, const std::vector<LinkedTarget>& targets);

// Findings about the table against the tree: folders with code that have no row, rows whose
// folder has no code.
std::vector<std::string> coverageFindings(const Layering& layering, const std::filesystem::path& root);
