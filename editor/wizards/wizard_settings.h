#pragma once
// What a wizard run needs besides its two frames: the number of frames per pass, the settings
// of the text wizards (and of the Dancing Spot, which uses the accent colour), the mark where
// text goes and straight actor runs start, and the actors.

#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/geometry.h"

#include <string>
#include <vector>

class ActorStage;

// "Arial" of 12 points, black: the text wizards' font until the user picks another.
inline Font defaultTextWizardFont()
{
    Font font;
    font.name = "Arial";
    font.size = 12;
    font.color = clBlack;
    return font;
}

struct TextWizardSettings {
    // Face, size, colour and style of the text.
    Font font = defaultTextWizardFont();
    // The text; most text wizards write the first line. UTF-8.
    std::vector<std::string> lines{"Zoetra"};
    // Colour of the accented letter and of the dancing spot.
    TColor accentColor = clRed;
};

struct WizardSettings {
    // Frames per pass, 4..50 in the editor (the engine takes any count from 1).
    int frameCount = 10;
    TextWizardSettings text;
    // The mark (MarkPosition), in frame pixels: the top-left of the text wizards' text and the
    // start of the actor wizards that run in a straight line.
    Point mark;
    // The actor and the path the actor wizards use, read during the run; null: no actor (the
    // actor wizards then show the frame alone).
    const ActorStage* actors = nullptr;
};
