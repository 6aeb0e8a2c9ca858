#pragma once
// TPainterQBF, "QuickBack": fills a frame with a computed backdrop. The user picks a formula for
// each of the three bytes of a pixel from the list of 41 (the radio buttons choose the byte the
// list sets), an offset per byte and a common factor; the picture follows every change. Settings
// are kept as named presets in the presets file (pop-up menu of the preset box: "&Add Backdrop",
// "&Update Backdrop", "&Delete Backdrop"). The main window opens it modally on a copy of a frame
// (editPicture): only the frame's size matters, "Use" hands back the backdrop.
//
// The settings stay as they are between openings; the picture is rendered for the frame just
// handed in every time the window opens. The work itself is effects/model/quick_back.h and
// quick_back_presets.h.

#include "effects/model/quick_back.h"
#include "effects/model/quick_back_presets.h"
#include "platform/bitmap.h"

#include <QDialog>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;

class TPainterQBF : public QDialog {
    Q_OBJECT
public:
    // The window's dialogue with the user; replaceable for tests.
    struct Hooks {
        // A message box ("Error in Presets", "No item selected!", errors of the presets file).
        std::function<void(const QString& text)> message;
        // An input box; returns the answer, or initial when it is cancelled.
        std::function<QString(const QString& title, const QString& prompt, const QString& initial)> input;
    };

    // presetsFile empty: quickBackPresetsPath(). The presets are read from it at once.
    explicit TPainterQBF(const QString& presetsFile = QString(), QWidget* parent = nullptr);
    ~TPainterQBF() override;

    void setHooks(Hooks hooks);

    // Opens the window on frame (BackdropBitmap; a frame without pixels is the caller's to refuse)
    // and shows it with run, which returns the dialog's result: the backdrop on "Use", nothing on
    // Cancel.
    std::optional<Bitmap> editPicture(const Bitmap& frame, const std::function<int(QDialog*)>& run);

    // Renders the backdrop of the settings at BackdropBitmap's size into the displayed picture.
    void QuickBack();
    // The radio buttons' captions become the names of the three formulas.
    void setlabels();
    // Loads a preset line into the settings and the bars, then renders.
    void ApplyPreset(const std::string& line);

    const TQuickBackSettings& settings() const { return settings_; }
    const Bitmap& BackdropBitmap() const { return backdrop_; }
    const Bitmap& picture() const { return picture_; }
    const TQuickBackPresets& presets() const { return presets_; }

    QScrollArea* ScrollBox = nullptr;
    QLabel* image = nullptr;
    QListWidget* QBList = nullptr;
    QRadioButton* redradio = nullptr;
    QRadioButton* greenradio = nullptr;
    QRadioButton* blueradio = nullptr;
    QSlider* trkred = nullptr;
    QSlider* trkgreen = nullptr;
    QSlider* trkblue = nullptr;
    QSlider* trkfactor = nullptr;
    QComboBox* qbpresets = nullptr;
    QMenu* presetsMenu = nullptr;
    QAction* AddBackdrop1 = nullptr;
    QAction* UpdateBackdrop1 = nullptr;
    QAction* DeleteBackdrop1 = nullptr;
    QPushButton* btnUse = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void QBListClick();
    void redradioClick();
    void greenradioClick();
    void blueradioClick();
    void trkRedChange();
    void trkGreenChange();
    void trkBlueChange();
    void trkFactorChange();
    void qbpresetsClick();
    void AddBackdrop1Click();
    void UpdateBackdrop1Click();
    void DeleteBackdrop1Click();
    void btnUseClick();

private:
    void showMessage(const QString& text);
    QString askName(const QString& initial);
    // The name of a new or updated preset: asked for, refused with a message when it cannot be
    // stored; empty when there is none.
    std::string presetName(const QString& initial);
    // Runs a change of the presets file; its error is shown. Then the list shows the file.
    void changePresets(const std::function<void()>& change, const std::string& select);
    void fillPresetList(const std::string& select);
    void setBarsSilently();
    void selectChannelFormula(int channel);

    Hooks hooks_;
    TQuickBackSettings settings_;
    bool RenderEnabled = true;
    TQuickBackPresets presets_;
    QString presetsError_; // an error of reading the presets file, shown at the next opening
    Bitmap backdrop_;
    Bitmap picture_;
};
