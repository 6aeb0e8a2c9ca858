#pragma once
// The "Animation Speed" tool window: a stay-on-top box with the playback speed of the
// explorer's preview in percent (0 to 1000, steps of 10). It starts from the library's default
// speed; every change sets that default and reports the speed to the explorer. Escape closes
// it.

#include <QWidget>

#include <functional>

class QSpinBox;

class TFormAnimationSpeed : public QWidget {
    Q_OBJECT
public:
    explicit TFormAnimationSpeed(QWidget* parent = nullptr);
    ~TFormAnimationSpeed() override;

    // Moves the box to value (reported like a change by the user).
    void setSpeed(int value);
    int speed() const;

    QSpinBox* UpDown1 = nullptr;
    // Receives every change of the speed.
    std::function<void(int speed)> onSpeed;
    // Called when the window is destroyed.
    std::function<void()> onDestroyed;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
