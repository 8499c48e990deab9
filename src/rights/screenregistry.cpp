/*
 * Keeps one table from screen class name to opening routine and opens screens through it. Routines
 * are registered once into the instance held by instance() and looked up by open(). openEntry
 * turns a dispatch entry into a ScreenRequest and then goes through open(), so a menu entry and a
 * direct call reach the same routine.
 */
#include "screenregistry.h"

#include "dispatchtable.h"
#include "menutree.h"
#include "rightslookup.h"

#include "core/prompt.h"

ScreenRegistry &ScreenRegistry::instance() {
    static ScreenRegistry registry;
    return registry;
}

void ScreenRegistry::registerScreen(const QString &screenClass, OpenRoutine routine) {
    mRoutines.insert(screenClass, std::move(routine));
}

bool ScreenRegistry::isRegistered(const QString &screenClass) const {
    return mRoutines.contains(screenClass);
}

// QHash keys come in no fixed order, so they are sorted to give a stable list.
QStringList ScreenRegistry::registeredScreens() const {
    QStringList names = mRoutines.keys();
    names.sort();
    return names;
}

QWidget *ScreenRegistry::open(const QString &screenClass, const ScreenRequest &request) const {
    const auto routine = mRoutines.constFind(screenClass);
    // An empty std::function is treated like a missing one, so it is never called.
    if (routine == mRoutines.constEnd() || !*routine) {
        showMessage(screenNotAvailableMessage(request.caption));
        return nullptr;
    }
    return (*routine)(request);
}

QWidget *ScreenRegistry::openEntry(const QString &name, const QString &caption, TDMFrm *session,
                                   QMdiArea *frame) const {
    const DispatchEntry *entry = findDispatchEntry(name);
    if (!entry || entry->screenClass.isEmpty())
        return nullptr;
    // A hidden entry opens only for a user it is shown to, whatever the screen's routine looks up.
    if (session && session->isConnected() && session->QMenuUser)
        refuseHiddenEntry(*session->QMenuUser, name);
    ScreenRequest request;
    request.session = session;
    request.frame = frame;
    request.menuName = name;
    request.caption = caption;
    request.codes = resolvedCodes(*entry, caption);
    return open(entry->screenClass, request);
}

QString screenNotAvailableMessage(const QString &caption) {
    return QStringLiteral("Maaf, layar %1 belum tersedia !").arg(captionWithoutHotkey(caption));
}
