/*
 * Shows and runs the QuickBack dialog: three formula indices, three byte offsets and a factor are
 * held in settings_, and every change to them is rendered with renderQuickBack at the size of the
 * frame handed to editPicture. The list, the radio buttons and the sliders write into settings_. A
 * preset line does the reverse: it fills settings_ and is then copied back onto the widgets, with
 * signals blocked and RenderEnabled cleared so that exactly one render follows. Preset changes go
 * through changePresets, which runs the file operation and then rebuilds the combo box from
 * presets_. Errors from the file or from rendering are passed to showMessage.
 */
#include "effects/window/quick_back_window.h"

#include "effects/model/effect_tool_messages.h"
#include "effects/window/tool_window_support.h"
#include "widgets/busy_cursor.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <exception>

namespace {

// Each preset box item stores its full preset line under this role, while its text is only the
// name, so Update and Delete act on the exact stored line.
constexpr int kLineRole = Qt::UserRole;

QSlider* slider(const char* name, int minimum, int maximum, int position, QWidget* parent)
{
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(name);
    s->setRange(minimum, maximum);
    s->setValue(position);
    return s;
}

// Clears a flag for as long as it lives and sets it again on every path.
class FlagCleared {
public:
    // The flag is held by reference, so the object must not outlive it; the destructor restores it
    // even on an early return or an exception.
    explicit FlagCleared(bool& flag) : flag_(flag) { flag_ = false; }
    ~FlagCleared() { flag_ = true; }
    FlagCleared(const FlagCleared&) = delete;
    FlagCleared& operator=(const FlagCleared&) = delete;

private:
    bool& flag_;
};

} // namespace

