/*
 * Maps the component name of each jet-dyeing screen to the routine that builds it, so the screen
 * registry can open any of the six screens by name. The five document screens share one routine
 * shape.
 */
#include "jetdyeingscreens.h"

#include "thasiljetdyeingfrm.h"
#include "tkeluarjetdyeingfrm.h"
#include "tkoreksikeluarjdfrm.h"
#include "tkoreksimasukjdfrm.h"
#include "torderjetdyeingfrm.h"
#include "twip_jetdyeingfrm.h"

#include "rights/screenregistry.h"

void registerJetdyeingScreens(ScreenRegistry &registry) {
    registry.registerScreen(QStringLiteral("TOrderJetDyeingFrm"), documentRoutine(&openOrderJetDyeingFrm));
    registry.registerScreen(QStringLiteral("THasilJetDyeingFrm"), documentRoutine(&openHasilJetDyeingFrm));
    registry.registerScreen(QStringLiteral("TKeluarJetDyeingFrm"), documentRoutine(&openKeluarJetDyeingFrm));
    registry.registerScreen(QStringLiteral("TKoreksiMasukJDFrm"), documentRoutine(&openKoreksiMasukJDFrm));
    registry.registerScreen(QStringLiteral("TKoreksiKeluarJDFrm"), documentRoutine(&openKoreksiKeluarJDFrm));
    // The WIP screen's opening routine takes no transaction code, so it cannot go through
    // documentRoutine. This lambda passes only the request's menu name, caption and codes.
    registry.registerScreen(QStringLiteral("TWIP_JetDyeingFrm"), [](const ScreenRequest &request) -> QWidget * {
        return openWIP_JetDyeingFrm(request.menuName, request.caption, request.codes);
    });
}
