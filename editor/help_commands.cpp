// The Help menu: the help page in the program's own help window, and the About box.

#include "editor/main_window.h"

#include "editor/help_window.h"
#include "editor/menu_items.h"

#include "version.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

// Builds the Help menu and connects its two items; F1 opens the contents.
void TZoetraF::buildHelpMenu(QMenuBar* bar)
{
    Help1 = addMenuBarMenu(bar, "Help1", "&Help");
    Contents1 = addItem(Help1, "Contents1", "&Contents", QKeySequence(Qt::Key_F1));
    Help1->addSeparator();
    About1 = addItem(Help1, "About1", "&About");
    connect(Contents1, &QAction::triggered, this, &TZoetraF::Contents1Click);
    connect(About1, &QAction::triggered, this, &TZoetraF::About1Click);
}

void TZoetraF::Contents1Click()
{
    // ExeDirectory must end with a separator, since the candidate paths are appended to it
    // directly.
    const QString page = findHelpPage(ExeDirectory);
    if (page.isEmpty()) {
        // The warning lists every place searched, in search order.
        hooks_.warning("Zoetra Help", "The help file \"zoetra.html\" cannot be found in " +
                                          helpPageCandidates(ExeDirectory).join(", ") + ".");
        return;
    }
    // Made once, as a child of the main window, and reused by later requests.
    if (HelpWindow == nullptr)
        HelpWindow = new THelpWindow(this);
    HelpWindow->showPage(page, "Zoetra");
}

void TZoetraF::About1Click()
{
    hooks_.message("About Zoetra", QStringLiteral("Zoetra\nVersion %1\n\nAn editor for animated GIF images.")
                                       .arg(QStringLiteral(ZOETRA_VERSION)));
}
