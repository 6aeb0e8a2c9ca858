#pragma once
// The mouse events every control of the Draw window reports as signals: a press, a move and a
// release with the button, the modifier keys and the position in the control, and a click (a
// left press and release both inside the control). Controls derive from it and override the
// handlers to do their own part first.

#include <QWidget>

class TMouseControl : public QWidget {
    Q_OBJECT
public:
    explicit TMouseControl(QWidget* parent = nullptr) : QWidget(parent) {}

signals:
    void onClick();
    void onMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void onMouseMove(Qt::KeyboardModifiers modifiers, int x, int y);
    void onMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool leftPressed_ = false;
};
