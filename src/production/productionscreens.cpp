/*
 * Maps each production screen's class name to its opening routine, so the main window's dispatch
 * can open the screen for a menu entry. Every entry wraps a routine of the same signature in
 * documentRoutine.
 */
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

// Registers nine names. The name used for lookup is the string, so it must match what the menu
// sends; the routine it points to may have a different name (TSJMaklonFrm opens through
// openSJMaklonFrm).
void registerProductionScreens(ScreenRegistry &registry) {
    registry.registerScreen(QStringLiteral("THasilSoftConesFrm"), documentRoutine(&openHasilSoftConesFrm));
    registry.registerScreen(QStringLiteral("THasilCelupFrm"), documentRoutine(&openHasilCelupFrm));
    registry.registerScreen(QStringLiteral("THasilPengeringFrm"), documentRoutine(&openHasilPengeringFrm));
    registry.registerScreen(QStringLiteral("TPindahLokasiFrm"), documentRoutine(&openPindahLokasiFrm));
    registry.registerScreen(QStringLiteral("TPindahLokasi2Frm"), documentRoutine(&openPindahLokasi2Frm));
    registry.registerScreen(QStringLiteral("TPermintaanKoreksiFrm"), documentRoutine(&openPermintaanKoreksiFrm));
    registry.registerScreen(QStringLiteral("TPermintaanKoreksiCelupFrm"),
                            documentRoutine(&openPermintaanKoreksiCelupFrm));
    registry.registerScreen(QStringLiteral("TSJMaklonFrm"), documentRoutine(&openSJMaklonFrm));
    registry.registerScreen(QStringLiteral("TTerimaMaklonFrm"), documentRoutine(&openTerimaMaklonFrm));
}
