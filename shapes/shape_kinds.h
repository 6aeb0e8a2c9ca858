#pragma once
// The enumerations of the shape library and their names.
//
// The names are shown to people as they stand (menus, `zoetra-cli shape --list`), the lower-case
// `vstflower` included, and are the names the command line accepts. Values are the positions in
// the tables below; the icon of a kind or a fill direction in the controller's menu is found by
// the same value, so the order is part of the contract.

#include <array>
#include <optional>
#include <string_view>

enum class TvelShapeType {
    vstRectangle, vstSquare, vstRoundRect, vstRoundSquare, vstEllipse, vstCircle, vstValve, vstValveUp,
    vstHouse, vstTriangleRight, vstTriangleUp, vstTriangleLeft, vstTriangleDown, vstArrowRight, vstArrowUp,
    vstArrowLeft, vstArrowDown, vstArrowUpDown, vstArrowLeftRight, vstDiamond, vstOctagon, vstHexagon,
    vstHexagonFlat, vstUBarUp, vstUBarLeft, vstUBarDown, vstUBarRight, vstChairLeft, vstChairRight,
    vstBowlLeft, vstBowlRight, vstBowlDown, vstBowlUp, vstIBar, vstHBar, vst4Point, vstWaggle, vstCloudLeft,
    vstCloudRight, vstDoubleOval, vstDoubleOvalV, vstTorus, vstFrame, vstFrameNarrow, vstLBarUpLeft,
    vstLBarUpRight, vstLBarLeft, vstLBarRight, vst2HoleHoriz, vst2HoleVert, vstCubeUpRight, vstCubeUpLeft,
    vstCubeDownRight, vstCubeDownLeft, vstCubeHalf, vstRoofRight, vstRoofLeft, vstRoofFront, vstRoofBack,
    vstPyramid, vstMoret, vstZ, vstN, vstMatta, vstPistacheTop, vstPistacheBottom, vstPistacheLeft,
    vstPistacheRight, vst1Hole, vst1HoleBig, vstflower, vstFatArrowUp, vstFatArrowLeft, vstFatArrowDown,
    vstFatArrowRight, vstUser,
};
inline constexpr int kShapeTypeCount = 76;

enum class TvelFillDirection {
    vgdUp, vgdDown, vgdLeft, vgdRight, vgdRectOut, vgdRectIn, vgdHorizCenter, vgdVertCenter, vgdCircOut,
    vgdCircIn, vgdNWSE, vgdNESW, vgdSENW, vgdSWNE, vgdUright, vgdULeft, vgdUUp, vgdUDown, vgdRCMix,
    vgdRCModulo, vgdQuatro, vgdDuo, vgdLNE, vgdLNW, vgdUpDown, vgdLeftRight,
};
inline constexpr int kFillDirectionCount = 26;

enum class TShapeMouseMode { mmfixed, mmMoveObject, mmSizeObject, mmMoveText, mmRotateText };
inline constexpr int kMouseModeCount = 5;

std::string_view shapeTypeName(TvelShapeType kind);
std::string_view fillDirectionName(TvelFillDirection direction);
std::string_view mouseModeName(TShapeMouseMode mode);

// Exact names (letter case counts: "vstflower" and "vstFlower" are not the same word on screen,
// and a second spelling would only hide typing errors).
std::optional<TvelShapeType> findShapeType(std::string_view name);
std::optional<TvelFillDirection> findFillDirection(std::string_view name);
std::optional<TShapeMouseMode> findMouseMode(std::string_view name);

// Every value in order, for loops over all kinds and directions.
const std::array<TvelShapeType, kShapeTypeCount>& allShapeTypes();
const std::array<TvelFillDirection, kFillDirectionCount>& allFillDirections();
const std::array<TShapeMouseMode, kMouseModeCount>& allMouseModes();
