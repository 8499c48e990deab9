/*
 * Maps each master-data screen name to the function that builds its window, through one of three
 * shared openers. The master screens and the child screen hand their new widget back to the
 * caller. The item-kind dialog runs modally and returns its dialog result instead. At registration
 * that function is wrapped so the registry still receives a widget-returning function.
 */
#include "masterscreens.h"

#include "tdaftarwarnafrm.h"
#include "tjenistransaksifrm.h"
#include "tjnsbarangfrm.h"
#include "torganisasifrm.h"
#include "torganisasiitemfrm.h"
#include "torganisasilokasifrm.h"
#include "trekananfrm.h"

#include "rights/menutree.h"
#include "rights/screenopening.h"

#include <QMdiArea>

QWidget *openOrganisasiItemFrm(const ScreenRequest &request) {
    return openMasterScreen(request, [](const ScreenRequest &r) -> QWidget * {
        return new TOrganisasiItemFrm(*r.session, codeFromCaption(r.caption));
    });
}

QWidget *openOrganisasiLokasiFrm(const ScreenRequest &request) {
    return openMasterScreen(request, [](const ScreenRequest &r) -> QWidget * {
        return new TOrganisasiLokasiFrm(*r.session, codeFromCaption(r.caption));
    });
}

QWidget *openRekananFrm(const ScreenRequest &request) {
    return openMasterScreen(request, [](const ScreenRequest &r) -> QWidget * {
        // QList::value(0) yields an empty QString when the entry carries no codes, so the screen
        // is then built with an empty kind instead of failing.
        return new TRekananFrm(*r.session, r.codes.value(0));
    });
}

QWidget *openJenisTransaksiFrm(const ScreenRequest &request) {
    // The third argument false is the only difference from the other master openers here; the
    // other three use the opener's default.
    return openMasterScreen(
        request, [](const ScreenRequest &r) -> QWidget * { return new TJenisTransaksiFrm(*r.session); },
        false);
}

QWidget *openOrganisasiFrm(const ScreenRequest &request) {
    return openMasterScreen(
        request, [](const ScreenRequest &r) -> QWidget * { return new TOrganisasiFrm(*r.session); });
}

QWidget *openDaftarWarnaFrm(const ScreenRequest &request) {
    return openChildScreen(
        request, [](const ScreenRequest &r) -> QWidget * { return new TDaftarWarnaFrm(*r.session); });
}

int openJnsBarangFrm(const ScreenRequest &request) {
    return openModalScreen(request, [](const ScreenRequest &r) -> QWidget * {
        // The dialog is parented to the top-level window of the requesting frame, or has no parent
        // when the request has no frame.
        return new TJnsBarangFrm(*r.session, r.frame ? r.frame->window() : nullptr);
    });
}

void registerMasterScreens(ScreenRegistry &registry) {
    registry.registerScreen(QStringLiteral("TOrganisasiItemFrm"), openOrganisasiItemFrm);
    registry.registerScreen(QStringLiteral("TOrganisasiLokasiFrm"), openOrganisasiLokasiFrm);
    registry.registerScreen(QStringLiteral("TRekananFrm"), openRekananFrm);
    registry.registerScreen(QStringLiteral("TJenisTransaksiFrm"), openJenisTransaksiFrm);
    registry.registerScreen(QStringLiteral("TOrganisasiFrm"), openOrganisasiFrm);
    registry.registerScreen(QStringLiteral("TDaftarWarnaFrm"), openDaftarWarnaFrm);
    // The registry stores widget-returning functions, so this wrapper runs the modal dialog, drops
    // its Accepted/Rejected result and returns nullptr.
    registry.registerScreen(QStringLiteral("TJnsBarangFrm"), [](const ScreenRequest &request) -> QWidget * {
        openJnsBarangFrm(request);
        return nullptr;
    });
}
