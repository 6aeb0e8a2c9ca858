/*
 * A Qt dialog for choosing an effect from a tree, tuning it with four scroll bars and previewing
 * the result in a scrolled picture. setSource, or editPicture through it, stores a 24-bit copy of
 * the frame, sizes the cx and cy bars to it and runs the chosen effect. Each tree selection or bar
 * change then goes through applyEffect, which passes source_ and the four bar values to
 * applyPainterEffect and shows picture_. The buttons accept with picture_, hand it to the append
 * hook, or append a run of frames while stepping the amount bar; the message, append and
 * frameCount hooks are each checked before use. Bar ranges change only through setBarSilently, so
 * setting a bar never runs the effect a second time.
 */
#include "effects/window/painter_effects_window.h"

#include "effects/model/effect_tool_messages.h"
#include "effects/window/tool_window_support.h"
#include "widgets/busy_cursor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// The item data role that holds a node's effect index; currentEffect reads it back and
// selectEffect matches on it.
constexpr int kEffectRole = Qt::UserRole;
constexpr int kPanelWidth = 222;

// Builds the item for node and, recursively, for all its children, each storing its node's index
// under kEffectRole.
QTreeWidgetItem* treeItem(const TPainterEffectNode& node)
{
    auto* item = new QTreeWidgetItem(QStringList(QString::fromStdString(node.caption)));
    item->setData(0, kEffectRole, node.index);
    for (const TPainterEffectNode& child : node.children)
        item->addChild(treeItem(child));
    return item;
}

// A page step of 1 makes a click in the trough move the value by one, as an arrow click does.
QScrollBar* bar(Qt::Orientation orientation, const char* name, QWidget* parent)
{
    auto* scrollBar = new QScrollBar(orientation, parent);
    scrollBar->setObjectName(name);
    scrollBar->setPageStep(1);
    return scrollBar;
}

// Sets a bar's range and position without running the effect.
void setBarSilently(QScrollBar* scrollBar, int minimum, int maximum, int position)
{
    // The blocker suppresses valueChanged while in scope, so EBarChange does not run, even when
    // setRange clamps the old value.
    const QSignalBlocker blocker(scrollBar);
    scrollBar->setRange(minimum, maximum);
    scrollBar->setValue(position);
}

} // namespace

