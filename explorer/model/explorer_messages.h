#pragma once
// The fixed texts of the GIF Explorer: captions, node titles, property names and values, the
// warning box and the status bar. The window and zoetra-cli show exactly these.

namespace explorermsg {

inline constexpr const char* Caption = "GIF Explorer";
// Caption of an open file: CaptionPrefix followed by the file name without its folder.
inline constexpr const char* CaptionPrefix = "GIF Explorer: ";
inline constexpr const char* ClipboardName = "[Clipboard]";
inline constexpr const char* SpeedCaption = "Animation Speed";
inline constexpr const char* SpeedLabel = "Speed";

// Tree nodes.
inline constexpr const char* HeaderNode = "Header";
inline constexpr const char* GlobalPaletteNode = "Global Palette";
inline constexpr const char* ImageNode = "Image %d";
inline constexpr const char* LocalPaletteNode = "Local Palette";
inline constexpr const char* GraphicControlNode = "Graphic Control Extension";
inline constexpr const char* TextNode = "Text extension";
inline constexpr const char* CommentNode = "Comment Extension";
inline constexpr const char* LoopNode = "Netscape Loop Extension";
inline constexpr const char* ApplicationNode = "Application Extension";
inline constexpr const char* UnknownNode = "Unknown extension";

// The digests beside the node titles.
inline constexpr const char* ImageSummary = "%d x %d, %d images";
inline constexpr const char* ScreenSummary = "screen %d x %d";
inline constexpr const char* FrameSummary = "%d x %d at %d,%d";
inline constexpr const char* InterlacedSummary = "  interlaced";
inline constexpr const char* EmptySummary = "  no pixels";
inline constexpr const char* TransparentSummary = "  transparent %d";
inline constexpr const char* LoopForever = "loops forever";
inline constexpr const char* LoopTimes = "%d loops";

// Columns of the property list.
inline constexpr const char* PropertyColumn = "Property";
inline constexpr const char* ValueColumn = "Value";

inline constexpr const char* Yes = "Yes";
inline constexpr const char* No = "No";
inline constexpr const char* Colors = "%d colors";
inline constexpr const char* Bits = "%d bits";
inline constexpr const char* Milliseconds = "%d mS";
inline constexpr const char* Version87a = "gif87a";
inline constexpr const char* Version89a = "gif89a";
// Disposal 0 to 3; 4 to 7 are undefined by the format and shown as UndefinedDisposal.
inline constexpr const char* DisposalNames[4] = {"None specified", "Do not dispose", "Background", "Previuos"};
inline constexpr const char* UndefinedDisposal = "Undefined (%d)";
inline constexpr const char* SeverityNames[3] = {"Info", "Warning", "Error"};
inline constexpr const char* UnknownSeverity = "Severity %d";

// The warning box: one entry per distinct warning, each as
//   Source:   class\nSeverity: name\nMessage:  text
// with the images it concerns before the text and RepeatedTimes after it when it came more often.
inline constexpr const char* WarningTitle = "GIF Warning:";
inline constexpr const char* WarningSource = "Source:   ";
inline constexpr const char* WarningSeverity = "Severity: ";
inline constexpr const char* WarningMessage = "Message:  ";
inline constexpr const char* RepeatedTimes = " (%d times)";
// The images a warning concerns, before its message: "Image 78: " (ImageNode), "Images 3, 7 and
// 12: ", "Images 3, 7, 12, 15, 20, 22 and 34 more: ".
inline constexpr const char* ImagesWord = "Images";
inline constexpr const char* AndLast = " and %d";
inline constexpr const char* AndMore = " and %d more";
inline constexpr const char* Aborted = "GIF Aborted";
inline constexpr const char* AllButton = "All";

// The hex dump of an application extension's data.
inline constexpr const char* HexBlockHeader = "Block: %.2d   Size: %.3d bytes";

// Status bar.
inline constexpr const char* FrameCounter = " Frame %d of %d";
// The animated preview of a logical screen too large to play at full size.
inline constexpr const char* ScaledPreview = "Logical screen %d x %d shown at 1:%d";
inline constexpr const char* ZoomStatus = "Zoom %d%%";
inline constexpr const char* PaintBoxWithoutGrid = "Internal error: TPaintBox.Tag = 0";

// Dialogs.
inline constexpr const char* SelectGIFFile = "Select GIF File";
inline constexpr const char* SelectBackground = "Select Background";
inline constexpr const char* GIFFilter = "GIF Image (*.gif *.GIF)";
inline constexpr const char* PictureFilter = "All pictures (*.gif *.bmp *.jpg *.jpeg *.ico *.png *.webp)";
inline constexpr const char* CannotShowPreview = "The preview cannot be shown: %s";

} // namespace explorermsg
