/*
 * Fixed captions, titles and prompts for the shape controller's popup menu and its input boxes.
 * Some captions also act as keys: the controller stores checkable items under their text and finds
 * them again by that text to set check marks, so changing a caption changes the key as well.
 */
#pragma once
// The texts the shape controller shows: menu captions, input box titles and prompts.

inline constexpr const char* kShapeStyleMenu = "Shape Style";
// This sub-menu is built only when the controller has at least one user shape.
inline constexpr const char* kUserShapeStyleMenu = "UserShape Style";
inline constexpr const char* kGradientStyleMenu = "GradientStyle";
// This caption, kActiveMouseItem and kPolyLineModeItem are also keys the controller uses to set
// check marks from the target shape.
inline constexpr const char* kGradientItem = "Gradient";
inline constexpr const char* kGradientColorItem = "Gradient Color...";
inline constexpr const char* kBrushColorItem = "Brush Color...";
inline constexpr const char* kBrushStyleMenu = "Brush Style";
inline constexpr const char* kPenMenu = "Pen";
inline constexpr const char* kPenStyleMenu = "Style";
inline constexpr const char* kPenColorItem = "Color...";
inline constexpr const char* kPenSizeItem = "Size...";
inline constexpr const char* kCaptionMenu = "Caption";
inline constexpr const char* kCaptionItem = "Caption...";
inline constexpr const char* kFontItem = "Font...";
inline constexpr const char* kCenteredItem = "Centered";
inline constexpr const char* kAngleItem = "Angle";
inline constexpr const char* kMouseModeMenu = "Mouse Mode";
inline constexpr const char* kActiveMouseItem = "ActiveMouse";
inline constexpr const char* kAlignSizeMenu = "Align/Size";
inline constexpr const char* kAlignTop = "Top";
inline constexpr const char* kAlignLeft = "Left";
inline constexpr const char* kAlignRight = "Right";
inline constexpr const char* kAlignBottom = "Bottom";
inline constexpr const char* kEqualHeight = "Equal Height";
inline constexpr const char* kEqualWidth = "Equal Width";
inline constexpr const char* kGroupNameItem = "GroupName";
inline constexpr const char* kPolyLineModeItem = "PolyLineMode";
inline constexpr const char* kBringToFrontItem = "BringToFront";
inline constexpr const char* kSendToBackItem = "SendToBack";
inline constexpr const char* kDeleteObjectItem = "Delete Object";

// The position of each name is its brush style value. The controller stores the index as item
// data, casts it to BrushStyle, and indexes this array by int(style), so the order must follow
// BrushStyle.
inline constexpr const char* kBrushStyleNames[] = {"bsSolid",     "bsClear",     "bsHorizontal", "bsVertical",
                                                   "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};
// The position of each name is its PenStyle value, read back the same way as the brush names, so
// the order must follow PenStyle.
inline constexpr const char* kPenStyleNames[] = {"psSolid", "psDash",  "psDot",        "psDashDot",
                                                 "psDashDotDot", "psClear", "psInsideFrame"};

inline constexpr const char* kShapeControllerTitle = "Shape Controller";
// Title used by the group-name prompt and the four connector prompts.
inline constexpr const char* kShapeControllerTitleJoined = "ShapeController";
inline constexpr const char* kEnterCaption = "Enter Caption";
// The controller accepts only answers within this range; a non-number is read as 0.
inline constexpr const char* kEnterCaptionAngle = "Enter Caption Angle (-180..0..180)";
// The controller ignores sizes outside 1..20; a non-number is read as 1.
inline constexpr const char* kEnterPenSize = "Enter Pen Size (1..20)";
inline constexpr const char* kEnterGroupname = "Enter Groupname";
