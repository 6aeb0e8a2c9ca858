#pragma once
// The tool windows of the editor that this version does not provide yet. Each is an ordinary
// top-level window with its caption and name that says so; the Tools menu and the editor's
// commands show them like the real windows.

#include <QWidget>

class QLabel;

class ToolWindowPlaceholder : public QWidget {
    Q_OBJECT
public:
    // objectName is the window's name (for example "GIFExplorerF"); what names the tool in
    // the notice ("The GIF Explorer").
    ToolWindowPlaceholder(const QString& objectName, const QString& caption, const QString& what,
                          QWidget* parent = nullptr);

    QLabel* notice = nullptr;
};

class TDrawF : public ToolWindowPlaceholder {
    Q_OBJECT
public:
    explicit TDrawF(QWidget* parent = nullptr);
};
