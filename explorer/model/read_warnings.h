#pragma once
// The warnings of one read, gathered for one box instead of a box each.
//
// A damaged file can report the same irregularity hundreds of times (every frame of a cut
// animation); a box per warning in the middle of the read is a box the user must click
// through, and a modal box in the middle of a read lets other commands reach the image being
// read. The explorer collects every warning while it reads and shows them together after the
// read: each distinct warning once, in the order first reported, with how often it came.
//
// A warning about an image (the frame itself, its local table or one of its extensions) names
// the image as the tree does ("Image 78: Premature end of data"), so the person can find the
// damage; the tree marks those images (attachWarnings).

#include <string>
#include <vector>

class TGIFObject;
struct GIFBlockNode;

struct ReadWarning {
    std::string source; // class name of the sender
    int severity = 1;
    std::string message;
    std::vector<int> images; // the images it came from (numbered from 0), each once, in order
    int count = 1;
};

// The image (numbered from 0, as the tree does) a warning's sender belongs to: a frame, its
// local table, its extensions or one of them; a frame being read is the next of the image's list.
// -1 for senders of no image (the header, the global table, the image itself).
int imageNumberOf(const TGIFObject* sender);

class ReadWarnings {
public:
    // Adds one report (a repeat of an earlier one counts there).
    void add(const TGIFObject* sender, int severity, const std::string& message);
    // image: the image it concerns, -1 when none.
    void add(const std::string& source, int severity, const std::string& message, int image = -1);
    bool empty() const { return entries_.empty(); }
    // Reports in all, repeats included.
    int total() const;
    const std::vector<ReadWarning>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

    // "GIF Warning:" then, per entry and separated by an empty line, "Source:   class",
    // "Severity: name" and "Message:  text", the text after the images it concerns ("Image 78: ",
    // "Images 3, 7 and 12: ") and with " (n times)" when it came more often than that.
    std::string report() const;
    // The message of an entry as the report writes it.
    static std::string messageText(const ReadWarning& entry);

private:
    std::vector<ReadWarning> entries_;
};

// Marks the frame nodes of a tree built by buildBlockTree with the warnings about their image.
void attachWarnings(GIFBlockNode& root, const ReadWarnings& warnings);
