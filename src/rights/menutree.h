#pragma once

#include <QString>
#include <QVector>

// One item of the main window's menu: its component name (the key of every user's rights rows), its caption
// with the hotkey marker "&" where it has one, its shortcut key (empty when none), its group index (stored
// as the level of the item in the menu types), whether it is shown, and its sub-items. A caption "-" makes
// the item a separator.
struct MenuEntry {
    QString name;
    QString caption;
    QString shortcut;
    int groupIndex = 1;
    bool visible = true;
    QVector<MenuEntry> children;

    bool isSeparator() const { return caption == QLatin1String("-"); }
};

// The main window's menu bar, top-level menus first, each with its items in the order the window shows them.
const QVector<MenuEntry> &mainMenuTree();

// Every menu item of the main window, depth first in menu order, top-level menus, separators and hidden
// items included: the list from which a menu type's item rows are generated.
QVector<const MenuEntry *> mainMenuItemsInOrder();

// The item of that component name, or nullptr.
const MenuEntry *findMenuEntry(const QString &name);

// A caption without its first hotkey marker ("C&lose" gives "Close"): the screen title of a menu entry.
QString captionWithoutHotkey(const QString &caption);

// The two-character code that the item-master and location entries carry at the start of their caption
// ("10. WIP SoftCone" gives "10"), taken after the hotkey marker is removed.
QString codeFromCaption(const QString &caption);
