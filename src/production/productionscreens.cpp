#include "productionscreens.h"

#include "hasilcelupfrm.h"

#include "rights/screenregistry.h"

void registerProductionScreens(ScreenRegistry &registry)
{
    registry.registerScreen(QStringLiteral("THasilCelupFrm"), [](const ScreenRequest &request) -> QWidget * {
        return openHasilCelupFrm(request.menuName, request.codes.value(0), request.caption, request.codes.mid(1));
    });
}
