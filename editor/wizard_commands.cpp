// The wizards in the main window: the wizard menu wizpop and the wizard buttons of the tool bar, a
// run with its progress and Abort, the preview of the frames made, and their insertion. The
// frames themselves are computed by the wizard engine; the frame count and the text wizards'
// settings are set in the Options menu (options_commands.cpp), the text position in the frame
// popup menu (frame_popup_commands.cpp).

#include "editor/main_window.h"

#include "draw/window/draw_window.h"
#include "editor/assembly/animation_assembly.h"
#include "editor/editor_messages.h"
#include "editor/frame_list_box.h"
#include "editor/frame_strip.h"
#include "editor/frames/frame_document.h"
#include "editor/wizards/wizard_catalogue.h"
#include "editor/wizards/wizard_engine.h"
#include "platform/bitmap.h"
#include "widgets/busy_cursor.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>

#include <map>
#include <vector>

namespace {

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

void TZoetraF::buildWizardMenu()
{
    // The wizard catalogue, in its menu order.
    wizpop = new QMenu(this);
    wizpop->setObjectName("wizpop");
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

void TZoetraF::buildWizardButtons()
{
    btnwizard = makeDropDownButton("btnwizard", "Wizards", ToolImage::Wizards, wizpop);
    btnwizinsert = makeToolButton("btnwizinsert", "Insert Wizard Frames", ToolImage::InsertWizardFrames);
    connect(btnwizinsert, &QToolButton::clicked, this, &TZoetraF::InsertWizardFrames);
}

void TZoetraF::updateWizardButtonImage(int x)
{
    const ToolImage image = x < btnwizard->x() + 12 ? ToolImage::Wizards : ToolImage::WizardsOnArrow;
    if (image == wizardButtonImage_)
        return;
    wizardButtonImage_ = image;
    btnwizard->setIcon(toolIcon(image));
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
    const int current = document_->currentIndex();
    if (current < 0)
        return;
    // Transitions go from the current frame to the one after it; the effect, text and actor
    // wizards make their frames from the current frame alone and run on the last frame too.
    const WizardEntry* entry = findWizard(number);
    const bool needsNext = entry == nullptr || entry->kind == WizardKind::Transition;
    if (needsNext && current >= document_->count() - 1) {
        // Said, and the wizard frames made before are kept for "Insert Wizard Frames".
        hooks_.warning(entry ? QString::fromStdString(wizardTitle(*entry)) : QString("Wizards"),
                       editormsg::WizardNeedsNextFrame);
        return;
    }
    ResetWizardList();
    const int next = current + 1 < document_->count() ? current + 1 : current;
    if (document_->find(current) == nullptr)
        return;

    WizardSettings settings;
    settings.frameCount = WizardFrameCount;
    settings.text.font = TextWizardFont;
    settings.text.lines.clear();
    for (const QString& line : TextWizardLines)
        settings.text.lines.push_back(line.toStdString());
    settings.text.accentColor = AccentColor;
    settings.mark = MarkPosition;
    settings.actors = drawWindow_ ? &drawWindow_->actorStage() : nullptr;

    QString error;
    WizardOutcome outcome = WizardOutcome::Completed;
    {
        const FlagScope running(wizardRunning_);
        wizardAbort_ = false;
        const BusyCursor busy;
        const WizardRunScope scope(*this, {ToolBar1, menuBar(), List, ScrollBoxSource, Files});
        try {
            const Bitmap S = makeWizardFrame(document_->picture(current), FrameWidth, FrameHeight);
            const Bitmap T = makeWizardFrame(document_->picture(next), FrameWidth, FrameHeight);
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
    const int current = document_->currentIndex();
    if (current < 0)
        return;
    // One step: the frames land, in order and selected, after the current frame, and the last
    // of them becomes current.
    DeselectAll();
    std::vector<NewFrame> added;
    added.reserve(wizlist.size());
    for (const Bitmap& frame : wizlist)
        added.push_back(NewFrame{frame, QString::number(DefaultDelay), DefTrans->isChecked()});
    *WorkBitmap = wizlist.back();
    document_->insertFrames(current + 1, std::move(added), "Insert Wizard Frames",
                            FrameDocument::InsertSelection::NewSelectedLastCurrent);
}
