#pragma once
// The layering of the product, as one table: for every folder with code, the folders whose
// headers it may include and whose libraries it may link, and whether it may use Qt Widgets.
//
// Dependencies point one way: platform <- the widget-free libraries (gif, color, effects, shapes)
// <- shared logic without widgets (editor/assembly, editor/wizards, editor/frame_operations, editor/frames,
// video/conversion, explorer/model, draw/model) <- the windows and tools (app, editor, draw,
// explorer, video, color/window, cli). A row names only the folders a folder uses directly; what
// those may use is allowed too (the table is read with its transitive closure), so a row never
// needs to repeat platform. A folder always uses itself.
//
// layering_test.cpp reads every #include of the product's folders and every target_link_libraries
// edge and checks them against this table; it also fails for a folder with code that has no row,
// a row whose folder has no code, and a table with a cycle. A new folder gets a row here; a new
// dependency gets an entry only when it points down.

#include <string_view>
#include <vector>

struct FolderRule {
    std::string_view folder; // relative to the source root, '/' separated
    bool widgets;            // may include Qt Widgets headers and link Qt6::Widgets
    std::vector<std::string_view> uses;
};

inline const std::vector<FolderRule>& layeringTable()
{
    static const std::vector<FolderRule> table = {
        // The platform layer: Qt Core and Gui only.
        {"platform", false, {}},
        // Widget-free libraries.
        {"color", false, {"platform"}},
        {"gif", false, {"color", "platform"}},
        {"effects", false, {"platform"}},
        {"shapes", false, {"platform"}},
        // Shared logic without widgets.
        {"editor/assembly", false, {"gif", "color"}},
        {"editor/wizards", false, {"effects"}},
        {"editor/frame_operations", false, {"effects"}},
        {"editor/frames", false, {"editor/frame_operations", "editor/assembly"}},
        {"video/conversion", false, {"editor/assembly"}},
        {"explorer/model", false, {"gif"}},
        {"draw/model", false, {"platform"}},
        {"effects/model", false, {"effects"}},
        // Widgets on the libraries.
        {"shapes/widgets", true, {"shapes"}},
        {"editor/controls", true, {"platform"}},
        // Widgets the windows of several folders share: the animation preview, the busy cursor.
        {"widgets", true, {"gif"}},
        // Windows and tools.
        {"color/window", true, {"gif", "color"}},
        {"draw", true, {"draw/model"}},
        {"draw/demo", true, {"draw"}},
        // The Draw window: the small controls, the shape control, the actor stage of the wizards.
        {"draw/window", true, {"draw", "shapes/widgets", "editor/controls", "editor/wizards", "editor/assembly"}},
        {"effects/window", true, {"effects/model", "widgets"}},
        {"explorer", true, {"explorer/model"}},
        {"editor", true,
         {"editor/controls", "editor/assembly", "editor/wizards", "editor/frame_operations", "editor/frames",
          "color/window", "widgets",
          "draw/window", "effects/window"}},
        // The converter windows show animations in the shared preview control.
        {"video", true, {"video/conversion", "widgets"}},
        {"app", true, {"editor", "explorer", "video"}},
        {"cli", false,
         {"editor/assembly", "editor/wizards", "editor/frame_operations", "editor/frames", "explorer/model", "video/conversion",
          "shapes", "effects", "effects/model"}},
    };
    return table;
}

// Top-level folders that are not part of the product: their code may use anything, and the
// product may use none of it.
inline constexpr std::string_view kOutsideProduct[] = {"tests", "bench", "fuzz", "docs", "cmake", "scripts"};
