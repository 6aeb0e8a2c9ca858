#include "video/panel_heading.h"

#include <QLabel>

// Returns a bold, centred label owned by parent; the caller places it in a layout.
QLabel* makePanelHeading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
