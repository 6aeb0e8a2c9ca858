#pragma once
// The pictures of the main window's tool bar and menus. ToolImage names each picture by what it
// shows; its value is the picture's index in the window's ImageList1, the numbers the tool bar
// and menu tables use.
//
// Each picture is taken from the desktop's icon theme when it has one, otherwise drawn here,
// so no picture is ever blank (the offscreen platform has no theme).

#include <QIcon>

#include <vector>

enum class ToolImage : int {
    NewAnimation = 0,
    Animate = 1,
    AnimateSelection = 2,
    EditFrame = 3,
    NewFrame = 4,
    DeleteFrames = 5,
    OpenGIF = 6,
    Save = 7,
    StopAnimation = 8,
    DuplicateFrame = 9,
    FrameDelay = 10,
    Wizards = 11,
    InsertWizardFrames = 12,
    WizardsOnArrow = 13, // the wizard button while the pointer is on its drop-down arrow
    FlipUpDown = 14,
    FlipLeftRight = 15,
    Rotate = 16,
    FrameEffects = 17,
    Trace = 18,
};

// The number of pictures: every ToolImage lies in 0 .. kImageListSize - 1.
constexpr int kImageListSize = 19;

// The drawn picture (16 by 16); a null icon for a value outside ToolImage.
QIcon drawnToolImage(ToolImage image);

// The picture: the theme's icon if there is one, else drawnToolImage.
QIcon toolImage(ToolImage image);

// All pictures, indexed by ToolImage.
std::vector<QIcon> makeImageList();
