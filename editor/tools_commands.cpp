// The Tools menu: it shows the GIF Explorer and the two video converters, windows made after this
// one and linked to it by setToolWindows.

#include "editor/main_window.h"

#include "editor/menu_items.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

void TZoetraF::buildToolsMenu(QMenuBar* bar)
{
    Tools1 = addMenuBarMenu(bar, "Tools1", "&Tools");
    GIFExplorer1 = addItem(Tools1, "GIFExplorer1", "&GIF Explorer");
    AVItoGIFconverter1 = addItem(Tools1, "AVItoGIFconverter1", "AVI to GIF converter");
    GIFtoAVIconverter1 = addItem(Tools1, "GIFtoAVIconverter1", "GIF to AVI converter");
    connect(GIFExplorer1, &QAction::triggered, this, &TZoetraF::GIFExplorer1Click);
    connect(AVItoGIFconverter1, &QAction::triggered, this, &TZoetraF::AVItoGIFconverter1Click);
    connect(GIFtoAVIconverter1, &QAction::triggered, this, &TZoetraF::GIFtoAVIconverter1Click);
}

namespace {

// Shows a tool window in front (nothing when it is not there).
void showToolWindow(QWidget* window)
{
    if (window == nullptr)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void TZoetraF::setToolWindows(QWidget* gifExplorer, QWidget* aviToGif, QWidget* gifToAvi)
{
    gifExplorer_ = gifExplorer;
    aviToGif_ = aviToGif;
    gifToAvi_ = gifToAvi;
}

void TZoetraF::GIFExplorer1Click() { showToolWindow(gifExplorer_); }

void TZoetraF::AVItoGIFconverter1Click() { showToolWindow(aviToGif_); }

void TZoetraF::GIFtoAVIconverter1Click() { showToolWindow(gifToAvi_); }
