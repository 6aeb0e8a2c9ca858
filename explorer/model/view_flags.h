#pragma once
// What the explorer shows for the selected object, as a set of flags. The window hides what
// the new view lacks and shows what it has; the flags are computed here so that the rule is
// in one place and testable without a window.

#include "explorer/model/gif_block_tree.h"

namespace viewflag {
inline constexpr unsigned Image = 0x01;        // frame counter in the status bar
inline constexpr unsigned Properties = 0x02;   // property list
inline constexpr unsigned Splitter = 0x04;     // splitter between list and preview
inline constexpr unsigned Preview = 0x08;      // preview notebook
inline constexpr unsigned Animation = 0x10;    // animated preview
inline constexpr unsigned Frame = 0x20;        // frame on its logical screen
inline constexpr unsigned Palette = 0x40;      // palette grid
inline constexpr unsigned ColorInfo = 0x80;    // colour information panel
// The flags before anything is selected.
inline constexpr unsigned Initial = 14;
} // namespace viewflag

// 0x02 with properties; with preview also 0x19 for the image, 0xA8 for a frame, 0xC8 for a
// colour table, 0x08 for a comment or an application extension kept byte for byte; 0x04 when
// both 0x08 and 0x02 are set.
unsigned viewFlags(GIFBlockKind kind, bool properties, bool preview);
