#pragma once
// The bold, centred heading of a converter window's panel ("AVI animation", "GIF animation").

#include <QString>

class QLabel;
class QWidget;

QLabel* makePanelHeading(const QString& text, QWidget* parent);
