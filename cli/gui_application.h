#pragma once
// The Qt application that painting needs: QPainter draws text and shapes only while a
// QGuiApplication exists. zoetra-cli starts one on the offscreen platform (unless
// QT_QPA_PLATFORM names another), so no display is needed.

#include <QGuiApplication>

#include <memory>

// A new application when none runs yet; nothing when one does.
std::unique_ptr<QGuiApplication> ensureGuiApplication();
