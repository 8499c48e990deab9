/*
 * Builds the 812 issue screen as the Issue member of JetDyeingScreen. Its opening routine hands
 * the screen factory and the menu's codes to openDocumentScreen.
 */
#include "tkeluarjetdyeingfrm.h"

TKeluarJetDyeingFrm::TKeluarJetDyeingFrm(DocumentSession &session, QWidget *parent)
    : JetDyeingScreen(session, Member::Issue, parent) {}

DocumentScreen *openKeluarJetDyeingFrm(const QString &menuItem, const QString &transactionCode,
                                       const QString &caption, const QStringList &stageCodes) {
    return openDocumentScreen([](DocumentSession &session) { return new TKeluarJetDyeingFrm(session); },
                              menuItem, transactionCode, caption, stageCodes);
}
