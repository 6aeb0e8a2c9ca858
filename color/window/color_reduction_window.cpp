/*
 * Builds the GIF Optimizer dialog: a menu bar with radio groups for palette, optimized bit depth
 * and dithering, plus a hold-still toggle, two picture panels, OK/Cancel/Convert buttons and a
 * progress bar. readSettings is where the checked items become a reduction method and a dither
 * method, and it writes the process-wide defaults as it does. ReduceFrame, AnimationReduction,
 * optimizePicture and the Convert button all go through it. optimizePicture snapshots the menu
 * state with choice() before running the dialog and puts it back with restoreChoice when the
 * dialog is not accepted. Progress from reductions and GIF building reaches the bar through
 * progressHandler.
 */
#include "color/window/color_reduction_window.h"

#include "color/variance_quantizer.h"
#include "gif/gif_frame_reduction.h"
#include "gif/gif_image.h"
#include "gif/gif_frame_bitmaps.h"
#include "platform/stream.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

// Start values until ReduceFrame first runs; ReduceFrame is the only code here that writes them.
TReductionMethod ChosenPaletteMethod = rdNone;
TDitherMethod ChosenDitherMethod = dtNearest;

namespace {

// A checkable item joined to an exclusive group, so checking it unchecks the group's others; its
// object name is the given name.
QAction* addRadioItem(QMenu* menu, QActionGroup* group, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    group->addAction(action);
    return action;
}

// A titled panel with a scroll box holding a centred picture.
QWidget* makePicturePanel(QWidget* parent, const char* name, const QString& title, const char* imageName,
                          QLabel*& image)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* caption = new QLabel(title, panel);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    auto* scroll = new QScrollArea(panel);
    scroll->setAlignment(Qt::AlignCenter);
    // Created without a parent because setWidget gives the scroll area ownership; the label is
    // handed back through image.
    image = new QLabel;
    image->setObjectName(QString::fromLatin1(imageName));
    image->setAlignment(Qt::AlignCenter);
    scroll->setWidget(image);
    // A resizable widget lets the label fill the viewport, so its centre alignment centres the
    // picture.
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll, 1);
    return panel;
}

} // namespace

