#pragma once
// A fixed-size colour picker of 65 × 250 pixels: a colour chart to pick from with a pipette
// cursor, two overlapping swatches (the first and the second colour, like foreground and
// background), a toggle "X" that decides which swatch a picked colour goes to, and a read-out
// of the colour under the mouse (R, G, B in decimal and a preview).
//
// - Moving over the chart shows the chart colour under the mouse; over a swatch, that swatch's
//   colour; over the panel, the swatch holder, the preview or the toggle, "None". The chart is
//   centred in its image control: points in the margin round it count as "None" too.
// - A click on the chart gives its colour to the swatch in front (first or second) and raises
//   onChange; a click in the margin round the chart does nothing.
// - A click on the toggle brings the swatch behind to the front.
// - A left press on a swatch opens the colour dialog (Hooks::chooseColor) preset with its
//   colour; a chosen colour goes to the swatch; onChange is raised whether the dialog was
//   confirmed or cancelled.
// - setFirstColor and setSecondColor ignore an unchanged colour; otherwise they store it,
//   repaint and raise onChange.
// Every attempt to give the panel another size leaves it at 65 × 250.
//
// The chart picture and its colours are makeGammaChart / gammaChartColorAt
// (draw/model/gamma_chart.h); the pipette cursor is pipetteCursorImage.

#include "draw/bevel_panel.h"
#include "draw/model/gamma_chart.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class TGammaChartView;
class TGammaSwatch;

class TGammaPanel : public TBevelPanel {
    Q_OBJECT
public:
    static constexpr int kWidth = 65;
    static constexpr int kHeight = 250;

    struct Hooks {
        // The colour dialog: the chosen colour, or nothing when it was cancelled. Unset: a
        // QColorDialog.
        std::function<std::optional<TColor>(TColor initial)> chooseColor;
    };

    explicit TGammaPanel(QWidget* parent = nullptr);

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    TColor firstColor() const { return firstColor_; }
    void setFirstColor(TColor color);
    TColor secondColor() const { return secondColor_; }
    void setSecondColor(TColor color);

    // True while the second swatch is in front (picked colours go to secondColor).
    bool secondInFront() const { return secondInFront_; }

    // The read-out as shown now.
    ColorReadout readout() const;

    // The parts, for tests and for the window that places the panel.
    QWidget* chart() const;
    QWidget* chartHolder() const { return chartHolder_; }
    QWidget* swatchHolder() const { return swatchHolder_; }
    QWidget* firstSwatch() const;
    QWidget* secondSwatch() const;
    QWidget* toggle() const;
    TBevelPanel* preview() const { return preview_; }

signals:
    void onChange(TGammaPanel* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void showReadout(std::optional<TColor> color);
    void pickFromChart(QPoint point);
    void editSwatch(bool first);
    void toggleSwatches();
    // Stores the colour and repaints its swatch; true when it changed.
    bool storeColor(bool first, TColor color);

    Hooks hooks_;
    TColor firstColor_ = clBlack;
    TColor secondColor_ = clWhite;
    bool secondInFront_ = false;
    bool pressedInside_ = false;

    TBevelPanel* chartHolder_ = nullptr;
    TGammaChartView* chart_ = nullptr;
    TBevelPanel* swatchHolder_ = nullptr;
    TGammaSwatch* second_ = nullptr;
    TGammaSwatch* first_ = nullptr;
    QLabel* toggle_ = nullptr;
    TBevelPanel* readout_ = nullptr;
    TBevelPanel* preview_ = nullptr;
    QLabel* red_ = nullptr;
    QLabel* green_ = nullptr;
    QLabel* blue_ = nullptr;
};