TPainterQBF::TPainterQBF(const QString& presetsFile, QWidget* parent)
    : QDialog(parent),
      presets_((presetsFile.isEmpty() ? quickBackPresetsPath() : presetsFile).toStdString())
{
    setObjectName("PainterQBF");
    setWindowTitle(toolmsg::QuickBackCaption);
    resize(680, 480);

    ScrollBox = fxwindow::pictureScrollBox(this, image);

    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    panel->setFixedWidth(240);

    // The radio buttons name the formula of their byte; their colour says which control they are.
    const auto radio = [&](const char* name, const char* hint, const char* colour) {
        auto* r = new QRadioButton(panel);
        r->setObjectName(name);
        r->setToolTip(hint);
        r->setStyleSheet(QString("QRadioButton { color: %1; font-weight: bold; }").arg(colour));
        return r;
    };
    redradio = radio("redradio", "The list sets the red formula", "#c00000");
    greenradio = radio("greenradio", "The list sets the green formula", "#008000");
    blueradio = radio("blueradio", "The list sets the blue formula", "#0000c0");
    auto* channels = new QButtonGroup(this);
    for (QRadioButton* r : {redradio, greenradio, blueradio})
        channels->addButton(r);

    QBList = new QListWidget(panel);
    QBList->setObjectName("QBList");
    for (int index = 0; index < kQuickBackFormulaCount; ++index)
        QBList->addItem(QString::fromStdString(quickBackFormulaName(index)));

    trkred = slider("trkred", 0, 255, 0, panel);
    trkgreen = slider("trkgreen", 0, 255, 0, panel);
    trkblue = slider("trkblue", 0, 255, 0, panel);
    // The factor bar starts at its maximum, while the offset bars start at 0.
    trkfactor = slider("trkfactor", kQuickBackMinFactor, kQuickBackMaxFactor, kQuickBackMaxFactor, panel);

    qbpresets = new QComboBox(panel);
    qbpresets->setObjectName("qbpresets");
    qbpresets->setToolTip("Presets: choose one to load it; right-click to add, update or delete");
    qbpresets->setPlaceholderText("Presets");
    qbpresets->setContextMenuPolicy(Qt::CustomContextMenu);
    presetsMenu = new QMenu(this);
    presetsMenu->setObjectName("presetsMenu");
    AddBackdrop1 = presetsMenu->addAction("&Add Backdrop");
    AddBackdrop1->setObjectName("AddBackdrop1");
    UpdateBackdrop1 = presetsMenu->addAction("&Update Backdrop");
    UpdateBackdrop1->setObjectName("UpdateBackdrop1");
    DeleteBackdrop1 = presetsMenu->addAction("&Delete Backdrop");
    DeleteBackdrop1->setObjectName("DeleteBackdrop1");

    btnUse = new QPushButton("Use", panel);
    btnUse->setObjectName("btnUse");
    btnUse->setToolTip("Take the backdrop into the frame and close");
    btnUse->setAutoDefault(false);
    btnCancel = new QPushButton("Cancel", panel);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setAutoDefault(false);

    auto* bars = new QGridLayout;
    const std::pair<const char*, QSlider*> labelled[] = {
        {"Red", trkred}, {"Green", trkgreen}, {"Blue", trkblue}, {"Factor", trkfactor}};
    for (int row = 0; row < 4; ++row) {
        bars->addWidget(new QLabel(labelled[row].first, panel), row, 0);
        bars->addWidget(labelled[row].second, row, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnUse);
    buttons->addWidget(btnCancel);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    for (QRadioButton* r : {redradio, greenradio, blueradio})
        panelLayout->addWidget(r);
    panelLayout->addWidget(QBList, 1);
    panelLayout->addLayout(bars);
    panelLayout->addWidget(qbpresets);
    panelLayout->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollBox, 1);
    layout->addWidget(panel);

    // currentRowChanged fires for keyboard moves as well as clicks; selectChannelFormula blocks
    // it, so choosing a radio button only shows that byte's formula and neither rewrites nor
    // renders it.
    connect(QBList, &QListWidget::currentRowChanged, this, &TPainterQBF::QBListClick);
    connect(redradio, &QRadioButton::clicked, this, &TPainterQBF::redradioClick);
    connect(greenradio, &QRadioButton::clicked, this, &TPainterQBF::greenradioClick);
    connect(blueradio, &QRadioButton::clicked, this, &TPainterQBF::blueradioClick);
    connect(trkred, &QSlider::valueChanged, this, &TPainterQBF::trkRedChange);
    connect(trkgreen, &QSlider::valueChanged, this, &TPainterQBF::trkGreenChange);
    connect(trkblue, &QSlider::valueChanged, this, &TPainterQBF::trkBlueChange);
    connect(trkfactor, &QSlider::valueChanged, this, &TPainterQBF::trkFactorChange);
    // activated fires only on a choice by the user, so the setCurrentIndex in fillPresetList never
    // applies a preset.
    connect(qbpresets, &QComboBox::activated, this, &TPainterQBF::qbpresetsClick);
    connect(qbpresets, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { presetsMenu->popup(qbpresets->mapToGlobal(at)); });
    connect(AddBackdrop1, &QAction::triggered, this, &TPainterQBF::AddBackdrop1Click);
    connect(UpdateBackdrop1, &QAction::triggered, this, &TPainterQBF::UpdateBackdrop1Click);
    connect(DeleteBackdrop1, &QAction::triggered, this, &TPainterQBF::DeleteBackdrop1Click);
    connect(btnUse, &QPushButton::clicked, this, &TPainterQBF::btnUseClick);
    // Cancel yields Rejected, which editPicture turns into nullopt.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // A missing file is an empty list; one that cannot be read is reported when the window opens
    // (and is never written over: every change reads the file first).
    try {
        presets_.load();
    } catch (const std::exception& e) {
        presetsError_ = QString::fromUtf8(e.what());
    }
    // Fills the box from the presets as loaded, with no preset looked up for selection.
    fillPresetList(std::string());
    setlabels();
}

TPainterQBF::~TPainterQBF() = default;

void TPainterQBF::setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

std::optional<Bitmap> TPainterQBF::editPicture(const Bitmap& frame, const std::function<int(QDialog*)>& run)
{
    // Only the frame's width and height are used by QuickBack; its pixels are never read.
    backdrop_ = frame;
    setlabels();
    // Rendering before run means the picture always has the size of this frame, even when the
    // settings are unchanged since the last opening.
    QuickBack();
    if (!presetsError_.isEmpty()) {
        showMessage(presetsError_);
        // Cleared so the same read error is shown only once, not at every opening.
        presetsError_.clear();
    }
    // With no run function, the dialog is shown with its own exec.
    const int result = run ? run(this) : exec();
    if (result != QDialog::Accepted)
        return std::nullopt;
    return picture_;
}

