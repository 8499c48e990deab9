#pragma once

#include "session/tdmfrm.h"

#include <QString>
#include <QVariant>

class Dataset;

// A right is granted only by "1"; "0", "Y", "T", blanks and NULL are not.
bool isRightGranted(const QVariant &value);

// The rights of the user for a menu item, from the rights rows (QMenuUser: NAMA_COMPONENT, HAK_INPUT,
// HAK_EXPORT, HAK_DESIGN) read at logon. A menu item without a row, or a closed dataset (no session), gives
// no right at all. HAK_BROWSE is kept in the database but grants nothing here.
RightsFlags lookupRights(const Dataset &menuUser, const QString &menuName);

// Whether the menu entry `menuName` is shown to the user: an entry of the standard menu always is; an entry
// the standard menu hides only with the user's "Tampil" right (HAK_TAMPIL "1") on it. A hidden menu of
// entries is shown as well when one of its entries is.
bool isEntryShown(const Dataset &menuUser, const QString &menuName);

// Whether another screen may offer to open what the entry `menuName` opens (a button leading to it): the entry
// is shown to the user and the user holds its input right. The opening of such a screen applies the same rule.
bool mayOpenEntry(const Dataset &menuUser, const QString &menuName);

// Refuses (Abort with "Maaf, anda tidak berhak membuka menu <caption> !") opening what a hidden entry opens
// for a user who is not shown that entry.
void refuseHiddenEntry(const Dataset &menuUser, const QString &menuName);

// The first step of every screen-opening routine: sets the session's rights flags from the user's row for
// `menuName`, so the screen created next reads them. A logged-on user who is not shown the entry (a hidden
// one) is refused before anything opens.
void evaluateRights(TDMFrm &session, const QString &menuName);
