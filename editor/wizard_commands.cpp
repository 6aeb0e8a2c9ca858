// The wizards in the main window: the wizard menu, a run with its progress and Abort, the
// preview of the frames made, their insertion, the frame count and the text wizard settings.
// The frames themselves are computed by the wizard engine.

#include "editor/main_window.h"

#include "editor/assembly/animation_assembly.h"
#include "editor/busy_cursor.h"
#include "editor/editor_messages.h"
#include "editor/frame_list_box.h"
#include "editor/frame_picture.h"
#include "editor/prompt_answer.h"
#include "editor/templates_window.h"
#include "editor/wizards/wizard_catalogue.h"
#include "editor/wizards/wizard_engine.h"
#include "platform/bitmap.h"

#include <QAction>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFontDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <vector>

namespace {

QColor toQColor(TColor color) { return QColor(redOf(color), greenOf(color), blueOf(color)); }
TColor fromQColor(const QColor& color) { return rgbColor(std::uint8_t(color.red()), std::uint8_t(color.green()), std::uint8_t(color.blue())); }

// The colour an accepted colour dialog was closed with (its current colour; the selected one
// would still hold an earlier run's choice when the dialog is answered without its buttons).
QColor chosenColor(const QColorDialog* dialog) { return dialog->currentColor(); }

// While a wizard runs: every command of the window is disabled (its menus, tool bar, the frame
// list, the strip and the file list) except Abort, and the progress shows. Everything is put
// back as it was on every path.
class WizardRunScope {
public:
    explicit WizardRunScope(TZoetraF& window, QList<QWidget*> widgets) : window_(window)
    {
        for (QAction* action : window.findChildren<QAction*>())
            if (action->isEnabled()) {
                action->setEnabled(false);
                actions_.push_back(action);
            }
        for (QWidget* widget : widgets)
            if (widget->isEnabled()) {
                widget->setEnabled(false);
                widgets_.push_back(widget);
            }
        window.WizardProgress->setValue(0);
        window.WizardProgress->show();
        window.btnwizabort->setEnabled(true);
        window.btnwizabort->show();
    }
    ~WizardRunScope()
    {
        window_.WizardProgress->hide();
        window_.btnwizabort->hide();
        for (const QPointer<QAction>& action : actions_)
            if (action)
                action->setEnabled(true);
        for (const QPointer<QWidget>& widget : widgets_)
            if (widget)
                widget->setEnabled(true);
    }
    WizardRunScope(const WizardRunScope&) = delete;
    WizardRunScope& operator=(const WizardRunScope&) = delete;

private:
    TZoetraF& window_;
    std::vector<QPointer<QAction>> actions_;
    std::vector<QPointer<QWidget>> widgets_;
};

// Sets a flag for as long as it lives.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

} // namespace

void TZoetraF::setTemplatesWindow(TTemplatesF* templatesWindow) { templatesWindow_ = templatesWindow; }

void TZoetraF::buildWizardMenu()
{
    std::map<QString, QMenu*> menus;
    for (const WizardEntry& entry : wizardCatalogue()) {
        QMenu* parent = wizpop;
        QString path;
        for (const QString& part : QString::fromLatin1(entry.menu.data(), qsizetype(entry.menu.size())).split('/', Qt::SkipEmptyParts)) {
            path += '/' + part;
            QMenu*& menu = menus[path];
            if (menu == nullptr) {
                menu = parent->addMenu(part);
                menu->setToolTipsVisible(true);
                const QString name = "wiz" + QString(path).remove('/').remove(' ');
                menu->setObjectName(name);
                menu->menuAction()->setObjectName(name);
            }
            parent = menu;
        }
        QAction* item = parent->addAction(QString::fromLatin1(entry.caption.data(), qsizetype(entry.caption.size())));
        item->setObjectName(QString::fromLatin1(entry.itemName.data(), qsizetype(entry.itemName.size())));
        item->setData(entry.number);
        const int number = entry.number;
        connect(item, &QAction::triggered, this, [this, number] { RunWizard(number); });
    }
}

