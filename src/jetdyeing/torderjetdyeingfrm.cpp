/*
 * Builds the 810 order screen as the Order member of JetDyeingScreen. Its opening routine hands
 * the screen factory and the menu's codes to openDocumentScreen.
 */
#include "torderjetdyeingfrm.h"

TOrderJetDyeingFrm::TOrderJetDyeingFrm(DocumentSession &session, QWidget *parent)
    : JetDyeingScreen(session, Member::Order, parent) {}

DocumentScreen *openOrderJetDyeingFrm(const QString &menuItem, const QString &transactionCode,
                                      const QString &caption, const QStringList &stageCodes) {
    return openDocumentScreen([](DocumentSession &session) { return new TOrderJetDyeingFrm(session); },
                              menuItem, transactionCode, caption, stageCodes);
}