TPainterEffectsF::TPainterEffectsF(QWidget* parent) : QDialog(parent)
{
    setObjectName("PainterEffectsF");
    setWindowTitle(toolmsg::PainterEffectsCaption);
    resize(640, 460);

    ScrollBox = fxwindow::pictureScrollBox(this, image);

    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    panel->setFixedWidth(kPanelWidth);

    EList = new QTreeWidget(panel);
    EList->setObjectName("EList");
    EList->header()->hide();
    EList->setMouseTracking(true); // hot-tracking
    EList->setStyleSheet("QTreeWidget { background: black; color: yellow; }"
                         "QTreeWidget::item:hover { color: white; text-decoration: underline; }"
                         "QTreeWidget::item:selected { background: #000080; color: yellow; }");
    for (const TPainterEffectNode& node : painterEffectTree())
        EList->addTopLevelItem(treeItem(node));
    EList->expandAll();

    // Each bar with the label that shows its value.
    const auto labelledBar = [&](Qt::Orientation orientation, const char* name, int minimum, int maximum,
                                 const char* labelName, QLabel*& label) {
        QScrollBar* scrollBar = bar(orientation, name, panel);
        // Each bar starts at its minimum without emitting; cx and cy stay at 0..0 until setSource
        // gives them the frame's size.
        setBarSilently(scrollBar, minimum, maximum, minimum);
        label = new QLabel(panel);
        label->setObjectName(labelName);
        return scrollBar;
    };
    EBar = labelledBar(Qt::Vertical, "EBar", 0, 100, "amountLabel", amountLabel);
    extrabar = labelledBar(Qt::Horizontal, "extrabar", 1, 300, "extraLabel", extraLabel);
    cxbar = labelledBar(Qt::Horizontal, "cxbar", 0, 0, "cxLabel", cxLabel);
    cybar = labelledBar(Qt::Horizontal, "cybar", 0, 0, "cyLabel", cyLabel);

    const auto button = [&](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(caption, panel);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    SpeedButton1 = button("SpeedButton1", "Use", "Take the picture into the frame and close");
    btnappend = button("btnappend", "Add", "Append the picture as a new frame");
    btnstep = button("btnstep", "Step Up", "Append a run of frames with the amount growing over its range");
    btnstepdown = button("btnstepdown", "Step Down", "Append a run of frames with the amount shrinking over its range");
    btncancel = button("btncancel", "Cancel", "Close and leave the frame as it was");

    auto* treeAndBar = new QHBoxLayout;
    treeAndBar->addWidget(EList, 1);
    treeAndBar->addWidget(EBar);
    auto* buttons = new QGridLayout;
    buttons->addWidget(SpeedButton1, 0, 0);
    buttons->addWidget(btnappend, 0, 1);
    buttons->addWidget(btnstep, 1, 0);
    buttons->addWidget(btnstepdown, 1, 1);
    buttons->addWidget(btncancel, 2, 0, 1, 2);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    panelLayout->addLayout(treeAndBar, 1);
    panelLayout->addWidget(amountLabel);
    // Each label sits above its bar, in the order extra, cx, cy.
    for (auto [label, scrollBar] : {std::pair{extraLabel, extrabar}, {cxLabel, cxbar}, {cyLabel, cybar}}) {
        panelLayout->addWidget(label);
        panelLayout->addWidget(scrollBar);
    }
    panelLayout->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollBox, 1);
    layout->addWidget(panel);

    // The signals are connected only after every bar is set, so construction runs no effect; all
    // four bars share EBarChange.
    connect(EList, &QTreeWidget::itemSelectionChanged, this, &TPainterEffectsF::EListClick);
    for (QScrollBar* scrollBar : {EBar, extrabar, cxbar, cybar})
        connect(scrollBar, &QScrollBar::valueChanged, this, &TPainterEffectsF::EBarChange);
    connect(SpeedButton1, &QPushButton::clicked, this, &TPainterEffectsF::SpeedButton1Click);
    connect(btnappend, &QPushButton::clicked, this, &TPainterEffectsF::btnappendClick);
    connect(btnstep, &QPushButton::clicked, this, &TPainterEffectsF::btnstepClick);
    connect(btnstepdown, &QPushButton::clicked, this, &TPainterEffectsF::btnstepdownClick);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
    updateValueLabels();
}

TPainterEffectsF::~TPainterEffectsF() = default;

void TPainterEffectsF::setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

void TPainterEffectsF::setSource(const Bitmap& frame)
{
    // Only a non-empty frame is converted to 24 bits; an empty one leaves the cx and cy bars at
    // 0..0.
    source_ = frame;
    if (!source_.empty())
        source_.setPixelFormat(pf24bit);
    // The centre bars default to the middle: a width of 640 gives a range of 0..640 and a position
    // of 320.
    setBarSilently(cxbar, 0, source_.width(), source_.width() / 2);
    setBarSilently(cybar, 0, source_.height(), source_.height() / 2);
    applyEffect();
}

std::optional<Bitmap> TPainterEffectsF::editPicture(const Bitmap& frame, const std::function<int(QDialog*)>& run)
{
    setSource(frame);
    // run, when given, replaces exec and must return the dialog's result code.
    const int result = run ? run(this) : exec();
    if (result != QDialog::Accepted)
        return std::nullopt;
    // When accepted through the Use button, SpeedButton1Click has already matched picture_ to the
    // frame's size.
    return picture_;
}

