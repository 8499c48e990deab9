/*
 * Wraps each period and administration screen's constructor in one of three opening helpers and
 * registers the routines under their class names. Single-instance screens keep their open widget
 * in a file-level QPointer passed to openSingleInstanceScreen. Child screens go through
 * openChildScreen without such a pointer. The unpost list is shown through openModalScreen.
 */
#include "periodscreens.h"

#include "tdaftarunpostfrm.h"
#include "thakmenufrm.h"
#include "tinfosemuaitemfrm.h"
#include "ttipemenufrm.h"
#include "tprosesawaltahunfrm.h"
#include "tpermintaanunpostfrm.h"
#include "tunpostfrm.h"

#include "rights/screenopening.h"

#include <QMdiArea>
#include <QPointer>

namespace {

// QPointer clears itself when the widget it watches is destroyed, so a closed screen leaves a null
// here rather than a dangling pointer.
QPointer<QWidget> yearStartInstance;
QPointer<QWidget> menuTypeInstance;
QPointer<QWidget> userRightsInstance;
QPointer<QWidget> allItemsInstance;

} // namespace

QWidget *openProsesAwalTahunFrm(const ScreenRequest &request) {
    return openSingleInstanceScreen(request, yearStartInstance, [](const ScreenRequest &r) -> QWidget * {
        return new TProsesAwalTahunFrm(*r.session);
    });
}

QWidget *openTipeMenuFrm(const ScreenRequest &request) {
    return openSingleInstanceScreen(request, menuTypeInstance, [](const ScreenRequest &r) -> QWidget * {
        return new TTipeMenuFrm(*r.session);
    });
}

QWidget *openHakMenuFrm(const ScreenRequest &request) {
    return openSingleInstanceScreen(request, userRightsInstance, [](const ScreenRequest &r) -> QWidget * {
        return new THakMenuFrm(*r.session);
    });
}

QWidget *openInfoSemuaItemFrm(const ScreenRequest &request) {
    return openSingleInstanceScreen(
        request, allItemsInstance,
        [](const ScreenRequest &r) -> QWidget * { return new TInfoSemuaItemFrm(*r.session); }, false);
}

QWidget *openPermintaanUnpostFrm(const ScreenRequest &request) {
    return openChildScreen(
        request, [](const ScreenRequest &r) -> QWidget * { return new TPermintaanUnpostFrm(*r.session); });
}

QWidget *openUnpostFrm(const ScreenRequest &request) {
    return openChildScreen(
        request, [](const ScreenRequest &r) -> QWidget * { return new TUnpostFrm(*r.session); });
}

int openDaftarUnpostFrm(const ScreenRequest &request) {
    return openModalScreen(request, [](const ScreenRequest &r) -> QWidget * {
        // The dialog is parented to the window of the requesting frame when there is one, and to
        // nothing otherwise.
        return new TDaftarUnpostFrm(*r.session, r.frame ? r.frame->window() : nullptr);
    });
}

void registerPeriodScreens(ScreenRegistry &registry) {
    // The registered names are the keys under which the registry finds each opening routine.
    registry.registerScreen(QStringLiteral("TPermintaanUnpostFrm"), openPermintaanUnpostFrm);
    registry.registerScreen(QStringLiteral("TUnpostFrm"), openUnpostFrm);
    registry.registerScreen(QStringLiteral("TProsesAwalTahunFrm"), openProsesAwalTahunFrm);
    registry.registerScreen(QStringLiteral("TTipeMenuFrm"), openTipeMenuFrm);
    registry.registerScreen(QStringLiteral("THakMenuFrm"), openHakMenuFrm);
    registry.registerScreen(QStringLiteral("TInfoSemuaItemFrm"), openInfoSemuaItemFrm);
    // The registry takes routines that return a widget, while the modal routine returns its dialog
    // result; this wrapper runs it and returns null because no widget stays open.
    registry.registerScreen(QStringLiteral("TDaftarUnpostFrm"), [](const ScreenRequest &request) -> QWidget * {
        openDaftarUnpostFrm(request);
        return nullptr;
    });
}
