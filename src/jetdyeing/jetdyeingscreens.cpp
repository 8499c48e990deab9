#include "jetdyeingscreens.h"

#include "thasiljetdyeingfrm.h"
#include "tkeluarjetdyeingfrm.h"
#include "tkoreksikeluarjdfrm.h"
#include "tkoreksimasukjdfrm.h"
#include "torderjetdyeingfrm.h"
#include "twip_jetdyeingfrm.h"

#include "rights/screenregistry.h"

namespace {

using DocumentOpener = DocumentScreen *(*)(const QString &menuItem, const QString &transactionCode,
                                           const QString &caption, const QStringList &stageCodes);

// The dispatch entry's codes are the transaction code, the menu caption and the stage code.
OpenRoutine routine(DocumentOpener open) {
    return [open](const ScreenRequest &request) -> QWidget * {
        return open(request.menuName, request.codes.value(0), request.caption, request.codes.mid(1));
    };
}

} // namespace

void registerJetdyeingScreens(ScreenRegistry &registry) {
    registry.registerScreen(QStringLiteral("TOrderJetDyeingFrm"), routine(&openOrderJetDyeingFrm));
    registry.registerScreen(QStringLiteral("THasilJetDyeingFrm"), routine(&openHasilJetDyeingFrm));
    registry.registerScreen(QStringLiteral("TKeluarJetDyeingFrm"), routine(&openKeluarJetDyeingFrm));
    registry.registerScreen(QStringLiteral("TKoreksiMasukJDFrm"), routine(&openKoreksiMasukJDFrm));
    registry.registerScreen(QStringLiteral("TKoreksiKeluarJDFrm"), routine(&openKoreksiKeluarJDFrm));
    registry.registerScreen(QStringLiteral("TWIP_JetDyeingFrm"), [](const ScreenRequest &request) -> QWidget * {
        return openWIP_JetDyeingFrm(request.menuName, request.caption, request.codes);
    });
}
