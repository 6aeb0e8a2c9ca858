/*
 * Disables each command named in kPendingCommands and gives it the not-available hint, then
 * disables every submenu left with no enabled item. A name is first looked up as a tool button,
 * whose existing tooltip is extended; only when no button has that name are all actions with it
 * disabled. Every menu of the window is then walked recursively.
 */
#include "editor/pending_commands.h"

#include "editor/editor_messages.h"
#include "editor/main_window.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {

// A submenu is pending when every item in it is (separators aside).
bool wholeMenuPending(const QMenu* menu)
{
    // Stays false for a submenu with no items or only separators, so such a submenu is not
    // disabled.
    bool any = false;
    for (const QAction* item : menu->actions()) {
        if (item->isSeparator())
            continue;
        if (item->isEnabled())
            return false;
        any = true;
    }
    return any;
}

void disableSubmenusOf(QMenu* menu)
{
    for (QAction* item : menu->actions()) {
        QMenu* submenu = item->menu();
        if (submenu == nullptr)
            continue;
        // Depth first, so a nested submenu disabled here counts as a disabled item of its parent.
        disableSubmenusOf(submenu);
        if (wholeMenuPending(submenu)) {
            item->setEnabled(false);
            item->setToolTip(editormsg::NotAvailableYet);
            item->setStatusTip(editormsg::NotAvailableYet);
        }
    }
}

} // namespace

void disablePendingCommands(TZoetraF& window)
{
    const QString notAvailable = QString::fromLatin1(editormsg::NotAvailableYet);
    for (const std::string_view name : kPendingCommands) {
        const QString objectName = QString::fromLatin1(name.data(), qsizetype(name.size()));
        if (auto* button = window.findChild<QToolButton*>(objectName)) {
            button->setEnabled(false);
            const QString hint = button->toolTip();
            button->setToolTip(hint.isEmpty() ? notAvailable : hint + " (" + notAvailable.toLower() + ")");
            continue;
        }
        for (QAction* action : window.findChildren<QAction*>(objectName)) {
            action->setEnabled(false);
            action->setToolTip(notAvailable);
            action->setStatusTip(notAvailable);
        }
    }
    // Menus show their items' hints.
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        menu->setToolTipsVisible(true);
        disableSubmenusOf(menu);
    }
}