QAction* TZoetraF::wizardItem(int number) const
{
    const WizardEntry* entry = findWizard(number);
    if (entry == nullptr)
        return nullptr;
    return wizpop->findChild<QAction*>(QString::fromLatin1(entry->itemName.data(), qsizetype(entry->itemName.size())));
}

void TZoetraF::ResetWizardList() { wizlist.clear(); }

void TZoetraF::AbortWizard()
{
    if (wizardRunning_)
        wizardAbort_ = true;
}

void TZoetraF::RunWizard(int number)
{
    if (wizardRunning_) // not re-entrant
        return;
    ResetWizardList();
    const int current = List->currentRow();
    if (current < 0 || current >= List->count() - 1)
        return;
    const TFramePicture* first = FrameImage(current);
    const TFramePicture* second = FrameImage(current + 1);
    if (first == nullptr || second == nullptr)
        return;

    WizardSettings settings;
    settings.frameCount = WizardFrameCount;
    settings.text.font = TextWizardFont;
    settings.text.lines.clear();
    for (const QString& line : TextWizardLines)
        settings.text.lines.push_back(line.toStdString());
    settings.text.accentColor = AccentColor;
    settings.mark = MarkPosition;

    QString error;
    WizardOutcome outcome = WizardOutcome::Completed;
    {
        const FlagScope running(wizardRunning_);
        wizardAbort_ = false;
        const BusyCursor busy;
        const WizardRunScope scope(*this, {ToolBar1, menuBar(), List, ScrollBoxSource, Files});
        try {
            const Bitmap S = makeWizardFrame(first->picture(), FrameWidth, FrameHeight);
            const Bitmap T = makeWizardFrame(second->picture(), FrameWidth, FrameHeight);
            WizardProgress->setRange(0, wizardFrameTotal(number, WizardFrameCount));
            outcome = runWizard(number, S, T, *WorkBitmap, settings, [&](const Bitmap& frame, int made, int total) {
                wizlist.push_back(frame);
                WizardProgress->setRange(0, total);
                WizardProgress->setValue(made);
                // The window repaints and Abort can be pressed.
                QCoreApplication::processEvents();
                return !wizardAbort_;
            });
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        wizardAbort_ = false;
    }
    if (!error.isEmpty()) {
        // The frames made so far stay in wizlist; they are not previewed.
        reportError(error);
        return;
    }
    if (outcome == WizardOutcome::Stopped) {
        ResetWizardList();
        return;
    }
    PreviewWizardFrames();
}

void TZoetraF::PreviewWizardFrames()
{
    if (wizlist.empty())
        return;
    const BusyCursor busy;
    std::vector<AssemblyFrame> frames;
    frames.reserve(wizlist.size());
    for (const Bitmap& frame : wizlist)
        frames.push_back(AssemblyFrame{&frame, DefTrans->isChecked(), DefaultDelay});
    assemblePreview(frames, 0); // the preview of a wizard loops forever
}

void TZoetraF::InsertWizardFrames()
{
    if (wizardRunning_ || wizlist.empty())
        return;
    // Frames of another size (the frame size changed since the wizard ran) are never inserted.
    if (wizlist.front().width() != FrameWidth || wizlist.front().height() != FrameHeight)
        return;
    if (List->currentRow() < 0)
        return;
    DeselectAll();
    List->setUpdatesEnabled(false);
    for (const Bitmap& frame : wizlist) {
        *WorkBitmap = frame;
        InsertWorkFrame();
    }
    List->setUpdatesEnabled(true);
    ArrangeFrames();
}

void TZoetraF::SetFrames1Click()
{
    const QString answer =
        askInput("Zoetra Transitions", "Enter number of frames (4..50):", QString::number(WizardFrameCount));
    WizardFrameCount = std::clamp(integerOr(answer, 10), 4, 50);
}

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

void TZoetraF::MarkTextPosition1Click()
{
    // Only a frame picture gives a position; the menu opened on List does nothing.
    const auto* picture = qobject_cast<TFramePicture*>(framepopSource_.data());
    if (picture == nullptr)
        return;
    const QPoint p = picture->mapFromGlobal(QPoint(PopupPoint.x, PopupPoint.y));
    MarkPosition = Point{p.x(), p.y()};
}