void TPainterQBF::QuickBack()
{
    try {
        // The busy cursor lasts only for the render and is gone before the label is updated.
        const BusyCursor busy;
        picture_ = renderQuickBack(backdrop_.width(), backdrop_.height(), settings_);
    } catch (const std::exception& e) {
        showMessage(QString::fromUtf8(e.what()));
    }
    fxwindow::showBitmap(image, picture_);
}

void TPainterQBF::setlabels()
{
    QRadioButton* const radios[] = {redradio, greenradio, blueradio};
    // Each caption shows the name of the formula index stored for its byte, so it changes whenever
    // the list or a preset changes a formula.
    for (int channel = 0; channel < 3; ++channel)
        radios[channel]->setText(QString::fromStdString(quickBackFormulaName(settings_.formulas[std::size_t(channel)])));
}

void TPainterQBF::ApplyPreset(const std::string& line)
{
    TPresetReading reading = TPresetReading::Ignored;
    {
        // While quiet lives, the slider slots skip rendering, and the early return below sets the
        // flag again.
        const FlagCleared quiet(RenderEnabled);
        reading = readQuickBackPreset(line, settings_);
        // A line that is not read as a preset leaves settings, bars and picture as they were, and
        // shows no message.
        if (reading == TPresetReading::Ignored)
            return;
        setBarsSilently();
    }
    // The settings read (all, or those before a bad value) are shown and rendered either way, so
    // the picture always matches them.
    setlabels();
    // Moves the list to the newly loaded formula of the checked byte, with signals blocked so
    // QBListClick does not run; with no radio checked, the list stays where it is.
    if (redradio->isChecked())
        selectChannelFormula(qbRed);
    else if (greenradio->isChecked())
        selectChannelFormula(qbGreen);
    else if (blueradio->isChecked())
        selectChannelFormula(qbBlue);
    QuickBack();
    // The message comes after the render, so the settings that were read are already on screen.
    if (reading == TPresetReading::Error)
        showMessage(toolmsg::ErrorInPresets);
}

void TPainterQBF::setBarsSilently()
{
    const std::pair<QSlider*, int> positions[] = {{trkred, settings_.offsets[qbRed]},
                                                  {trkgreen, settings_.offsets[qbGreen]},
                                                  {trkblue, settings_.offsets[qbBlue]},
                                                  {trkfactor, settings_.factor}};
    for (const auto& [bar, position] : positions) {
        // The blocker stops valueChanged, so setting four bars does not start four renders.
        const QSignalBlocker blocker(bar);
        bar->setValue(position);
    }
}

void TPainterQBF::selectChannelFormula(int channel)
{
    // Without the blocker, QBListClick would run, write the list's row back into settings_ and
    // render again.
    const QSignalBlocker blocker(QBList);
    QBList->setCurrentRow(settings_.formulas[std::size_t(channel)]);
}

void TPainterQBF::QBListClick()
{
    const int index = QBList->currentRow();
    // The row is -1 when the list has no current item; in that case, or with no radio checked, no
    // formula changes, but the captions are refreshed and the picture is rendered anyway.
    if (index >= 0 && index < kQuickBackFormulaCount) {
        if (redradio->isChecked())
            settings_.formulas[qbRed] = index;
        else if (greenradio->isChecked())
            settings_.formulas[qbGreen] = index;
        else if (blueradio->isChecked())
            settings_.formulas[qbBlue] = index;
    }
    setlabels();
    QuickBack();
}

void TPainterQBF::redradioClick() { selectChannelFormula(qbRed); }
void TPainterQBF::greenradioClick() { selectChannelFormula(qbGreen); }
void TPainterQBF::blueradioClick() { selectChannelFormula(qbBlue); }

void TPainterQBF::trkRedChange()
{
    // The bar's range is 0 to 255, so the mask keeps every position as it is; for example, 200
    // stays 200.
    settings_.offsets[qbRed] = trkred->value() & 0xFF;
    // RenderEnabled is false only inside ApplyPreset.
    if (RenderEnabled)
        QuickBack();
}

void TPainterQBF::trkGreenChange()
{
    settings_.offsets[qbGreen] = trkgreen->value() & 0xFF;
    if (RenderEnabled)
        QuickBack();
}

void TPainterQBF::trkBlueChange()
{
    settings_.offsets[qbBlue] = trkblue->value() & 0xFF;
    if (RenderEnabled)
        QuickBack();
}

