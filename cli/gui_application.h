#pragma once
// Painting (rendering an animation's frames) goes through QPainter, which wants a GUI
// application object; none needs a display.

#include <QGuiApplication>

#include <memory>

// A GUI application on the offscreen platform (unless QT_QPA_PLATFORM says otherwise) when
// none exists yet; null when one does. Keep the result for as long as painting goes on.
std::unique_ptr<QGuiApplication> ensureGuiApplication();
