#pragma once
// What the subcommands that paint share: a GUI application for QPainter (on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise, so no display is needed) and colours written
// as RRGGBB.

#include "platform/color.h"

#include <QGuiApplication>

#include <memory>
#include <string>

// A new application when none runs yet; nothing when one does.
std::unique_ptr<QGuiApplication> ensureGuiApplication();

// Six hex digits RRGGBB; false (colour untouched) for anything else.
bool parseColor(const std::string& text, TColor& color);
