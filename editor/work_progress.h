#pragma once
// Progress of long work in the main window (opening an animation, assembling, saving), with a
// working Cancel.
//
// Short work shows nothing: the window appears only when the work has taken half a second, so
// opening a small file does not flash a dialog. The work calls step() after each piece; step()
// lets the window repaint and answer the Cancel button (the main window is blocked while the
// progress window is up, so nothing else can change the frames under the work) and returns
// false once the person cancelled. The window closes with this object, on every path.
//
// A test (or a caller without a screen) gives a hook instead: it is asked at every step and its
// answer is step()'s, and no window is made.

#include <QString>

#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

// Thrown from a callback of work that offers no stop of its own (the assembly's frameReduced)
// when the person cancelled; caught where the work was started. Not a std::exception, so no
// error handler on the way takes it for a failure.
struct WorkCancelled {};

class WorkProgress {
public:
    // Told (what, done, total) at every step; returns false to cancel.
    using Hook = std::function<bool(const QString& what, int done, int total)>;

    WorkProgress(QWidget* parent, QString what, Hook hook = {});
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // done of total pieces are finished; false when the work is to stop (cancelled).
    bool step(int done, int total);

    // The time before the window appears.
    static constexpr int kShowAfterMilliseconds = 500;

private:
    QString what_;
    Hook hook_;
    std::unique_ptr<QProgressDialog> dialog_;
};
