// The Whole Animation submenu of the Edit menu: resize, crop, reverse, change the speed and
// remove duplicate neighbour frames, each one undoable step of the frame document
// (editor/frames/animation_edits.h). The window only asks for the numbers.

#include "editor/main_window.h"

#include "widgets/busy_cursor.h"
#include "editor/editor_messages.h"
#include "editor/frames/animation_edits.h"
#include "editor/frames/frame_document.h"
#include "editor/menu_items.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>

namespace {

// "W x H" (blanks and the letter's case free) as a size; false when it is not one.
bool parseSizeAnswer(const QString& text, int& width, int& height)
{
    // Each number has 1 to 6 digits, so toInt always fits in an int. For example, " 320 X 240 "
    // gives 320 and 240, while "0x240" matches but is refused because a side is 0.
    static const QRegularExpression size(R"(^\s*(\d{1,6})\s*[xX]\s*(\d{1,6})\s*$)");
    const QRegularExpressionMatch match = size.match(text);
    if (!match.hasMatch())
        return false;
    width = match.captured(1).toInt();
    height = match.captured(2).toInt();
    return width > 0 && height > 0;
}

} // namespace

void TZoetraF::buildAnimationEditMenu()
{
    WholeAnimation1 = addSubMenu(mnuEdit, "WholeAnimation1", "&Whole Animation");
    ResizeAnimation1 = addItem(WholeAnimation1, "ResizeAnimation1", "&Resize...");
    CropAnimation1 = addItem(WholeAnimation1, "CropAnimation1", "&Crop...");
    ReverseAnimation1 = addItem(WholeAnimation1, "ReverseAnimation1", "Re&verse");
    SpeedAnimation1 = addItem(WholeAnimation1, "SpeedAnimation1", "Change &Speed...");
    RemoveDuplicates1 = addItem(WholeAnimation1, "RemoveDuplicates1", "Remove &Duplicate Frames");
    connect(ResizeAnimation1, &QAction::triggered, this, &TZoetraF::ResizeAnimation1Click);
    connect(CropAnimation1, &QAction::triggered, this, &TZoetraF::CropAnimation1Click);
    connect(ReverseAnimation1, &QAction::triggered, this, &TZoetraF::ReverseAnimation1Click);
    connect(SpeedAnimation1, &QAction::triggered, this, &TZoetraF::SpeedAnimation1Click);
    connect(RemoveDuplicates1, &QAction::triggered, this, &TZoetraF::RemoveDuplicates1Click);
}

void TZoetraF::ResizeAnimation1Click()
{
    // Every command in this menu does nothing when there are no frames or while the wizard runs.
    if (document_->isEmpty() || wizardRunning_)
        return;
    const QString initial = QStringLiteral("%1x%2").arg(FrameWidth).arg(FrameHeight);
    const QString answer = askInput(animationedit::Resize, editormsg::ResizePrompt, initial);
    // Returning the shown size unchanged, e.g. "100x80" for 100 by 80 frames, makes no step.
    if (answer == initial)
        return;
    int width = 0;
    int height = 0;
    // A refused size leaves the frames as they were.
    if (!parseSizeAnswer(answer, width, height)) {
        hooks_.warning(animationedit::Resize, editormsg::SizeRefused);
        return;
    }
    guarded([&] {
        const BusyCursor busy;
        resizeAnimation(*document_, width, height);
    });
}

void TZoetraF::CropAnimation1Click()
{
    if (document_->isEmpty() || wizardRunning_)
        return;
    // The answer is "left,top,WxH". For example, "10,20,100x50" becomes the rectangle from (10,20)
    // to (110,70).
    const QString initial = QStringLiteral("0,0,%1x%2").arg(FrameWidth).arg(FrameHeight);
    const QString answer = askInput(animationedit::Crop, editormsg::CropPrompt, initial);
    if (answer == initial)
        return;
    // The third group takes the rest of the text, so the size part is checked by parseSizeAnswer's
    // own rules.
    static const QRegularExpression crop(R"(^\s*(\d{1,6})\s*,\s*(\d{1,6})\s*,(.*)$)");
    const QRegularExpressionMatch match = crop.match(answer);
    int width = 0;
    int height = 0;
    if (!match.hasMatch() || !parseSizeAnswer(match.captured(3), width, height)) {
        hooks_.warning(animationedit::Crop, editormsg::CropRefused);
        return;
    }
    const int left = match.captured(1).toInt();
    const int top = match.captured(2).toInt();
    guarded([&] {
        const BusyCursor busy;
        // No check here that the rectangle lies within the frames; cropAnimation gets it as typed.
        cropAnimation(*document_, Rect{left, top, left + width, top + height});
    });
}

void TZoetraF::ReverseAnimation1Click()
{
    // Reversing needs at least two frames.
    if (document_->count() > 1 && !wizardRunning_)
        reverseAnimation(*document_);
}

void TZoetraF::SpeedAnimation1Click()
{
    if (document_->isEmpty() || wizardRunning_)
        return;
    const QString answer = askInput(animationedit::Speed, editormsg::SpeedPrompt, "1");
    // Leaving the shown "1" makes no step.
    if (answer == "1")
        return;
    bool ok = false;
    const double factor = answer.trimmed().toDouble(&ok);
    // Accepted factors are above 0 and at most 1000. A NaN fails !(factor > 0). For example, "0.5"
    // is accepted, while "0", "-2" and "2000" are refused.
    if (!ok || !(factor > 0) || factor > 1000) {
        hooks_.warning(animationedit::Speed, editormsg::SpeedRefused);
        return;
    }
    guarded([&] { changeAnimationSpeed(*document_, factor); });
}

void TZoetraF::RemoveDuplicates1Click()
{
    // At least two frames are needed before any neighbours can repeat.
    if (document_->count() < 2 || wizardRunning_)
        return;
    guarded([&] {
        const BusyCursor busy;
        removeDuplicateFrames(*document_);
    });
}
