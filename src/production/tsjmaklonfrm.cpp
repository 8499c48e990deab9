/*
 * Builds the 797 dispatch screen as a TollDyeingScreen with the receipt flag off and browse view
 * "SJMaklonFrm", opened through openDocumentScreen by a factory that creates it on the supplied
 * session.
 */
#include "tsjmaklonfrm.h"

TSJMaklonFrm::TSJMaklonFrm(DocumentSession &session, QWidget *parent)
    : TollDyeingScreen(session, false, QStringLiteral("SJMaklonFrm"), parent) {}

DocumentScreen *openSJMaklonFrm(const QString &menuItem, const QString &transactionCode,
                                const QString &caption, const QStringList &stageCodes) {
    return openDocumentScreen([](DocumentSession &session) { return new TSJMaklonFrm(session); }, menuItem,
                              transactionCode, caption, stageCodes);
}
