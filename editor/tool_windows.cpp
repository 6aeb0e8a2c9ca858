/*
 * Gives each tool not yet provided a plain top-level window with its object name and caption,
 * holding a centred, word-wrapped label that says the tool is not available; TDrawF is that window
 * for Draw.
 */
#include "editor/tool_windows.h"

#include <QLabel>
#include <QVBoxLayout>

ToolWindowPlaceholder::ToolWindowPlaceholder(const QString& objectName, const QString& caption, const QString& what,
                                             QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    resize(420, 160);
    notice = new QLabel(what + " is not available in this version of Zoetra.", this);
    notice->setObjectName("notice");
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notice);
}

TDrawF::TDrawF(QWidget* parent) : ToolWindowPlaceholder("DrawF", "Zoetra Draw", "The Draw window", parent) {}
