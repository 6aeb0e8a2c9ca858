/*
 * Creates menu-bar menus, submenus and items and gives each a Latin-1 object name, so it can later
 * be found with findChild; a menu's name is set on both the QMenu and its menuAction.
 */
#include "editor/menu_items.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

QMenu* named(QMenu* menu, const char* name)
{
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

} // namespace

QMenu* addMenuBarMenu(QMenuBar* bar, const char* name, const QString& caption)
{
    return named(bar->addMenu(caption), name);
}

QMenu* addSubMenu(QMenu* parent, const char* name, const QString& caption)
{
    return named(parent->addMenu(caption), name);
}

QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    // An empty sequence, the default, leaves the item without a shortcut.
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}
