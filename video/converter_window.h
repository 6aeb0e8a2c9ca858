#pragma once
// TConverterWindow: what the two video converter windows share — a panel that plays the
// animated GIF, a panel that plays the AVI (or says "Cannot preview AVI", naming the kind of the
// file), a progress bar, the open and save dialogs, and the run of a conversion on the
// user-interface thread.
//
// Size: the window stays within the screen whatever it shows. Both previews scale a larger
// picture down into themselves; opening a picture resizes the window so that it shows at its
// size where the screen has room for two of it (fitToScreen).
//
// A conversion lets pending events through after every frame. While it runs (ConversionRun),
// "Abort" stands in place of the button that started it, "Open ..." is disabled so that it
// cannot start twice, and the busy cursor shows; "Abort" or closing the window sets the abort
// flag the conversion looks at before its next frame.

#include "video/converter_hooks.h"

#include <QWidget>

#include <functional>

class QFileDialog;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class TAviPlayer;
class TPreviewImage;

class TConverterWindow : public QWidget {
    Q_OBJECT
public:
    bool converting() const { return converting_; }
    void AbortClick();

    QWidget* PanelAVI = nullptr;
    QLabel* LabelAVI = nullptr;
    // The panel's own caption, in its middle where the player is when that is hidden.
    QLabel* PanelAVICaption = nullptr;
    TAviPlayer* Animate = nullptr;
    QWidget* PanelGIF = nullptr;
    QLabel* LabelGIF = nullptr;
    TPreviewImage* GIFPicture = nullptr;
    QPushButton* ButtonAbort = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QFileDialog* OpenDialog = nullptr;
    QFileDialog* SaveDialog = nullptr;

protected:
    TConverterWindow(const char* objectName, const char* caption, QWidget* parent, ConverterHooks hooks);

    void closeEvent(QCloseEvent* event) override;

    // The centred row of the window's buttons; "Abort" takes the place of replaced.
    QHBoxLayout* makeButtonRow(QPushButton* first, QPushButton* replaced, QPushButton* last = nullptr);
    // A file dialog of the window with its title, suffix and filters.
    QFileDialog* makeFileDialog(const QString& name, const QString& title, bool save, const QString& suffix,
                                const QStringList& filters);
    // Runs the save dialog with source's name, in its folder, with the extension suffix
    // proposed; returns the chosen file, empty when cancelled.
    QString askSaveFile(const QString& source, const QString& suffix);
    // Plays the video in the AVI panel; when it cannot be played, the panel says so. Returns
    // whether it plays.
    bool showVideo(const QString& path);
    // Another view of the GIF panel beside GIFPicture (shown by showGifView).
    void addGifView(QWidget* view);
    void showGifView(QWidget* view);
    // Resizes the window for two previews of picture's size, within the available screen; the
    // previews scale the picture down when the room is smaller.
    void fitToScreen(QSize picture);
    // Empties the AVI panel (no file, no caption).
    void clearVideo();
    // Shows the error of a command.
    void reportError(const std::exception& error);

    // One conversion from its start to its end, whatever way it ends.
    class ConversionRun {
    public:
        // replaced: the button "Abort" stands in for; open: the button that opens a file.
        // atEnd runs after the window is put back.
        ConversionRun(TConverterWindow& window, QPushButton* replaced, QPushButton* open,
                      std::function<void()> atEnd = {});
        ~ConversionRun();
        ConversionRun(const ConversionRun&) = delete;
        ConversionRun& operator=(const ConversionRun&) = delete;

    private:
        TConverterWindow& window_;
        QPushButton* replaced_;
        QPushButton* open_;
        std::function<void()> atEnd_;
    };

    ConverterHooks hooks_;
    bool abort_ = false;
    bool converting_ = false;

private:
    QStackedLayout* aviStack_ = nullptr;
    QStackedLayout* gifStack_ = nullptr;
};
