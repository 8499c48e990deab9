/*
 * Builds the 813 screen as the CorrectionIn member of JetDyeingScreen. Its opening routine hands
 * the screen factory and the menu's codes to openDocumentScreen.
 */
#include "tkoreksimasukjdfrm.h"

TKoreksiMasukJDFrm::TKoreksiMasukJDFrm(DocumentSession &session, QWidget *parent)
    : JetDyeingScreen(session, Member::CorrectionIn, parent) {}

DocumentScreen *openKoreksiMasukJDFrm(const QString &menuItem, const QString &transactionCode,
                                      const QString &caption, const QStringList &stageCodes) {
    return openDocumentScreen([](DocumentSession &session) { return new TKoreksiMasukJDFrm(session); },
                              menuItem, transactionCode, caption, stageCodes);
}
