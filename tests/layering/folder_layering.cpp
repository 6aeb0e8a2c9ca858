/*
 * Checks a source tree against a folder layering table. Layering keeps the table by folder and,
 * built once in its constructor, the set of folders each folder reaches through its uses; allows,
 * widgetsAllowed and faults read those two maps. includeFindings walks productSources, reads each
 * file's include lines with includesOf, maps each to a file of the tree with resolveInclude and to
 * its folder with folderOf, then asks the Layering. linkFindings makes the same check for target
 * link edges from readLinkedTargets, and coverageFindings compares the folders that hold code with
 * the table's rows.
 */
#include "tests/layering/folder_layering.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

Layering::Layering(const std::vector<FolderRule>& table)
{
    // emplace keeps the first row for a folder; a later row with the same folder is dropped.
    for (const FolderRule& rule : table)
        rules_.emplace(std::string(rule.folder), rule);
    // The closure by a walk from every folder; a use of a folder without a row ends there.
    for (const auto& [folder, rule] : rules_) {
        // operator[] gives every folder an entry, even one with no uses, so faults can use at()
        // without a throw.
        std::set<std::string>& seen = reachable_[folder];
        std::vector<std::string> open;
        for (std::string_view used : rule.uses)
            open.emplace_back(used);
        while (!open.empty()) {
            const std::string next = open.back();
            open.pop_back();
            // seen is also the visited set, so a cycle ends the walk. A folder on a cycle lands in
            // its own set: with a uses b and b uses a, the walk from a pushes b, then b pushes a,
            // and a goes into a's set.
            if (!seen.insert(next).second)
                continue;
            if (const auto it = rules_.find(next); it != rules_.end())
                for (std::string_view used : it->second.uses)
                    open.emplace_back(used);
        }
    }
}

bool Layering::allows(const std::string& from, const std::string& to) const
{
    // This holds even for a folder without a row.
    if (from == to)
        return true;
    const auto it = reachable_.find(from);
    // A from without a row reaches nothing.
    return it != reachable_.end() && it->second.count(to) != 0;
}

bool Layering::widgetsAllowed(const std::string& folder) const
{
    const auto it = rules_.find(folder);
    return it != rules_.end() && it->second.widgets;
}

std::vector<std::string> Layering::folders() const
{
    std::vector<std::string> result;
    for (const auto& entry : rules_)
        result.push_back(entry.first);
    return result;
}

std::vector<std::string> Layering::faults() const
{
    std::vector<std::string> faults;
    for (const auto& [folder, rule] : rules_) {
        for (std::string_view used : rule.uses)
            if (!knows(std::string(used)))
                faults.push_back(folder + " uses " + std::string(used) + ", which has no row");
        // The constructor made an entry for every row, so at() finds this folder.
        if (reachable_.at(folder).count(folder) != 0)
            faults.push_back(folder + " reaches itself: the table has a cycle");
    }
    return faults;
}

std::vector<IncludeLine> includesOf(const fs::path& file)
{
    std::vector<IncludeLine> includes;
    std::ifstream in(file);
    std::string text;
    // Every line counts, so number is the file's own line number for the findings.
    for (int number = 1; std::getline(in, text); ++number) {
        std::size_t at = text.find_first_not_of(" \t");
        if (at == std::string::npos || text[at] != '#')
            continue;
        at = text.find_first_not_of(" \t", at + 1);
        // Spaces are allowed on both sides of the '#', as in "  #  include".
        if (at == std::string::npos || text.compare(at, 7, "include") != 0)
            continue;
        at = text.find_first_not_of(" \t", at + 7);
        if (at == std::string::npos || (text[at] != '"' && text[at] != '<'))
            continue;
        // For "#include <QWidget>" the name is QWidget and angle is true; a line without the
        // closing sign is skipped.
        const char close = text[at] == '"' ? '"' : '>';
        const std::size_t end = text.find(close, at + 1);
        if (end == std::string::npos)
            continue;
        includes.push_back({number, text.substr(at + 1, end - at - 1), close == '>'});
    }
    return includes;
}

std::optional<fs::path> resolveInclude(const fs::path& root, const fs::path& includingFile, const IncludeLine& include)
{
    std::vector<fs::path> candidates;
    // A quoted name tries the including file's folder first, so a file found there wins over one
    // of the same name from the root; an angle name tries the root only.
    if (!include.angle)
        candidates.push_back(includingFile.parent_path() / include.name);
    candidates.push_back(root / include.name);
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        if (!fs::is_regular_file(candidate, error))
            continue;
        // weakly_canonical resolves "..", so "../../lib/a.h" from win/pane becomes lib/a.h, and a
        // path that leaves root starts with "..".
        const fs::path relative = fs::weakly_canonical(candidate).lexically_relative(fs::weakly_canonical(root));
        // A candidate that exists outside root ends the search; the root candidate is not tried
        // after it.
        if (relative.empty() || *relative.begin() == "..")
            return std::nullopt; // a file beside the tree is not ours
        return relative;
    }
    return std::nullopt;
}

// "win/pane/d.h" gives "win/pane"; a file in the root gives "".
std::string folderOf(const fs::path& relativeFile) { return relativeFile.parent_path().generic_string(); }

bool outsideProduct(const std::string& folder)
{
    // Without a '/', find gives npos and substr keeps the whole name, so "tests" and
    // "tests/layering" both give "tests".
    const std::string top = folder.substr(0, folder.find('/'));
    return std::find(std::begin(kOutsideProduct), std::end(kOutsideProduct), top) != std::end(kOutsideProduct);
}

