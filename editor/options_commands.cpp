// The Options menu: the values the other commands work with. The default delay and transparency
// of new frames, the wizards' frame count, the loop count of the animation, the rotation angle,
// and the font, lines and colours of the text wizards.

#include "editor/main_window.h"

#include "editor/editor_messages.h"
#include "editor/menu_items.h"
#include "editor/prompt_answer.h"
#include "editor/templates_window.h"

#include <QAction>
#include <QColorDialog>
#include <QFontDialog>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <optional>

namespace {

QColor toQColor(TColor color) { return QColor(redOf(color), greenOf(color), blueOf(color)); }
TColor fromQColor(const QColor& color) { return rgbColor(std::uint8_t(color.red()), std::uint8_t(color.green()), std::uint8_t(color.blue())); }

// The colour an accepted colour dialog was closed with (its current colour; the selected one
// would still hold an earlier run's choice when the dialog is answered without its buttons).
QColor chosenColor(const QColorDialog* dialog) { return dialog->currentColor(); }

} // namespace

void TZoetraF::buildOptionsMenu(QMenuBar* bar)
{
    Options1 = addMenuBarMenu(bar, "Options1", "&Options");
    FrameDelay1 = addItem(Options1, "FrameDelay1", "Frame Delay...");
    FrameDelay1->setIcon(toolIcon(ToolImage::FrameDelay));
    SetFrames1 = addItem(Options1, "SetFrames1", "Set Frames...");
    SetLoops1 = addItem(Options1, "SetLoops1", "Set &Loops...");
    DefTrans = addItem(Options1, "DefTrans", "Default Transparent");
    DefTrans->setCheckable(true);
    Options1->addSeparator();
    RotationAngle2 = addItem(Options1, "RotationAngle2", "Rotation Angle...");
    TextWizard1 = addSubMenu(Options1, "TextWizard1", "&Text Wizard");
    TextWizardFont1 = addItem(TextWizard1, "TextWizardFont1", "&Font...");
    TextWizardText1 = addItem(TextWizard1, "TextWizardText1", "&Text...");
    TextWizardColor1 = addItem(TextWizard1, "TextWizardColor1", "&Color...");
    AccentColor1 = addItem(TextWizard1, "AccentColor1", "&Accent Color...");
    connect(FrameDelay1, &QAction::triggered, this, &TZoetraF::FrameDelay1Click);
    connect(SetFrames1, &QAction::triggered, this, &TZoetraF::SetFrames1Click);
    connect(SetLoops1, &QAction::triggered, this, &TZoetraF::SetLoops1Click);
    connect(DefTrans, &QAction::triggered, this, &TZoetraF::DefTransClick);
    connect(RotationAngle2, &QAction::triggered, this, &TZoetraF::RotationAngle1Click);
    connect(TextWizardFont1, &QAction::triggered, this, &TZoetraF::TextWizardFont1Click);
    connect(TextWizardText1, &QAction::triggered, this, &TZoetraF::TextWizardText1Click);
    connect(TextWizardColor1, &QAction::triggered, this, &TZoetraF::TextWizardColor1Click);
    connect(AccentColor1, &QAction::triggered, this, &TZoetraF::AccentColor1Click);
}

void TZoetraF::FrameDelay1Click()
{
    const QString initial = QString::number(DefaultDelay);
    const QString answer = askInput("Zoetra Transitions", "Enter Default Frame Delay (10..255):", initial);
    DefaultDelay = std::clamp(integerOr(answer, 10), 10, 255);
    // An answer the range changed (or that was no number) is told, with the delay taken.
    if (answer != initial && !wholeNumberIn(answer, 10, 255))
        hooks_.warning("Zoetra Transitions", QString(editormsg::DefaultDelayLimited).arg(DefaultDelay));
}

void TZoetraF::SetFrames1Click()
{
    const QString answer =
        askInput("Zoetra Transitions", "Enter number of frames (4..50):", QString::number(WizardFrameCount));
    WizardFrameCount = std::clamp(integerOr(answer, 10), 4, 50);
}

void TZoetraF::SetLoops1Click()
{
    const QString initial = QString::number(LoopCount);
    const QString answer = askInput("GIF animation settings", "Enter number of loops (0 = forever):", initial);
    if (answer == initial) // cancelled, or confirmed unchanged
        return;
    // The looping extension holds 16 bits: a count it cannot hold is refused, not cut.
    const std::optional<int> loops = wholeNumberIn(answer, 0, 65535);
    if (!loops) {
        hooks_.warning("GIF animation settings", editormsg::LoopsRefused);
        return;
    }
    LoopCount = *loops;
}

// The check mark of DefTrans toggles itself; frames made from now on take it.
void TZoetraF::DefTransClick() {}

void TZoetraF::RotationAngle1Click()
{
    const QString answer = askInput("Zoetra Frame Rotation", "Enter Angle", QString::number(RotationAngle));
    RotationAngle = integerOr(answer, 90);
}

void TZoetraF::setTemplatesWindow(TTemplatesF* templatesWindow) { templatesWindow_ = templatesWindow; }

void TZoetraF::TextWizardFont1Click()
{
    QFont font(QString::fromStdString(TextWizardFont.name));
    font.setPointSize(std::max(TextWizardFont.size, 1));
    font.setBold(TextWizardFont.style.bold);
    font.setItalic(TextWizardFont.style.italic);
    font.setUnderline(TextWizardFont.style.underline);
    font.setStrikeOut(TextWizardFont.style.strikeOut);
    FontDialog1->setCurrentFont(font);
    if (hooks_.showModal(FontDialog1) != QDialog::Accepted)
        return;
    // An accepted dialog's current font is the one chosen.
    const QFont chosen = FontDialog1->currentFont();
    TextWizardFont.name = chosen.family().toStdString();
    if (chosen.pointSize() > 0)
        TextWizardFont.size = chosen.pointSize();
    TextWizardFont.pixelHeight = 0;
    TextWizardFont.style = FontStyle{chosen.bold(), chosen.italic(), chosen.underline(), chosen.strikeOut()};
}

void TZoetraF::TextWizardText1Click()
{
    if (!templatesWindow_)
        templatesWindow_ = new TTemplatesF(this);
    templatesWindow_->setLines(TextWizardLines);
    if (hooks_.showModal(templatesWindow_) == QDialog::Accepted)
        TextWizardLines = templatesWindow_->lines();
}

void TZoetraF::TextWizardColor1Click()
{
    ColorDialog1->setCurrentColor(toQColor(TextWizardFont.color));
    if (hooks_.showModal(ColorDialog1) == QDialog::Accepted)
        TextWizardFont.color = fromQColor(chosenColor(ColorDialog1));
}

void TZoetraF::AccentColor1Click()
{
    ColorDialog1->setCurrentColor(toQColor(AccentColor));
    if (hooks_.showModal(ColorDialog1) == QDialog::Accepted)
        AccentColor = fromQColor(chosenColor(ColorDialog1));
}
