/*
 * Maps the three enumerations to their names and back through name tables indexed by enum value,
 * and provides arrays of every value in order. Lookup by name is a linear exact match that yields
 * std::nullopt when nothing matches, and lookup by value yields an empty view for a value outside
 * the table. The value arrays are built at compile time and held in function-local statics, so the
 * returned references stay valid.
 */
#include "shapes/shape_kinds.h"

namespace {

// Entry i names the enumerator with value i, so this table must list the kinds in the enum's
// order. A surplus name fails to compile, while a missing one leaves empty names at the end.
constexpr std::array<std::string_view, kShapeTypeCount> kShapeNames{
    "vstRectangle", "vstSquare", "vstRoundRect", "vstRoundSquare", "vstEllipse", "vstCircle", "vstValve",
    "vstValveUp", "vstHouse", "vstTriangleRight", "vstTriangleUp", "vstTriangleLeft", "vstTriangleDown",
    "vstArrowRight", "vstArrowUp", "vstArrowLeft", "vstArrowDown", "vstArrowUpDown", "vstArrowLeftRight",
    "vstDiamond", "vstOctagon", "vstHexagon", "vstHexagonFlat", "vstUBarUp", "vstUBarLeft", "vstUBarDown",
    "vstUBarRight", "vstChairLeft", "vstChairRight", "vstBowlLeft", "vstBowlRight", "vstBowlDown", "vstBowlUp",
    "vstIBar", "vstHBar", "vst4Point", "vstWaggle", "vstCloudLeft", "vstCloudRight", "vstDoubleOval",
    "vstDoubleOvalV", "vstTorus", "vstFrame", "vstFrameNarrow", "vstLBarUpLeft", "vstLBarUpRight",
    "vstLBarLeft", "vstLBarRight", "vst2HoleHoriz", "vst2HoleVert", "vstCubeUpRight", "vstCubeUpLeft",
    "vstCubeDownRight", "vstCubeDownLeft", "vstCubeHalf", "vstRoofRight", "vstRoofLeft", "vstRoofFront",
    "vstRoofBack", "vstPyramid", "vstMoret", "vstZ", "vstN", "vstMatta", "vstPistacheTop",
    "vstPistacheBottom", "vstPistacheLeft", "vstPistacheRight", "vst1Hole", "vst1HoleBig", "vstflower",
    "vstFatArrowUp", "vstFatArrowLeft", "vstFatArrowDown", "vstFatArrowRight", "vstUser",
};

// The same positional rule holds for the fill directions and the mouse modes.
constexpr std::array<std::string_view, kFillDirectionCount> kFillNames{
    "vgdUp", "vgdDown", "vgdLeft", "vgdRight", "vgdRectOut", "vgdRectIn", "vgdHorizCenter", "vgdVertCenter",
    "vgdCircOut", "vgdCircIn", "vgdNWSE", "vgdNESW", "vgdSENW", "vgdSWNE", "vgdUright", "vgdULeft", "vgdUUp",
    "vgdUDown", "vgdRCMix", "vgdRCModulo", "vgdQuatro", "vgdDuo", "vgdLNE", "vgdLNW", "vgdUpDown",
    "vgdLeftRight",
};

constexpr std::array<std::string_view, kMouseModeCount> kMouseModeNames{
    "mmfixed", "mmMoveObject", "mmSizeObject", "mmMoveText", "mmRotateText",
};

template <class Enum, std::size_t N>
constexpr std::array<Enum, N> enumerate()
{
    // Each value is Enum(i), which relies on the enumerators being numbered from 0 to N-1 without
    // gaps.
    std::array<Enum, N> values{};
    for (std::size_t i = 0; i < N; ++i)
        values[i] = Enum(i);
    return values;
}

template <class Enum, std::size_t N>
std::optional<Enum> find(const std::array<std::string_view, N>& names, std::string_view name)
{
    // The comparison is byte-wise and case-sensitive, so "vstFlower" finds nothing.
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name)
            return Enum(i);
    return std::nullopt;
}

template <class Enum, std::size_t N>
std::string_view nameOf(const std::array<std::string_view, N>& names, Enum value)
{
    const auto i = std::size_t(value);
    // A value cast from an out-of-range integer gives an empty name instead of reading past the
    // table.
    return i < N ? names[i] : std::string_view{};
}

} // namespace

std::string_view shapeTypeName(TvelShapeType kind) { return nameOf(kShapeNames, kind); }
std::string_view fillDirectionName(TvelFillDirection direction) { return nameOf(kFillNames, direction); }
std::string_view mouseModeName(TShapeMouseMode mode) { return nameOf(kMouseModeNames, mode); }

std::optional<TvelShapeType> findShapeType(std::string_view name) { return find<TvelShapeType>(kShapeNames, name); }
std::optional<TvelFillDirection> findFillDirection(std::string_view name)
{
    return find<TvelFillDirection>(kFillNames, name);
}
std::optional<TShapeMouseMode> findMouseMode(std::string_view name)
{
    return find<TShapeMouseMode>(kMouseModeNames, name);
}

const std::array<TvelShapeType, kShapeTypeCount>& allShapeTypes()
{
    // Built once at compile time; the static storage makes the returned reference last for the
    // whole program.
    static constexpr auto values = enumerate<TvelShapeType, kShapeTypeCount>();
    return values;
}
const std::array<TvelFillDirection, kFillDirectionCount>& allFillDirections()
{
    static constexpr auto values = enumerate<TvelFillDirection, kFillDirectionCount>();
    return values;
}
const std::array<TShapeMouseMode, kMouseModeCount>& allMouseModes()
{
    static constexpr auto values = enumerate<TShapeMouseMode, kMouseModeCount>();
    return values;
}
