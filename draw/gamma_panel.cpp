/*
 * Builds the fixed-size colour picker from bevel panels, labels and two local widget classes. It
 * then sends the mouse events of the chart, the swatches, the toggle, the swatch holder and the
 * preview through eventFilter on the panel. Moves update the read-out through showReadout.
 * Releases on the chart go to pickFromChart and presses on a swatch go to editSwatch; both store
 * through storeColor and emit onChange. pressedInside_ is shared by the chart and the toggle: a
 * left release acts only after a left press set it.
 */
#include "draw/gamma_panel.h"

#include "draw/model/color_text.h"
#include "draw/model/draw_control_texts.h"
#include "draw/model/pipette_cursor.h"
#include "draw/model/qt_color.h"

#include "platform/canvas.h"

#include <QColorDialog>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

QCursor pipetteCursor()
{
    return QCursor(QPixmap::fromImage(pipetteCursorImage()), kPipetteHotSpot.x(), kPipetteHotSpot.y());
}

QFont panelFont()
{
    Font f;
    f.name = "MS Serif";
    f.size = 7;
    return f.toQFont();
}

// Both casts hold only for mouse events; eventFilter calls them after checking the event type.
QPoint eventPoint(QEvent* event) { return static_cast<QMouseEvent*>(event)->position().toPoint(); }
bool isLeft(QEvent* event) { return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton; }

} // namespace

// The chart, unstretched and centred in the control.
class TGammaChartView : public QWidget {
public:
    // The chart image is made once per view and drawn at its own size.
    explicit TGammaChartView(QWidget* parent) : QWidget(parent), chart_(makeGammaChart()) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Centring leaves an empty margin when the view is larger than the chart image.
        painter.drawImage(centredOrigin(size(), chart_.size()), chart_);
    }

private:
    QImage chart_;
};

// A colour swatch: the colour framed by a one-pixel black line.
class TGammaSwatch : public QWidget {
public:
    TGammaSwatch(QWidget* parent, TColor color) : QWidget(parent), color_(color) {}
    TColor color() const { return color_; }
    void setColor(TColor color)
    {
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The black fill first, then the colour one pixel in, leaves a one-pixel black border.
        painter.fillRect(rect(), Qt::black);
        painter.fillRect(rect().adjusted(1, 1, -1, -1), toQColor(color_));
    }

private:
    TColor color_;
};

