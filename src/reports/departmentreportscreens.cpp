/*
 * Registers four report screens under their class names; each registered callable turns a
 * ScreenRequest into a call of that screen's opening routine with the request's menu name, caption
 * and codes.
 */
#include "departmentreportscreens.h"

#include "tlapkeluargwfrm.h"
#include "tlapmutstokdyeingfrm.h"
#include "tlapmutstokgwfrm.h"
#include "tlapproduksifrm.h"

#include "rights/screenregistry.h"

void registerDepartmentReportScreens(ScreenRegistry &registry) {
    const auto add = [&registry](const char *screen, PeriodInfoScreen *(*open)(const QString &, const QString &,
                                                                              const QStringList &)) {
        // The function pointer is captured by value, so the registered callable does not depend on
        // `add` or its parameters once this function returns.
        registry.registerScreen(QString::fromLatin1(screen), [open](const ScreenRequest &request) -> QWidget * {
            return open(request.menuName, request.caption, request.codes);
        });
    };
    add("TLapProduksiFrm", &openLapProduksiFrm);
    add("TLapMutStokDyeingFrm", &openLapMutStokDyeingFrm);
    add("TLapMutStokGWFrm", &openLapMutStokGWFrm);
    add("TLapKeluarGWFrm", &openLapKeluarGWFrm);
}
