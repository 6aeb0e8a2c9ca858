#pragma once
// Building the main window's menus: every item and submenu carries its name as Qt object name
// (the tests, the pending-command list and the wizard run find them by it), so the menus are
// built only through these helpers.

#include <QKeySequence>
#include <QString>

class QMenu;
class QMenuBar;
class QAction;

// A menu of the menu bar; its own action carries the name as well.
QMenu* addMenuBarMenu(QMenuBar* bar, const char* name, const QString& caption);
// A submenu of parent; its own action carries the name as well.
QMenu* addSubMenu(QMenu* parent, const char* name, const QString& caption);
// An item at the end of menu, with its shortcut when one is given.
QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {});
