#pragma once
// Reaching the frames of the main window's strip in tests: where a frame is drawn (in the
// strip's content, independent of scrolling), clicks on it and its popup menu.

#include "editor/frame_strip.h"
#include "editor/main_window.h"

#include <QScrollBar>
#include <QTest>

// Top-left corner of frame index in the strip's content.
inline QPoint stripFramePos(const TZoetraF& window, int index)
{
    const QRect shown = window.ScrollBoxSource->frameRect(index);
    return shown.topLeft() + QPoint(window.ScrollBoxSource->horizontalScrollBar()->value(), 0);
}

// A click at at (frame pixels from its top-left corner) on frame index of the strip.
inline void clickStripFrame(TZoetraF& window, int index, QPoint at = QPoint(3, 3),
                            Qt::KeyboardModifiers modifiers = {})
{
    window.ScrollBoxSource->scrollTo(window.ScrollBoxSource->model()->index(index, 0));
    QTest::mouseClick(window.FrameStrip, Qt::LeftButton, modifiers, window.ScrollBoxSource->frameRect(index).topLeft() + at);
}

// The popup menu asked for on frame index of the strip, at at from its top-left corner.
inline void popupOnStripFrame(TZoetraF& window, int index, QPoint at = QPoint(2, 2))
{
    const QPoint pos = window.ScrollBoxSource->frameRect(index).topLeft() + at;
    emit window.ScrollBoxSource->frameContextMenu(index, window.FrameStrip->mapToGlobal(pos));
}