TPainterReduceF::TPainterReduceF(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName("PainterReduceF");
    setWindowTitle("GIF Optimizer");
    setSizeGripEnabled(true);
    // The default shows a modal information box titled like the window; tests can assign another
    // function.
    message = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };

    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName("MainMenu");
    MenuPalette = MainMenu->addMenu("&Palette");
    MenuPalette->setObjectName("MenuPalette");
    paletteGroup_ = new QActionGroup(this);
    paletteGroup_->setExclusive(true);
    MenuPaletteNone = addRadioItem(MenuPalette, paletteGroup_, "MenuPaletteNone", "&None");
    MenuPaletteWindows20 =
        addRadioItem(MenuPalette, paletteGroup_, "MenuPaletteWindows20", "&Windows system (20 colors)");
    MenuPaletteWindows256 =
        addRadioItem(MenuPalette, paletteGroup_, "MenuPaletteWindows256", "W&indows halftone (256 colors)");
    MenuPaletteWindowsGray4 =
        addRadioItem(MenuPalette, paletteGroup_, "MenuPaletteWindowsGray4", "W&in&dows grayscale (4 colors)");
    MenuPaletteMonochrome =
        addRadioItem(MenuPalette, paletteGroup_, "MenuPaletteMonochrome", "&Monochrome (black/white)");
    MenuPaletteGrayScale256 =
        addRadioItem(MenuPalette, paletteGroup_, "MenuPaletteGrayScale256", "&Grayscale (256 shades)");
    MenuPaletteNetscape216 =
        addRadioItem(MenuPalette, paletteGroup_, "MenuPaletteNetscape216", "N&etscape (216 colors)");
    MenuPaletteOptimizedMenu = MenuPalette->addMenu("&Optimized (256 colors)");
    MenuPaletteOptimizedMenu->setObjectName("MenuPaletteOptimizedMenu");
    // The submenu's own action becomes a checkable member of the palette group, so choosing the
    // optimized palette unchecks every other palette item.
    MenuPaletteOptimized = MenuPaletteOptimizedMenu->menuAction();
    MenuPaletteOptimized->setObjectName("MenuPaletteOptimized");
    MenuPaletteOptimized->setCheckable(true);
    paletteGroup_->addAction(MenuPaletteOptimized);
    // Bit-depth items form their own group, apart from the palette group, so a depth stays checked
    // while another palette is chosen.
    bitsGroup_ = new QActionGroup(this);
    bitsGroup_->setExclusive(true);
    const struct {
        const char* name;
        const char* caption;
        int bits;
        QAction** item;
    } bitsItems[] = {
        {"MenuPaletteOptimized8", "8 colors", 3, &MenuPaletteOptimized8},
        {"MenuPaletteOptimized16", "16 colors", 4, &MenuPaletteOptimized16},
        {"MenuPaletteOptimized32", "32 colors", 5, &MenuPaletteOptimized32},
        {"MenuPaletteOptimized64", "64 colors", 6, &MenuPaletteOptimized64},
        {"MenuPaletteOptimized128", "128 colors", 7, &MenuPaletteOptimized128},
        {"MenuPaletteOptimized256", "256 colors", 8, &MenuPaletteOptimized256},
    };
    // Each table row creates an item, stores it in its member through item, and keeps its bit
    // count as data, e.g. "32 colors" carries 5.
    for (const auto& entry : bitsItems) {
        *entry.item = addRadioItem(MenuPaletteOptimizedMenu, bitsGroup_, entry.name, entry.caption);
        (*entry.item)->setData(entry.bits); // the tag: reduction bits
    }
    MenuPaletteOptimizedWindows256 = addRadioItem(MenuPalette, paletteGroup_, "MenuPaletteOptimizedWindows256",
                                                  "&Optimized Windows (256 colors)");
    MenuPaletteAnimation =
        addRadioItem(MenuPalette, paletteGroup_, "MenuPaletteAnimation", "Optimized for all frames");
    MenuPaletteAnimation->setStatusTip("One palette made from the colours of every frame, for the whole animation");
    MenuPaletteAnimation->setToolTip(MenuPaletteAnimation->statusTip());
    MenuPalette->setToolTipsVisible(true);
    // Initial choice: the optimized Windows palette, with 256 colours checked in the separate
    // depth group.
    MenuPaletteOptimizedWindows256->setChecked(true);
    MenuPaletteOptimized256->setChecked(true);
    // The platform calls the palette item's handler when its submenu opens, which checks it.
    connect(MenuPaletteOptimizedMenu, &QMenu::aboutToShow, this, [this] { MenuPaletteOptimized->setChecked(true); });
    // QActionGroup::triggered comes from user activation, not from setChecked, so restoreChoice
    // does not go through this handler.
    connect(bitsGroup_, &QActionGroup::triggered, this, &TPainterReduceF::MenuPaletteOptimizedBitsClick);
    connect(MenuPaletteWindows256, &QAction::triggered, this, &TPainterReduceF::MenuPaletteHalftoneClick);

    MenuDithering = MainMenu->addMenu("&Dithering");
    MenuDithering->setObjectName("MenuDithering");
    ditherGroup_ = new QActionGroup(this);
    ditherGroup_->setExclusive(true);
    MenuDitheringFloydSteinberg =
        addRadioItem(MenuDithering, ditherGroup_, "MenuDitheringFloydSteinberg", "&Floyd Steinberg");
    MenuDitheringNearest = addRadioItem(MenuDithering, ditherGroup_, "MenuDitheringNearest", "&Nearest color");
    MenuDitheringStucki = addRadioItem(MenuDithering, ditherGroup_, "MenuDitheringStucki", "Stucki");
    MenuDitheringBurkes = addRadioItem(MenuDithering, ditherGroup_, "MenuDitheringBurkes", "Burkes");
    MenuDitheringSierra = addRadioItem(MenuDithering, ditherGroup_, "MenuDitheringSierra", "Sierra");
    MenuDitheringJaJuNi = addRadioItem(MenuDithering, ditherGroup_, "MenuDitheringJaJuNi", "JaJuNi");
    MenuDitheringSteveArche = addRadioItem(MenuDithering, ditherGroup_, "MenuDitheringSteveArche", "SteveArche");
    // Floyd Steinberg is the initial dither choice.
    MenuDitheringFloydSteinberg->setChecked(true);
    MenuDithering->addSeparator();
    // Outside any group: an independent on/off item that readSettings does not read.
    MenuDitheringStable = MenuDithering->addAction("Hold still between frames");
    MenuDitheringStable->setObjectName("MenuDitheringStable");
    MenuDitheringStable->setCheckable(true);
    MenuDitheringStable->setStatusTip(
        "With \"Optimized for all frames\": a pixel that does not change from one frame to the next keeps "
        "the colour it had, and only the changed pixels are dithered, with three quarters of the error "
        "spread (less noise, gradients still smooth). Unchanged areas then stay identical, "
        "so merging and cropping can leave them out and the file gets smaller.");
    MenuDitheringStable->setToolTip(MenuDitheringStable->statusTip());
    MenuDithering->setToolTipsVisible(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // setMenuBar places the menu above the layout's items rather than among them.
    layout->setMenuBar(MainMenu);

    auto* pictures = new QHBoxLayout;
    pictures->setSpacing(0);
    PanelSource = makePicturePanel(this, "PanelSource", "Bitmap", "ImageBitmap", ImageBitmap);
    PanelDestination = makePicturePanel(this, "PanelDestination", "GIF <= 256 colors", "ImageGIF", ImageGIF);
    pictures->addWidget(PanelSource);
    // The destination panel takes the stretch; resizeEvent fixes the source panel at half the
    // window's width.
    pictures->addWidget(PanelDestination, 1);
    layout->addLayout(pictures, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName("PanelBottom");
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(6, 4, 6, 4);
    BitBtn1 = new QPushButton("OK", bottom);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton("Cancel", bottom);
    BitBtn2->setObjectName("BitBtn2");
    ButtonConvert = new QPushButton("Convert", bottom);
    ButtonConvert->setObjectName("ButtonConvert");
    ButtonConvert->setFlat(true);
    sizecap = new QLabel("size=", bottom);
    sizecap->setObjectName("sizecap");
    bottomLayout->addWidget(BitBtn1);
    bottomLayout->addWidget(BitBtn2);
    bottomLayout->addWidget(ButtonConvert);
    bottomLayout->addWidget(sizecap, 1);
    layout->addWidget(bottom);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    // Percentages arrive clamped to this range by ReduceProgress.
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->setMaximumHeight(12);
    layout->addWidget(ProgressBar);

    // OK and Cancel close the window; after Cancel, optimizePicture puts the choice back.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // reject makes the dialog's result something other than Accepted, which optimizePicture
    // answers by restoring the earlier choice.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonConvert, &QPushButton::clicked, this, &TPainterReduceF::ButtonConvertClick);

    resize(612, 331);
}

TPainterReduceF::~TPainterReduceF() = default;

void TPainterReduceF::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // E.g. a width of 612 gives a 306-pixel source panel.
    PanelSource->setFixedWidth(width() / 2);
}