std::vector<fs::path> productSources(const fs::path& root)
{
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relative = it->path().lexically_relative(root);
        if (it->is_directory()) {
            const std::string name = it->path().filename().string();
            // disable_recursion_pending keeps the walk out of this folder's contents; the folder
            // itself is then skipped by the continue.
            if (name.starts_with('.') || fs::exists(it->path() / "CMakeCache.txt") ||
                outsideProduct(relative.generic_string()))
                it.disable_recursion_pending();
            continue;
        }
        const fs::path extension = it->path().extension();
        if (it->is_regular_file() && (extension == ".h" || extension == ".cpp"))
            files.push_back(relative);
    }
    // Sorted, so the findings come in path order whatever order the directory walk yields.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> includeFindings(const Layering& layering, const fs::path& root, const fs::path& qtWidgetsHeaders)
{
    std::vector<std::string> findings;
    for (const fs::path& file : productSources(root)) {
        const std::string from = folderOf(file);
        for (const IncludeLine& include : includesOf(root / file)) {
            const std::string where = file.generic_string() + ":" + std::to_string(include.line) + ": ";
            // A header of the tree is checked against the table; a name that resolves to nothing
            // is checked only against the Qt Widgets folder, and only when that folder was given.
            if (const auto header = resolveInclude(root, root / file, include)) {
                const std::string to = folderOf(*header);
                if (outsideProduct(to))
                    findings.push_back(where + from + " includes " + header->generic_string() +
                                       ", which is not part of the product");
                else if (!layering.allows(from, to))
                    findings.push_back(where + from + " may not use " + to + " (" + header->generic_string() + ")");
            } else if (!layering.widgetsAllowed(from) && !qtWidgetsHeaders.empty() &&
                       fs::is_regular_file(qtWidgetsHeaders / include.name)) {
                findings.push_back(where + from + " may not use Qt Widgets (" + include.name + ")");
            }
        }
    }
    return findings;
}

std::vector<LinkedTarget> readLinkedTargets(const fs::path& file)
{
    // Empty parts are dropped, so "a;;b" gives a and b, and an empty field gives no parts.
    const auto split = [](const std::string& text, char separator) {
        std::vector<std::string> parts;
        std::istringstream in(text);
        for (std::string part; std::getline(in, part, separator);)
            if (!part.empty())
                parts.push_back(part);
        return parts;
    };
    std::vector<LinkedTarget> targets;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, '\t');)
            fields.push_back(field);
        // Blank lines and lines without a name are skipped.
        if (fields.empty() || fields[0].empty())
            continue;
        // Missing columns become empty strings, so a line holding only a name gives a target with
        // no folders and no links.
        fields.resize(3);
        targets.push_back({fields[0], split(fields[1], ';'), split(fields[2], ';')});
    }
    return targets;
}

namespace {

std::string listed(const std::vector<std::string>& folders)
{
    // Joins with ", ": {"lib", "win"} gives "lib, win".
    std::string text;
    for (const std::string& folder : folders)
        text += (text.empty() ? "" : ", ") + folder;
    return text;
}

} // namespace

std::vector<std::string> linkFindings(const Layering& layering, const std::vector<LinkedTarget>& targets)
{
    const auto inProduct = [](const LinkedTarget& target) {
        // A target without folders counts as outside the product: it is not checked itself, and a
        // link to it is reported.
        return !target.folders.empty() && std::none_of(target.folders.begin(), target.folders.end(), outsideProduct);
    };
    std::map<std::string, const LinkedTarget*> byName;
    for (const LinkedTarget& target : targets)
        byName[target.name] = &target;
    std::vector<std::string> findings;
    for (const LinkedTarget& target : targets) {
        if (!inProduct(target))
            continue;
        for (const std::string& link : target.links) {
            // Each folder of the target is checked, so a target built from a widget folder and a
            // widget-free folder gives a finding for the widget-free one.
            if (link == "Qt6::Widgets") {
                for (const std::string& from : target.folders)
                    if (!layering.widgetsAllowed(from))
                        findings.push_back(target.name + " links Qt6::Widgets: " + from + " may not use Qt Widgets");
                continue;
            }
            const auto it = byName.find(link);
            if (it == byName.end())
                continue; // a library from outside the tree
            const LinkedTarget& used = *it->second;
            if (!inProduct(used)) {
                findings.push_back(target.name + " links " + used.name + ", which is not part of the product");
                continue;
            }
            // A target built from several folders links for the one among them that needs it.
            for (const std::string& to : used.folders)
                if (std::none_of(target.folders.begin(), target.folders.end(),
                                 [&](const std::string& from) { return layering.allows(from, to); }))
                    findings.push_back(target.name + " links " + used.name + ": " + listed(target.folders) +
                                       " may not use " + to);
        }
    }
    return findings;
}

std::vector<std::string> coverageFindings(const Layering& layering, const fs::path& root)
{
    // A set makes the folders unique and sorted; the findings list the folders with code before
    // the rows, each part in sorted order.
    std::set<std::string> withCode;
    for (const fs::path& file : productSources(root))
        withCode.insert(folderOf(file));
    std::vector<std::string> findings;
    for (const std::string& folder : withCode)
        if (!layering.knows(folder))
            findings.push_back(folder + " holds code but has no row in the layering table");
    for (const std::string& folder : layering.folders())
        if (withCode.count(folder) == 0)
            findings.push_back(folder + " has a row in the layering table but holds no code");
    return findings;
}