TGammaPanel::TGammaPanel(QWidget* parent) : TBevelPanel(parent)
{
    setFixedSize(kWidth, kHeight);
    setBevelInner(TPanelBevel::bvRaised);
    setBevelOuter(TPanelBevel::bvLowered);
    setFont(panelFont());
    // Tracking delivers moves with no button held, so the read-out can follow the mouse.
    setMouseTracking(true);
    const QCursor pipette = pipetteCursor();

    chartHolder_ = new TBevelPanel(this);
    chartHolder_->setGeometry(8, 7, 50, 100);
    chartHolder_->setBevelInner(TPanelBevel::bvLowered);
    chartHolder_->setBevelOuter(TPanelBevel::bvNone);
    chartHolder_->setCursor(pipette);
    chart_ = new TGammaChartView(chartHolder_);
    // With width 1 and only the inner bevel, inset is 1, so the 50×100 holder leaves a 48×98 chart
    // view.
    const int inset = chartHolder_->clientInset();
    chart_->setGeometry(chartHolder_->rect().adjusted(inset, inset, -inset, -inset));
    chart_->setCursor(pipette);

    swatchHolder_ = new TBevelPanel(this);
    swatchHolder_->setGeometry(8, 111, 50, 50);
    swatchHolder_->setParentColor(true);
    second_ = new TGammaSwatch(swatchHolder_, secondColor_);
    second_->setGeometry(16, 16, 30, 30);
    first_ = new TGammaSwatch(swatchHolder_, firstColor_); // made last, so in front
    first_->setGeometry(4, 4, 30, 30);
    toggle_ = new QLabel(QString::fromLatin1(kGammaToggle), swatchHolder_);
    toggle_->setGeometry(6, 35, 9, 13);

    readout_ = new TBevelPanel(this);
    readout_->setGeometry(8, 165, 50, 80);
    readout_->setBevelInner(TPanelBevel::bvLowered);
    readout_->setBevelOuter(TPanelBevel::bvRaised);
    readout_->setParentColor(true);
    preview_ = new TBevelPanel(readout_);
    preview_->setGeometry(6, 44, 36, 30);
    red_ = new QLabel(readout_);
    red_->setGeometry(11, 3, 36, 13);
    green_ = new QLabel(readout_);
    green_->setGeometry(11, 16, 36, 13);
    blue_ = new QLabel(readout_);
    blue_->setGeometry(11, 30, 36, 13);
    // Starts with the read-out for no colour.
    showReadout(std::nullopt);

    // Each listed widget's moves, presses and releases go to eventFilter. readout_, its labels and
    // chartHolder_ are not in the list and are not filtered.
    for (QWidget* w : {static_cast<QWidget*>(chart_), static_cast<QWidget*>(swatchHolder_),
                       static_cast<QWidget*>(first_), static_cast<QWidget*>(second_),
                       static_cast<QWidget*>(toggle_), static_cast<QWidget*>(preview_)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

QWidget* TGammaPanel::chart() const { return chart_; }
QWidget* TGammaPanel::firstSwatch() const { return first_; }
QWidget* TGammaPanel::secondSwatch() const { return second_; }
QWidget* TGammaPanel::toggle() const { return toggle_; }

ColorReadout TGammaPanel::readout() const
{
    return {red_->text(), green_->text(), blue_->text(), preview_->caption(), preview_->color()};
}

bool TGammaPanel::storeColor(bool first, TColor color)
{
    // Shared by the setters and both pickers. An unchanged colour returns false and repaints
    // nothing.
    TColor& stored = first ? firstColor_ : secondColor_;
    if (stored == color)
        return false;
    stored = color;
    (first ? first_ : second_)->setColor(color);
    update();
    return true;
}

void TGammaPanel::setFirstColor(TColor color)
{
    if (storeColor(true, color))
        emit onChange(this);
}

void TGammaPanel::setSecondColor(TColor color)
{
    if (storeColor(false, color))
        emit onChange(this);
}

void TGammaPanel::showReadout(std::optional<TColor> color)
{
    const ColorReadout r = colorReadout(color);
    red_->setText(r.red);
    green_->setText(r.green);
    blue_->setText(r.blue);
    preview_->setCaption(r.caption);
    preview_->setColor(r.preview);
}

void TGammaPanel::pickFromChart(QPoint point)
{
    // Points in the margin round the centred chart give no colour, so the click is dropped without
    // onChange.
    const auto color = gammaChartColorAt(chart_->size(), point);
    if (!color)
        return;
    showReadout(color);
    // With secondInFront_ false the colour goes to the first swatch. onChange is emitted even when
    // the colour equals the stored one.
    storeColor(!secondInFront_, *color);
    emit onChange(this);
}

void TGammaPanel::editSwatch(bool first)
{
    const TColor initial = first ? firstColor_ : secondColor_;
    std::optional<TColor> chosen;
    // A set hook replaces the dialog. A cancelled hook or dialog leaves chosen empty, so nothing
    // is stored.
    if (hooks_.chooseColor) {
        chosen = hooks_.chooseColor(initial);
    } else {
        QColorDialog dialog(toQColor(initial), this);
        if (dialog.exec() == QDialog::Accepted)
            chosen = fromQColor(dialog.currentColor());
    }
    if (chosen)
        storeColor(first, *chosen);
    // Emitted even when the choice was cancelled or left the colour unchanged.
    emit onChange(this);
}

void TGammaPanel::toggleSwatches()
{
    secondInFront_ = !secondInFront_;
    // raise and lower change the stacking order among the holder's children, so the swatch in
    // front covers the overlap.
    if (secondInFront_) {
        second_->raise();
        first_->lower();
    } else {
        first_->raise();
        second_->lower();
    }
}

bool TGammaPanel::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // Other event types go to the base filter. Every mouse event of a filtered widget is consumed,
    // so the widgets never see them themselves.
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return TBevelPanel::eventFilter(watched, event);
    if (watched == chart_) {
        if (type == QEvent::MouseMove)
            showReadout(gammaChartColorAt(chart_->size(), eventPoint(event)));
        else if (type == QEvent::MouseButtonPress && isLeft(event))
            pressedInside_ = true;
        else if (type == QEvent::MouseButtonRelease && isLeft(event) && pressedInside_) {
            pressedInside_ = false;
            // A press on the chart followed by a release outside it does nothing.
            if (chart_->rect().contains(eventPoint(event)))
                pickFromChart(eventPoint(event));
        }
        return true; // the panel under the chart must not see it as a move over itself

    }
    if (watched == first_ || watched == second_) {
        const bool first = watched == first_;
        if (type == QEvent::MouseMove)
            showReadout(first ? firstColor_ : secondColor_);
        else if (type == QEvent::MouseButtonPress && isLeft(event)) {
            // The dialog opens on the press itself; releases on a swatch are consumed with no
            // effect.
            editSwatch(first);
        }
        return true;
    }
    if (watched == toggle_) {
        if (type == QEvent::MouseMove)
            showReadout(std::nullopt);
        else if (type == QEvent::MouseButtonPress && isLeft(event))
            pressedInside_ = true;
        else if (type == QEvent::MouseButtonRelease && isLeft(event) && pressedInside_) {
            pressedInside_ = false;
            if (toggle_->rect().contains(eventPoint(event)))
                toggleSwatches();
        }
        return true;
    }
    if (type == QEvent::MouseMove) // the swatch holder and the preview
        showReadout(std::nullopt);
    return true;
}

void TGammaPanel::changeEvent(QEvent* event)
{
    // The font and palette changes repaint the panel.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        update();
    TBevelPanel::changeEvent(event);
}

void TGammaPanel::resizeEvent(QResizeEvent* event)
{
    TBevelPanel::resizeEvent(event);
    // Any other size is undone at once. The nested resize sends a new event, which finds the size
    // right and stops.
    if (size() != QSize(kWidth, kHeight))
        resize(kWidth, kHeight);
    update();
}

void TGammaPanel::mouseMoveEvent(QMouseEvent* event)
{
    // Moves that reach the panel itself are over its own face, outside every filtered part, so the
    // read-out shows no colour.
    showReadout(std::nullopt);
    TBevelPanel::mouseMoveEvent(event);
}
