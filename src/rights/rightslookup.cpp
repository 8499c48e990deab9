/*
 * Reads a user's menu rights from the rights dataset and combines them with the menu tree to
 * decide whether an entry may be shown or opened. lookupRights and hasShowRight scan the dataset's
 * columns by name for the row whose component matches. isShown walks the menu tree, so a hidden
 * menu counts as shown when any non-separator descendant is shown. evaluateRights ties the two
 * together for the screen-opening routines: it refuses first, then stores the flags in the
 * session.
 */
#include "rightslookup.h"

#include "menutree.h"

#include "core/dataset.h"
#include "core/dberror.h"

// The test is a string comparison, so a numeric 1 and the text "1" both grant the right.
bool isRightGranted(const QVariant &value) {
    return !value.isNull() && value.toString() == QLatin1String("1");
}

RightsFlags lookupRights(const Dataset &menuUser, const QString &menuName) {
    RightsFlags flags;
    if (!menuUser.isOpen())
        return flags;
    const QStringList fields = menuUser.fieldNames();
    const int component = fields.indexOf(QStringLiteral("nama_component"));
    if (component < 0)
        return flags;
    // Only the first matching row counts; later rows with the same name are ignored. A missing
    // rights column makes that one right false and leaves the others as read.
    for (int row = 0; row < menuUser.rowCount(); ++row) {
        if (menuUser.valueAt(row, component).toString() != menuName)
            continue;
        auto granted = [&](const char *column) {
            const int index = fields.indexOf(QString::fromLatin1(column));
            return index >= 0 && isRightGranted(menuUser.valueAt(row, index));
        };
        flags.inputRight = granted("hak_input");
        flags.designRight = granted("hak_design");
        flags.exportRight = granted("hak_export");
        break;
    }
    return flags;
}

namespace {

// Unlike lookupRights, this denies outright when either the component column or the hak_tampil
// column is missing.
bool hasShowRight(const Dataset &menuUser, const QString &menuName) {
    if (!menuUser.isOpen())
        return false;
    const QStringList fields = menuUser.fieldNames();
    const int component = fields.indexOf(QStringLiteral("nama_component"));
    const int shown = fields.indexOf(QStringLiteral("hak_tampil"));
    if (component < 0 || shown < 0)
        return false;
    for (int row = 0; row < menuUser.rowCount(); ++row) {
        if (menuUser.valueAt(row, component).toString() == menuName)
            return isRightGranted(menuUser.valueAt(row, shown));
    }
    return false;
}

// Checks three things in order: the entry's own flag, the user's show right on the entry, then any
// non-separator child, recursively. For example, the hidden JetDyeing1 menu is shown when the user
// holds the show right on its hidden child HasilJetDyeing1.
bool isShown(const Dataset &menuUser, const MenuEntry &entry) {
    if (entry.visible)
        return true;
    if (hasShowRight(menuUser, entry.name))
        return true;
    for (const MenuEntry &child : entry.children) {
        if (!child.isSeparator() && isShown(menuUser, child))
            return true;
    }
    return false;
}

} // namespace

// A name not found in the menu tree counts as shown, so banner buttons and operations without a
// menu item are never refused here.
bool isEntryShown(const Dataset &menuUser, const QString &menuName) {
    const MenuEntry *entry = findMenuEntry(menuName);
    return !entry || isShown(menuUser, *entry);
}

bool mayOpenEntry(const Dataset &menuUser, const QString &menuName) {
    return isEntryShown(menuUser, menuName) && lookupRights(menuUser, menuName).inputRight;
}

// Reached only for names that are in the tree, since isEntryShown treats any other name as shown.
// The message uses the caption without its hotkey marker, for example "Info Mutasi Stok 2".
void refuseHiddenEntry(const Dataset &menuUser, const QString &menuName) {
    if (isEntryShown(menuUser, menuName))
        return;
    const MenuEntry *entry = findMenuEntry(menuName);
    throw Abort(QStringLiteral("Maaf, anda tidak berhak membuka menu %1 !")
                    .arg(captionWithoutHotkey(entry ? entry->caption : menuName)));
}

void evaluateRights(TDMFrm &session, const QString &menuName) {
    // Without a logged-on user nothing can be read anyway; the screen opens without rights.
    if (session.isConnected())
        refuseHiddenEntry(*session.QMenuUser, menuName);
    // Runs only when no Abort was thrown. Without a connection it still runs, reading whatever
    // QMenuUser holds.
    session.rights() = lookupRights(*session.QMenuUser, menuName);
}