void TPainterReduceF::readSettings(TReductionMethod& method, TDitherMethod& dither)
{
    // The first checked item wins, in this order.
    const std::pair<QAction*, TReductionMethod> palettes[] = {
        {MenuPaletteNetscape216, rdWebPalette},     {MenuPaletteMonochrome, rdMonochrome},
        {MenuPaletteGrayScale256, rdGrayScale},     {MenuPaletteWindowsGray4, rdWindowsGray},
        {MenuPaletteWindows20, rdWindows20},        {MenuPaletteWindows256, rdWindows256},
        {MenuPaletteOptimized, rdQuantize},         {MenuPaletteOptimizedWindows256, rdQuantizeWindows},
    };
    // If no listed item is checked, e.g. None is chosen, the method stays rdNone.
    method = rdNone;
    for (const auto& [item, value] : palettes)
        if (item->isChecked()) {
            method = value;
            break;
        }
    // The animation item is in the same exclusive group, so when it is checked the loop found
    // nothing, and this sets rdPalette.
    if (MenuPaletteAnimation->isChecked())
        method = rdPalette;
    // A GIF image made on its own cannot be handed a palette: it optimizes its own.
    DefaultReductionMethod = method == rdPalette ? rdQuantize : method;

    const std::pair<QAction*, TDitherMethod> dithers[] = {
        {MenuDitheringFloydSteinberg, dtFloydSteinberg}, {MenuDitheringStucki, dtStucki},
        {MenuDitheringSierra, dtSierra},                 {MenuDitheringJaJuNi, dtJaJuNi},
        {MenuDitheringSteveArche, dtSteveArche},         {MenuDitheringBurkes, dtBurkes},
        {MenuDitheringNearest, dtNearest},
    };
    dither = DefaultDitherMethod; // kept when nothing is checked
    for (const auto& [item, value] : dithers)
        if (item->isChecked()) {
            dither = value;
            break;
        }
    // Written back even when unchanged, so the default always matches what was returned.
    DefaultDitherMethod = dither;
}

