#include "explorer/model/read_warnings.h"

#include "explorer/model/block_properties.h"
#include "explorer/model/explorer_messages.h"
#include "explorer/model/gif_block_tree.h"
#include "explorer/model/text_format.h"

void ReadWarnings::add(const TGIFObject* sender, int severity, const std::string& message)
{
    add(gifClassName(sender), severity, message);
}

void ReadWarnings::add(const std::string& source, int severity, const std::string& message)
{
    for (ReadWarning& entry : entries_)
        if (entry.source == source && entry.severity == severity && entry.message == message) {
            ++entry.count;
            return;
        }
    entries_.push_back(ReadWarning{source, severity, message, 1});
}

int ReadWarnings::total() const
{
    int n = 0;
    for (const ReadWarning& entry : entries_)
        n += entry.count;
    return n;
}

std::string ReadWarnings::report() const
{
    std::string text = explorermsg::WarningTitle;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const ReadWarning& entry = entries_[i];
        text += i == 0 ? "\n" : "\n\n";
        text += explorermsg::WarningSource + entry.source + "\n";
        text += explorermsg::WarningSeverity + severityName(entry.severity) + "\n";
        text += explorermsg::WarningMessage + entry.message;
        if (entry.count > 1)
            text += formatText(explorermsg::RepeatedTimes, entry.count);
    }
    return text;
}
