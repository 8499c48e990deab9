/*
 * Builds the 814 screen as the CorrectionOut member of JetDyeingScreen. Its opening routine hands
 * the screen factory and the menu's codes to openDocumentScreen.
 */
#include "tkoreksikeluarjdfrm.h"

TKoreksiKeluarJDFrm::TKoreksiKeluarJDFrm(DocumentSession &session, QWidget *parent)
    : JetDyeingScreen(session, Member::CorrectionOut, parent) {}

DocumentScreen *openKoreksiKeluarJDFrm(const QString &menuItem, const QString &transactionCode,
                                       const QString &caption, const QStringList &stageCodes) {
    return openDocumentScreen([](DocumentSession &session) { return new TKoreksiKeluarJDFrm(session); },
                              menuItem, transactionCode, caption, stageCodes);
}
