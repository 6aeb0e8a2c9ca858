#pragma once
// The warnings of one read, gathered for one box instead of a box each.
//
// A damaged file can report the same irregularity hundreds of times (every frame of a cut
// animation); a box per warning in the middle of the read is a box the user must click
// through, and a modal box in the middle of a read lets other commands reach the image being
// read. The explorer collects every warning while it reads and shows them together after the
// read: each distinct warning once, in the order first reported, with how often it came.

#include <string>
#include <vector>

class TGIFObject;

struct ReadWarning {
    std::string source; // class name of the sender
    int severity = 1;
    std::string message;
    int count = 1;
};

class ReadWarnings {
public:
    // Adds one report (a repeat of an earlier one counts there).
    void add(const TGIFObject* sender, int severity, const std::string& message);
    void add(const std::string& source, int severity, const std::string& message);
    bool empty() const { return entries_.empty(); }
    // Reports in all, repeats included.
    int total() const;
    const std::vector<ReadWarning>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

    // "GIF Warning:" then, per entry and separated by an empty line, "Source:   class",
    // "Severity: name" and "Message:  text" (with " (n times)" for a repeat).
    std::string report() const;

private:
    std::vector<ReadWarning> entries_;
};
