#pragma once
// TPainterEffectsF, "Painter Effects": one effect of the bitmap effects library on a frame with a
// live preview. The user picks an effect in the tree and drags the bars; "Use" hands the picture
// back into the frame, "Add" appends it as a new frame, "Step Up" and "Step Down" append a run
// of frames with the main amount stepped over its range. The main window opens it modally on a
// copy of a frame (editPicture); the work itself is effects/model/painter_effects.h.
//
// The preview always shows the frame just handed in: opening renders the chosen effect (or shows
// the frame) at once, so "Use" never returns a picture of an earlier frame. Bar changes the
// window makes itself (a new range, Plasma's least "Turb", a step of a run) are made silently
// and followed by one rendering, never by a cascade of them.

#include "effects/model/painter_effects.h"
#include "platform/bitmap.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QTreeWidget;
class QTreeWidgetItem;

class TPainterEffectsF : public QDialog {
    Q_OBJECT
public:
    // What the window asks of the main window; replaceable for tests.
    struct Hooks {
        // "Add": appends a picture as a new frame (the main window's Append).
        std::function<void(const Bitmap& picture)> append;
        // The number of frames of "Step Up" and "Step Down" (the wizard frame count).
        std::function<int()> frameCount;
        // Shows an error of an effect; unset: a warning box.
        std::function<void(const QString& text)> message;
    };

    explicit TPainterEffectsF(QWidget* parent = nullptr);
    ~TPainterEffectsF() override;

    void setHooks(Hooks hooks);

    // Opening on a frame: SourceBitmap becomes a copy of it, cxbar and cybar range over its width
    // and height with the middle as position, and the chosen effect is rendered from it.
    void setSource(const Bitmap& frame);
    // Opens the window on frame and shows it with run (which returns the dialog's result; the main
    // window passes its way of showing modal windows): the picture on "Use", nothing on Cancel.
    std::optional<Bitmap> editPicture(const Bitmap& frame, const std::function<int(QDialog*)>& run);

    const Bitmap& SourceBitmap() const { return source_; }
    // The displayed picture: the last result.
    const Bitmap& picture() const { return picture_; }
    // The effect of the selected tree node; -1 for none or a group.
    int currentEffect() const;
    // Selects the tree node of effect index (as a click does).
    void selectEffect(int index);
    // The bars' positions.
    TPainterEffectParameters parameters() const;

    QScrollArea* ScrollBox = nullptr;
    QLabel* image = nullptr;
    QTreeWidget* EList = nullptr;
    QScrollBar* EBar = nullptr;
    QScrollBar* extrabar = nullptr;
    QScrollBar* cxbar = nullptr;
    QScrollBar* cybar = nullptr;
    QLabel* amountLabel = nullptr; // the value of EBar
    QLabel* extraLabel = nullptr;  // "Turb" and its value
    QLabel* cxLabel = nullptr;
    QLabel* cyLabel = nullptr;
    QPushButton* SpeedButton1 = nullptr; // "Use"
    QPushButton* btnappend = nullptr;    // "Add"
    QPushButton* btnstep = nullptr;      // "Step Up"
    QPushButton* btnstepdown = nullptr;  // "Step Down"
    QPushButton* btncancel = nullptr;    // "Cancel"

public slots:
    void EListClick();
    void EBarChange();
    void SpeedButton1Click();
    void btnappendClick();
    void btnstepClick();
    void btnstepdownClick();

private:
    // Renders the current effect from SourceBitmap into the displayed picture (the source itself
    // without an effect). An error is shown (the window stays) and gives false.
    bool applyEffect();
    void updateValueLabels();
    void stepRun(bool up);

    Hooks hooks_;
    Bitmap source_;
    Bitmap picture_;
};
