/*
 * Holds one static table of every wizard: its number, menu path, caption, menu item name, kind and
 * pass count. wizardCatalogue returns the table itself. findWizard looks up a row by number, and
 * wizardTitle turns a row into a readable title. The table is built once and never changed, so
 * references and pointers into it stay valid for the rest of the program. Rows follow the menu
 * layout, grouped by kind, not by number. Callers that need a number's kind or pass count, such as
 * the engine's frame total and run loop, go through findWizard.
 */
#include "editor/wizards/wizard_catalogue.h"

#include <algorithm>

namespace {

// One-letter kinds keep each table row short. They live only in this file.
constexpr WizardKind T = WizardKind::Transition;
constexpr WizardKind E = WizardKind::Effect;
constexpr WizardKind X = WizardKind::Text;
constexpr WizardKind A = WizardKind::Actor;

} // namespace

const std::vector<WizardEntry>& wizardCatalogue()
{
    // A function-local static, so it is built on the first call. Each number from 0 to 104 appears
    // once. Segments 61–64 sit after 24 and the Marquee numbers 25–30 after them. A row without a
    // sixth value has one pass; numbers 1, 2, 27, 30 and 68 have two.
    static const std::vector<WizardEntry> catalogue = {
        {0, "", "Transition", "Transition1", T},
        {1, "", "Rotate Left-Right", "RotateLeftRight1", T, 2},
        {2, "", "Rotate Top-Down", "RotateTopDown1", T, 2},
        {3, "Blinds", "Blinds Down", "BlindsDown1", T},
        {4, "Blinds", "Blinds Right", "BlindsRight2", T},
        {5, "Wipe", "Right", "Right4", T},
        {6, "Wipe", "Left", "Left3", T},
        {7, "Wipe", "Down", "Down4", T},
        {8, "Wipe", "Up", "Up3", T},
        {9, "Curtain", "Open Horiz", "OpenHoriz1", T},
        {10, "Curtain", "Close Horiz", "CloseHoriz1", T},
        {11, "Curtain", "Open Vert", "OpenVert1", T},
        {12, "Curtain", "Close Vert", "CloseVert1", T},
        {13, "Box", "In", "In2", T},
        {14, "Box", "Out", "Out2", T},
        {15, "Diagonal", "Down Right", "DownRight3", T},
        {16, "Diagonal", "Down Left", "DownLeft3", T},
        {17, "Diagonal", "Up Right", "UpRight2", T},
        {18, "Diagonal", "Up Left", "UpLeft3", T},
        {19, "Cross", "In", "In3", T},
        {20, "Cross", "Out", "Out3", T},
        {21, "Circle", "CircleOut", "CircleOut2", T},
        {22, "Sweep", "Left", "Left4", T},
        {23, "Sweep", "Right", "Right5", T},
        {24, "Sweep", "Left-Right", "LeftRight1", T},
        {61, "Segment", "Top", "Top4", T},
        {62, "Segment", "Left", "Left2", T},
        {63, "Segment", "Right", "Right3", T},
        {64, "Segment", "Bottom", "Bottom4", T},
        {25, "Marquee", "Up", "Up2", T},
        {26, "Marquee", "Down", "Down2", T},
        {27, "Marquee", "Up-Down", "UpDown1", T, 2},
        {28, "Marquee", "Left", "Left5", T},
        {29, "Marquee", "Right", "Right6", T},
        {30, "Marquee", "Left-Right", "LeftRight2", T, 2},
        {31, "Plasma", "Small", "Small1", T},
        {32, "Plasma", "Large", "Large1", T},
        {33, "Plasma", "Extra Large", "ExtraLarge1", T},
        {34, "Plasma", "Large Turbo", "LargeTurbo1", T},
        {55, "Grow", "Center", "Grow1", T},
        {56, "Grow", "Top", "Top2", T},
        {57, "Grow", "Bottom", "Bottom2", T},
        {58, "Shrink", "Center", "Shrink1", T},
        {59, "Shrink", "Top", "Top3", T},
        {60, "Shrink", "Bottom", "Bottom3", T},
        {73, "CheckerBoard", "Right", "Right2", T},
        {74, "Fold", "Right", "Right7", T},

        {35, "Effects", "Smooth Rotate", "SmoothRotate1", E},
        {36, "Effects", "FishEye", "FishEye1", E},
        {39, "Effects", "Twist", "Twist1", E},
        {54, "Effects", "Tile", "Tile1", E},
        {65, "Effects", "Wings", "Wings1", E},
        {75, "Effects", "Mask MandelBrot", "MaskMandelBrot1", E},
        {92, "Effects", "Buttonize", "Buttonize1", E},
        {93, "Effects", "Dancing Spot", "DancingSpot1", E},
        {37, "Effects/Blur", "Split", "SplitBlur1", E},
        {38, "Effects/Blur", "Gaussian", "Gaussian1", E},
        {40, "Effects/Squeeze", "Top", "Top1", E},
        {41, "Effects/Squeeze", "Bottom", "Bottom1", E},
        {42, "Effects/Squeeze", "Diamond", "Diamond1", E},
        {43, "Effects/Squeeze", "Waste", "Waste1", E},
        {44, "Effects/Squeeze", "Round", "Round1", E},
        {45, "Effects/Squeeze", "Round Double", "RoundDouble1", E},
        {46, "Effects/Texturize", "Mozaic", "Mozaic1", E},
        {84, "Effects/Texturize", "Triangles", "Triangles1", E},
        {85, "Effects/Texturize", "Tile", "Tile2", E},
        {86, "Effects/Texturize", "Tile Overlap", "TileOverlap1", E},
        {47, "Effects/Noise", "Color", "Color1", E},
        {48, "Effects/Noise", "Mono", "Mono1", E},
        {49, "Effects/Light", "Brightness", "Brightness1", E},
        {50, "Effects/Light", "Split Light", "SplitLight1", E},
        {51, "Effects/Light", "Split Light Reverse", "SplitLightReverse1", E},
        {52, "Effects/Light", "Contrast", "Contrast1", E},
        {53, "Effects/Light", "Saturation", "Saturation1", E},
        {66, "Effects/Light", "Fade In", "Darkness1", E},
        {67, "Effects/Light", "Fade Out", "FadeOut1", E},
        {68, "Effects/Light", "Fade In-Out", "FadeInOut1", E, 2},
        {69, "Effects/Light", "Spot", "SpotLeftRight1", E},
        {70, "Effects/Light", "Spot Large", "SpotLarge1", E},
        {71, "Effects/Light", "Spot Fade", "SpotFade1", E},
        {72, "Effects/Light", "Spot Large Fade", "SpotLargeFade1", E},
        {76, "Effects/Color", "Filter Blue", "FilterBlue1", E},
        {77, "Effects/Color", "Filter Green", "FilterGreen1", E},
        {78, "Effects/Color", "Filter Red", "FilterRed1", E},
        {79, "Effects/Color", "Keep Blue", "KeepBlue1", E},
        {80, "Effects/Color", "Keep Green", "KeepGreen1", E},
        {81, "Effects/Color", "Keep Red", "KeepRed1", E},
        {82, "Effects/Shake", "Left-Right", "MultiShake1", E},
        {83, "Effects/Shake", "Up-Down", "UpDown2", E},

        {87, "Text", "Type", "Type1", X},
        {88, "Text", "Grow", "Grow3", X},
        {89, "Text", "Marquee", "Marquee2", X},
        {90, "Text", "Lines", "Lines1", X},
        {91, "Text", "Accent", "Accent1", X},

        {94, "Actor", "Right", "Right9", A},
        {95, "Actor", "Left", "Left6", A},
        {96, "Actor", "Down", "Down5", A},
        {97, "Actor", "Up", "Up4", A},
        {98, "Actor", "Path", "Path1", A},
        {99, "Actor", "Circle Left", "Circle1", A},
        {100, "Actor", "Circle Right", "CircleRight1", A},
        {101, "Actor", "Swing", "Swing1", A},
        {102, "Actor", "Quatro", "Quatro1", A},
        {103, "Actor", "Spiral Left", "Spiral1", A},
        {104, "Actor", "Spiral Right", "SpiralRight1", A},
    };
    // The same table is returned on every call, so holding the reference is enough.
    return catalogue;
}

const WizardEntry* findWizard(int number)
{
    const auto& catalogue = wizardCatalogue();
    // A linear search in menu order that returns the first row with the number. Since each number
    // appears once, that is the only match.
    const auto it = std::find_if(catalogue.begin(), catalogue.end(),
                                 [number](const WizardEntry& entry) { return entry.number == number; });
    // The pointer points into the static table and stays valid. Null means no row has the number.
    return it == catalogue.end() ? nullptr : &*it;
}

std::string wizardTitle(const WizardEntry& entry)
{
    std::string title;
    // Each "/" becomes ", ": menu "Effects/Blur" with caption "Split" gives "Effects, Blur,
    // Split".
    for (const char c : entry.menu)
        title += c == '/' ? std::string(", ") : std::string(1, c);
    // An empty menu adds no separator, so number 0 gives just "Transition".
    return (title.empty() ? title : title + ", ") + std::string(entry.caption);
}