int TPainterEffectsF::currentEffect() const
{
    const QTreeWidgetItem* item = EList->currentItem();
    // An item that is current but no longer selected counts as no effect and gives -1.
    return item && item->isSelected() ? item->data(0, kEffectRole).toInt() : -1;
}

void TPainterEffectsF::selectEffect(int index)
{
    // Walks the items at every depth; the first match becomes current, and if no item matches,
    // nothing changes.
    for (QTreeWidgetItemIterator it(EList); *it; ++it)
        if ((*it)->data(0, kEffectRole).toInt() == index) {
            EList->setCurrentItem(*it);
            return;
        }
}

TPainterEffectParameters TPainterEffectsF::parameters() const
{
    // The values go in the order amount bar, extra bar, cx bar, cy bar.
    return {EBar->value(), extrabar->value(), cxbar->value(), cybar->value()};
}

void TPainterEffectsF::EListClick()
{
    // A null node means there is nothing to run, either because nothing is selected or because the
    // item is a group.
    const TPainterEffectNode* node = findPainterEffect(currentEffect());
    if (node == nullptr)
        return; // a group
    // The node's range and position, whatever the bar had; then the effect once at that position.
    setBarSilently(EBar, node->minimum, node->maximum, node->position);
    applyEffect();
}

void TPainterEffectsF::EBarChange()
{
    // With no effect chosen, moving a bar only refreshes its label.
    if (currentEffect() < 0) {
        updateValueLabels();
        return;
    }
    applyEffect();
}

bool TPainterEffectsF::applyEffect()
{
    const int index = currentEffect();
    // Plasma works with a "Turb" of at least 10; the bar shows what it works with.
    if (index == kPlasmaEffect && extrabar->value() < kPlasmaMinimumExtra)
        setBarSilently(extrabar, extrabar->minimum(), extrabar->maximum(), kPlasmaMinimumExtra);
    updateValueLabels();
    bool done = false;
    try {
        // The busy cursor lasts only for the effect's run.
        const BusyCursor busy;
        picture_ = applyPainterEffect(source_, index, parameters());
        done = true;
    } catch (const std::exception& e) {
        if (hooks_.message)
            hooks_.message(QString::fromUtf8(e.what()));
        else
            QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
    }
    // The picture is shown even after a failure, so the view always matches picture_.
    fxwindow::showBitmap(image, picture_);
    return done;
}

void TPainterEffectsF::updateValueLabels()
{
    amountLabel->setText(QString("Amount: %1").arg(EBar->value()));
    extraLabel->setText(QString("Turb: %1").arg(extrabar->value()));
    cxLabel->setText(QString("cx: %1").arg(cxbar->value()));
    cyLabel->setText(QString("cy: %1").arg(cybar->value()));
}

void TPainterEffectsF::SpeedButton1Click()
{
    // The picture keeps the frame's size (it always has it; a resize keeps the top-left part).
    if (picture_.width() != source_.width() || picture_.height() != source_.height())
        picture_.setSize(source_.width(), source_.height());
    accept();
}

void TPainterEffectsF::btnappendClick()
{
    if (hooks_.append)
        hooks_.append(picture_);
}

void TPainterEffectsF::stepRun(bool up)
{
    // Without a frameCount hook, a count of 0 goes to painterEffectSteps.
    const int count = hooks_.frameCount ? hooks_.frameCount() : 0;
    for (int amount : painterEffectSteps(EBar->minimum(), EBar->maximum(), count, up)) {
        // Each amount is set silently and applied here, rather than through EBarChange, so that a
        // failed applyEffect can end the run.
        setBarSilently(EBar, EBar->minimum(), EBar->maximum(), amount);
        if (!applyEffect())
            return; // the error is shown; no frame of an older picture follows
        // Each stepped picture goes to the append hook; nothing is appended when that hook is
        // absent.
        btnappendClick();
    }
}

void TPainterEffectsF::btnstepClick() { stepRun(true); }

void TPainterEffectsF::btnstepdownClick() { stepRun(false); }
