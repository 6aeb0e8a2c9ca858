/*
 * Renders application data sub-blocks as a hex dump. For each block hexDump writes a header with
 * its number and size and a rule line, then lines of 16 bytes, with shown() choosing each byte's
 * character in the right-hand column.
 */
#include "explorer/model/hex_dump.h"

#include "explorer/model/explorer_messages.h"
#include "explorer/model/text_format.h"

namespace {

constexpr int kBytesPerLine = 16;

char shown(std::uint8_t byte)
{
    const bool visible = (byte >= ' ' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    return visible ? char(byte) : '.';
}

} // namespace

std::string hexDump(const std::vector<TGIFBlock>& blocks)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::vector<std::uint8_t>& data = blocks[b].Data;
        text += formatText(explorermsg::HexBlockHeader, int(b), int(data.size()));
        text += '\n';
        // 65 is the width of a full line: 16 bytes of three characters each, one separating space
        // and 16 characters.
        text += std::string(65, '-');
        text += '\n';
        for (std::size_t start = 0; start < data.size(); start += kBytesPerLine) {
            const std::size_t end = std::min(data.size(), start + kBytesPerLine);
            std::string characters;
            for (std::size_t i = start; i < end; ++i) {
                // High nibble, then low nibble: 0xA7 gives "A7".
                text += kDigits[data[i] >> 4];
                text += kDigits[data[i] & 15];
                text += ' ';
                characters += shown(data[i]);
            }
            // A short line is padded by three spaces per missing byte so that the character column
            // lines up: a line of 5 bytes gets 33 spaces.
            text.append(3 * (start + kBytesPerLine - end), ' ');
            text += ' ';
            text += characters;
            text += '\n';
        }
        text += '\n';
    }
    return text;
}
