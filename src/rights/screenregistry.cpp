#include "screenregistry.h"

#include "menutree.h"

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

QStringList ScreenRegistry::registeredScreens() const {
    QStringList names = mRoutines.keys();
    names.sort();
    return names;
}

QWidget *ScreenRegistry::open(const QString &screenClass, const ScreenRequest &request) const {
    const auto routine = mRoutines.constFind(screenClass);
    if (routine == mRoutines.constEnd() || !*routine) {
        showMessage(screenNotAvailableMessage(request.caption));
        return nullptr;
    }
    return (*routine)(request);
}

QString screenNotAvailableMessage(const QString &caption) {
    return QStringLiteral("Maaf, layar %1 belum tersedia !").arg(captionWithoutHotkey(caption));
}
