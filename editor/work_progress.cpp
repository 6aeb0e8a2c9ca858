#include "editor/work_progress.h"

#include <QProgressDialog>

#include <algorithm>

WorkProgress::WorkProgress(QWidget* parent, QString what, Hook hook) : what_(std::move(what)), hook_(std::move(hook))
{
    if (hook_)
        return;
    dialog_ = std::make_unique<QProgressDialog>(what_, QStringLiteral("Cancel"), 0, 1, parent);
    dialog_->setWindowTitle(QStringLiteral("Zoetra"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(kShowAfterMilliseconds);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0); // the clock of the half second starts here
}

WorkProgress::~WorkProgress() = default;

bool WorkProgress::step(int done, int total)
{
    if (hook_)
        return hook_(what_, done, total);
    if (dialog_->maximum() != total)
        dialog_->setMaximum(total);
    // Shown once the work has taken (or will take) half a second; from then on setValue handles
    // the events waiting (paint, Cancel), while the window blocks the rest of the program.
    dialog_->setValue(std::clamp(done, 0, total));
    return !dialog_->wasCanceled();
}
