/*
 * Implements a small tool window that stays on top and holds one spin box for the animation speed
 * in percent. Each change is written straight into GIFDefaults().AnimationSpeed and passed to
 * onSpeed; destruction calls onDestroyed.
 */
#include "explorer/animation_speed_window.h"

#include "explorer/model/explorer_messages.h"
#include "gif/gif_defaults.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

TFormAnimationSpeed::TFormAnimationSpeed(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("FormAnimationSpeed");
    setWindowTitle(explorermsg::SpeedCaption);
    auto* label = new QLabel(explorermsg::SpeedLabel, this);
    UpDown1 = new QSpinBox(this);
    UpDown1->setObjectName("UpDown1");
    UpDown1->setRange(0, 1000);
    UpDown1->setSingleStep(10);
    UpDown1->setGroupSeparatorShown(false);
    UpDown1->setWrapping(false);
    UpDown1->setSuffix(" %");
    // The spin box's line edit takes at most six characters, enough for "1000 %".
    UpDown1->findChild<QLineEdit*>()->setMaxLength(6); // four digits and the suffix
    label->setBuddy(UpDown1);
    UpDown1->setValue(GIFDefaults().AnimationSpeed);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(UpDown1);
    // Fires only when the value actually changes, so a setSpeed call with the current value
    // neither writes the defaults nor calls onSpeed.
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int value) {
        GIFDefaults().AnimationSpeed = value;
        if (onSpeed)
            onSpeed(value);
    });
    adjustSize();
}

TFormAnimationSpeed::~TFormAnimationSpeed()
{
    // Lets the owner drop its pointer to this window when it is destroyed.
    if (onDestroyed)
        onDestroyed();
}

void TFormAnimationSpeed::setSpeed(int value) { UpDown1->setValue(value); }

int TFormAnimationSpeed::speed() const { return UpDown1->value(); }

void TFormAnimationSpeed::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window; every other key gets the default handling.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