void TPainterQBF::trkFactorChange()
{
    settings_.factor = trkfactor->value();
    if (RenderEnabled)
        QuickBack();
}

void TPainterQBF::qbpresetsClick()
{
    const int index = qbpresets->currentIndex();
    // -1 means no item is selected, and nothing is loaded.
    if (index >= 0)
        ApplyPreset(qbpresets->itemData(index, kLineRole).toString().toStdString());
}

void TPainterQBF::showMessage(const QString& text)
{
    if (hooks_.message)
        hooks_.message(text);
    else
        QMessageBox::information(this, windowTitle(), text);
}

QString TPainterQBF::askName(const QString& initial)
{
    if (hooks_.input)
        return hooks_.input(toolmsg::PresetsTitle, toolmsg::PresetsPrompt, initial);
    bool ok = false;
    const QString answer = QInputDialog::getText(this, toolmsg::PresetsTitle, toolmsg::PresetsPrompt,
                                                 QLineEdit::Normal, initial, &ok);
    // A cancelled box returns initial, the same contract as hooks_.input.
    return ok ? answer : initial;
}

std::string TPainterQBF::presetName(const QString& initial)
{
    const std::string name = askName(initial).toStdString();
    // An empty answer (for Add, also a cancelled box) ends the action without a message.
    if (name.empty())
        return name;
    if (!storablePresetName(name)) {
        showMessage(toolmsg::PresetNameRefused);
        return std::string();
    }
    return name;
}

void TPainterQBF::changePresets(const std::function<void()>& change, const std::string& select)
{
    try {
        change();
    } catch (const std::exception& e) {
        showMessage(QString::fromUtf8(e.what()));
        // After a failed change the box is not refilled and keeps its previous items and
        // selection.
        return;
    }
    fillPresetList(select);
}

void TPainterQBF::fillPresetList(const std::string& select)
{
    // The blocker keeps clearing and refilling the box from reaching any slot.
    const QSignalBlocker blocker(qbpresets);
    qbpresets->clear();
    int selected = -1;
    for (const std::string& line : presets_.lines()) {
        // If the same line appears more than once, the last copy is the one selected.
        if (line == select)
            selected = qbpresets->count();
        qbpresets->addItem(QString::fromStdString(quickBackPresetName(line)), QString::fromStdString(line));
    }
    // An index of -1 leaves no item current, so the placeholder "Presets" is shown.
    qbpresets->setCurrentIndex(selected);
}

void TPainterQBF::AddBackdrop1Click()
{
    const std::string name = presetName(QString());
    if (name.empty())
        return;
    // The stored line is built from the settings as they are now, not from the bars.
    const std::string line = quickBackPresetLine(name, settings_);
    // The new line is selected in the refilled box, so Update and Delete can act on it at once.
    changePresets([&] { presets_.add(line); }, line);
}

void TPainterQBF::UpdateBackdrop1Click()
{
    const int index = qbpresets->currentIndex();
    if (index < 0) {
        showMessage(toolmsg::NoItemSelected);
        return;
    }
    const std::string oldLine = qbpresets->itemData(index, kLineRole).toString().toStdString();
    // The old name is offered as the default; a cancelled box returns it, so the update still goes
    // ahead under that name with the current settings.
    const std::string name = presetName(QString::fromStdString(quickBackPresetName(oldLine)));
    if (name.empty())
        return;
    const std::string line = quickBackPresetLine(name, settings_);
    changePresets([&] { presets_.replace(oldLine, line); }, line);
}

void TPainterQBF::DeleteBackdrop1Click()
{
    const int index = qbpresets->currentIndex();
    // Delete with nothing selected does nothing and shows no message, unlike Update.
    if (index < 0)
        return;
    const std::string line = qbpresets->itemData(index, kLineRole).toString().toStdString();
    // After the deletion no preset is selected.
    changePresets([&] { presets_.remove(line); }, std::string());
}

void TPainterQBF::btnUseClick()
{
    // Makes sure the result has the frame's size even when the last render failed or was made for
    // an earlier frame.
    if (picture_.width() != backdrop_.width() || picture_.height() != backdrop_.height())
        picture_.setSize(backdrop_.width(), backdrop_.height());
    accept();
}
