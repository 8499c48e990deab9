#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QMdiArea;
class QWidget;
class TDMFrm;

// A call of a screen-opening routine: the session, the main frame that hosts child windows (nullptr gives
// top-level windows, as in tests), the menu item's component name (the key of the user's rights), its caption
// (with its hotkey marker) and the codes of its dispatch entry.
struct ScreenRequest {
    TDMFrm *session = nullptr;
    QMdiArea *frame = nullptr;
    QString menuName;
    QString caption;
    QStringList codes;
};

// An opening routine: opens (or shows again) the screen and returns it; nullptr when nothing was opened.
using OpenRoutine = std::function<QWidget *(const ScreenRequest &request)>;

// The opening routines by screen class name ("THasilCelupFrm"). Each screen area registers its routines in a
// function `void register<Area>Screens(ScreenRegistry &)` declared in src/<area>/<area>screens.h; the
// application calls every such function at start-up. The main window's menu opens screens only through here.
class ScreenRegistry {
public:
    // The application's registry.
    static ScreenRegistry &instance();

    // Registers (or replaces) the routine of a screen class.
    void registerScreen(const QString &screenClass, OpenRoutine routine);
    bool isRegistered(const QString &screenClass) const;
    QStringList registeredScreens() const;

    // Calls the routine of `screenClass`. A class with no routine yet shows screenNotAvailableMessage and
    // returns nullptr.
    QWidget *open(const QString &screenClass, const ScreenRequest &request) const;
    // Opens what the dispatch entry `name` opens, as its menu entry does: the request carries the entry's
    // name, `caption` and the entry's codes (with the caption where they name it); `session` and `frame` as
    // in ScreenRequest. Nullptr for an unknown entry, an entry without a screen, or nothing opened.
    QWidget *openEntry(const QString &name, const QString &caption, TDMFrm *session = nullptr,
                       QMdiArea *frame = nullptr) const;

private:
    QHash<QString, OpenRoutine> mRoutines;
};

// "Maaf, layar <caption without hotkey marker> belum tersedia !"
QString screenNotAvailableMessage(const QString &caption);
