#include "productionscreens.h"

#include "hasilcelupfrm.h"
#include "hasilpengeringfrm.h"
#include "hasilsoftconesfrm.h"
#include "permintaankoreksicelupfrm.h"
#include "permintaankoreksifrm.h"
#include "pindahlokasi2frm.h"
#include "pindahlokasifrm.h"
#include "tsjmaklonfrm.h"
#include "tterimamaklonfrm.h"

#include "rights/screenregistry.h"

namespace {

using DocumentOpener = DocumentScreen *(*)(const QString &menuItem, const QString &transactionCode,
                                           const QString &caption, const QStringList &stageCodes);

// The dispatch entry's codes are the transaction code followed by the stage codes (and, for 799, the mode).
OpenRoutine routine(DocumentOpener open) {
    return [open](const ScreenRequest &request) -> QWidget * {
        return open(request.menuName, request.codes.value(0), request.caption, request.codes.mid(1));
    };
}

} // namespace

void registerProductionScreens(ScreenRegistry &registry) {
    registry.registerScreen(QStringLiteral("THasilSoftConesFrm"), routine(&openHasilSoftConesFrm));
    registry.registerScreen(QStringLiteral("THasilCelupFrm"), routine(&openHasilCelupFrm));
    registry.registerScreen(QStringLiteral("THasilPengeringFrm"), routine(&openHasilPengeringFrm));
    registry.registerScreen(QStringLiteral("TPindahLokasiFrm"), routine(&openPindahLokasiFrm));
    registry.registerScreen(QStringLiteral("TPindahLokasi2Frm"), routine(&openPindahLokasi2Frm));
    registry.registerScreen(QStringLiteral("TPermintaanKoreksiFrm"), routine(&openPermintaanKoreksiFrm));
    registry.registerScreen(QStringLiteral("TPermintaanKoreksiCelupFrm"),
                            routine(&openPermintaanKoreksiCelupFrm));
    registry.registerScreen(QStringLiteral("TSJMaklonFrm"), routine(&openSJMaklonFrm));
    registry.registerScreen(QStringLiteral("TTerimaMaklonFrm"), routine(&openTerimaMaklonFrm));
}
