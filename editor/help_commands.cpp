// The Help menu: the help page opened in the desktop's browser, and the About box.

#include "editor/main_window.h"

#include "editor/menu_items.h"

#include "version.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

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
    const QString helpFile = ExeDirectory + "zoetra.html";
    if (!QFileInfo(helpFile).isFile()) {
        hooks_.warning("Zoetra Help", "The help file \"" + helpFile + "\" cannot be found.");
        return;
    }
    QUrl url = QUrl::fromLocalFile(helpFile);
    url.setFragment("Zoetra");
    if (!hooks_.openUrl(url))
        hooks_.warning("Zoetra Help", "The help file \"" + helpFile +
                                          "\" could not be shown: no web browser could be started.");
}

void TZoetraF::About1Click()
{
    hooks_.message("About Zoetra", QStringLiteral("Zoetra\nVersion %1\n\nAn editor for animated GIF images.")
                                       .arg(QStringLiteral(ZOETRA_VERSION)));
}