void TPainterReduceF::ReduceFrame(Bitmap& bitmap)
{
    TReductionMethod method;
    TDitherMethod dither;
    readSettings(method, dither);
    // Recorded before the reduction, so these reflect the choice even if reduction fails.
    ChosenPaletteMethod = method;
    ChosenDitherMethod = dither;
    reduceWithChoice(bitmap, dither);
}

void TPainterReduceF::reduceWithChoice(Bitmap& bitmap, TDitherMethod dither)
{
    if (!MenuPaletteAnimation->isChecked()) {
        reduceFrameBitmap(bitmap, progressHandler());
        return;
    }
    // The palette is made from this bitmap's own pixels; a transparent bitmap gets 255 entries
    // rather than 256.
    const Palette palette = MakeVariancePalette({&bitmap}, bitmap.transparent() ? 255 : 256);
    // One frame has no frame before to hold; the stable choice still spreads the error as the
    // assembly will.
    TReductionHold stable;
    stable.errorShare = TReductionHold::kStableErrorShare;
    // A null hold when the toggle is off means a plain reduction with the chosen dither.
    reduceFrameToPalette(bitmap, palette, dither, MenuDitheringStable->isChecked() ? &stable : nullptr);
}

TPainterReduceF::AnimationChoice TPainterReduceF::AnimationReduction()
{
    TReductionMethod method;
    AnimationChoice choice;
    // Besides filling choice, this writes the process-wide defaults as readSettings always does.
    readSettings(method, choice.dither);
    choice.animationPalette = method == rdPalette;
    choice.stable = MenuDitheringStable->isChecked();
    return choice;
}

TPainterReduceF::Choice TPainterReduceF::choice() const
{
    // A group with nothing checked yields a null action, which restoreChoice reads as "uncheck
    // all".
    return Choice{paletteGroup_->checkedAction(),
                  bitsGroup_->checkedAction(),
                  ditherGroup_->checkedAction(),
                  MenuDitheringStable->isChecked(),
                  DefaultReductionMethod,
                  DefaultReductionBits,
                  DefaultDitherMethod};
}

void TPainterReduceF::restoreChoice(const Choice& choice)
{
    // An exclusive group unchecks the others when one item is checked; with none checked
    // before, the checked item is unchecked by hand.
    const auto restore = [](QActionGroup* group, QAction* item) {
        if (item)
            item->setChecked(true);
        else if (QAction* checked = group->checkedAction())
            checked->setChecked(false);
    };
    restore(paletteGroup_, choice.palette);
    restore(bitsGroup_, choice.bits);
    restore(ditherGroup_, choice.dither);
    MenuDitheringStable->setChecked(choice.stable);
    // The defaults are put back by hand: setChecked emits toggled, not triggered, so
    // MenuPaletteOptimizedBitsClick does not rerun, and readSettings is not called here.
    DefaultReductionMethod = choice.defaultMethod;
    DefaultReductionBits = choice.defaultBits;
    DefaultDitherMethod = choice.defaultDither;
}

