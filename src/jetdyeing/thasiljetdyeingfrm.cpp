/*
 * Builds the 811 result screen as the Result member of JetDyeingScreen. Its opening routine hands
 * the screen factory and the menu's codes to openDocumentScreen.
 */
#include "thasiljetdyeingfrm.h"

THasilJetDyeingFrm::THasilJetDyeingFrm(DocumentSession &session, QWidget *parent)
    : JetDyeingScreen(session, Member::Result, parent) {}

DocumentScreen *openHasilJetDyeingFrm(const QString &menuItem, const QString &transactionCode,
                                      const QString &caption, const QStringList &stageCodes) {
    return openDocumentScreen([](DocumentSession &session) { return new THasilJetDyeingFrm(session); },
                              menuItem, transactionCode, caption, stageCodes);
}
