#pragma once
// QuickBack presets: named settings kept one per line in the text file "PainterQB.txt",
//     name=red formula,green formula,blue formula,red offset,green offset,blue offset,factor
// (Tiles=3,3,28,0,64,128,32), sorted as the window's list shows them, letter case ignored.
//
// A preset is checked when it is read: a value that is missing, not a decimal integer or out of
// its range (formulas 0..40, offsets 0..255, factor 16..255) is an error, so no preset can hand
// the renderer a factor of 0 or a formula past the list. Names cannot hold "=" (the name ends
// there) or a line break (the line would end there).
//
// The file lives where the settings file does (platform/program_files.h): beside the program
// while that folder may be written, else in the user's configuration folder. Every change
// re-reads the file as it is on disk, changes it and replaces it atomically, so two windows (or
// two running programs) never erase each other's presets and a failed write leaves the old file
// whole.

#include "effects/model/quick_back.h"

#include <QProcessEnvironment>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

inline constexpr const char* kQuickBackPresetsFileName = "PainterQB.txt";

// The presets file of an executable at exePath.
QString quickBackPresetsPathFor(const QString& exePath, const QProcessEnvironment& environment,
                                const std::function<bool(const QString& folder)>& folderWritable);
// The presets file of the running program.
QString quickBackPresetsPath();

// The line of a preset: name, "=", the seven values in file order.
std::string quickBackPresetLine(const std::string& name, const TQuickBackSettings& settings);
// The name of a line: the text before its first "=", the whole line when it has none.
std::string quickBackPresetName(const std::string& line);
// Whether a non-empty name can be stored: no "=" and no line break.
bool storablePresetName(const std::string& name);

enum class TPresetReading {
    Applied, // every value was read and set
    Ignored, // a line without "=": nothing changes
    Error,   // "Error in Presets": the values before the bad one are set, the rest stay
};

// Reads the values after the first "=" of line into settings in file order, as far as they are
// good: each must be a decimal integer (spaces round it allowed) within its range. Values beyond
// the seventh are not read.
TPresetReading readQuickBackPreset(const std::string& line, TQuickBackSettings& settings);

// The lines of one presets file.
class TQuickBackPresets {
public:
    // Files above this size are refused as not being presets files.
    static constexpr std::uintmax_t kMaxFileSize = 1024u * 1024u;

    // No lines until load().
    explicit TQuickBackPresets(std::filesystem::path file);

    const std::filesystem::path& file() const { return file_; }
    // The lines in the order of the list (sorted, letter case ignored); blank lines are dropped.
    const std::vector<std::string>& lines() const { return lines_; }
    // The first line named name (exact), or nullptr.
    const std::string* find(const std::string& name) const;

    // Reads the file; a missing file gives no lines. Throws EStreamError naming the file (the
    // lines stay as they were).
    void load();
    // Each re-reads the file, changes it, writes it atomically and takes its new lines. Throws
    // EStreamError naming the file; the file and the lines then stay as they were.
    void add(const std::string& line);
    // Replaces the first line equal to oldLine (adds newLine when it is no longer there).
    void replace(const std::string& oldLine, const std::string& newLine);
    // Removes the first line equal to line (nothing when it is no longer there).
    void remove(const std::string& line);

private:
    void change(const std::function<void(std::vector<std::string>& lines)>& edit);

    std::filesystem::path file_;
    std::vector<std::string> lines_;
};