std::optional<Bitmap> TPainterReduceF::optimizePicture(const Bitmap& picture, const std::function<int(QDialog*)>& run)
{
    // The snapshot comes before anything changes, since Convert inside the dialog runs
    // readSettings and overwrites the defaults.
    const Choice before = choice();
    setSourcePicture(picture);
    // The preview and the size label from an earlier opening are cleared.
    converted_.reset();
    showPicture(ImageGIF, converted_);
    sizecap->setText("size=");
    if (run(this) != QDialog::Accepted) {
        restoreChoice(before);
        return std::nullopt;
    }
    // The caller's picture is left as it was; a copy is reduced, and ReduceFrame also makes the
    // menus' choice the defaults and the chosen method.
    Bitmap reduced = picture;
    ReduceFrame(reduced);
    return reduced;
}

void TPainterReduceF::setSourcePicture(std::optional<Bitmap> picture)
{
    source_ = std::move(picture);
    showPicture(ImageBitmap, source_);
}

void TPainterReduceF::showPicture(QLabel* image, const std::optional<Bitmap>& picture)
{
    // No picture, or an empty one, clears the label.
    if (!picture || picture->empty()) {
        image->clear();
        return;
    }
    image->setPixmap(QPixmap::fromImage(picture->toQImage().copy()));
}

void TPainterReduceF::ButtonConvertClick()
{
    if (!source_ || source_->empty()) {
        message("No bitmap to convert!");
        return;
    }
    ButtonConvert->setEnabled(false);
    // Re-enables Convert on every way out of this function, including an exception from the
    // conversion, so the button cannot stay disabled.
    struct Reenable {
        QPushButton* button;
        ~Reenable() { button->setEnabled(true); }
    } reenable{ButtonConvert};
    // The old result is cleared first, so a failed conversion leaves no stale preview.
    converted_.reset();
    showPicture(ImageGIF, converted_);

    TReductionMethod method;
    TDitherMethod dither;
    // Must come before TGIFImage is built, since the image takes the defaults when constructed;
    // with the order swapped it would convert with the previous choice.
    readSettings(method, dither);
    TGIFImage gif; // takes the defaults just read
    gif.onProgress = progressHandler();
    // For rdPalette the bitmap is first reduced to a palette of its own pixels, because the GIF
    // image's default is then rdQuantize.
    if (method == rdPalette) {
        Bitmap reduced(*source_);
        reduceWithChoice(reduced, dither);
        gif.Add(reduced); // an indexed picture keeps its colours
    } else {
        gif.Add(*source_);
    }
    MemoryStream stream;
    // Saved to memory only to measure the file's size in bytes.
    gif.SaveToStream(stream);
    sizecap->setText(QStringLiteral("Size= %1 bytes").arg(stream.size()));
    converted_ = imageBitmap(gif);
    showPicture(ImageGIF, converted_);
}

void TPainterReduceF::MenuPaletteHalftoneClick()
{
    // The halftone palette only differs from the system colours on a display that shows
    // palette colours (8 bits per pixel or fewer). Displays on this platform always show true
    // colour, so the notice about it is never needed here; the item is checked like the others.
    MenuPaletteWindows256->setChecked(true);
}

void TPainterReduceF::MenuPaletteOptimizedBitsClick(QAction* item)
{
    // E.g. "64 colors" carries 6, so DefaultReductionBits becomes 6.
    DefaultReductionBits = item->data().toInt();
    item->setChecked(true);
}

Graphic::ProgressEvent TPainterReduceF::progressHandler()
{
    // The lambda captures this, so the handler must not outlive the window; only stage and percent
    // are used.
    return [this](Graphic&, ProgressStage stage, int percent, bool, const Rect&, const std::string&) {
        ReduceProgress(stage, percent);
    };
}

void TPainterReduceF::ReduceProgress(ProgressStage stage, int percent)
{
    // Ending resets the bar to 0; other percentages are clamped, e.g. 130 shows as 100.
    ProgressBar->setValue(stage == ProgressStage::Ending ? 0 : std::clamp(percent, 0, 100));
}
