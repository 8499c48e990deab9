/*
 * Builds the 798 receipt screen as a TollDyeingScreen with the receipt flag on and browse view
 * "TerimaMaklonFrm", opened through openDocumentScreen by a factory that creates it on the
 * supplied session.
 */
#include "tterimamaklonfrm.h"

TTerimaMaklonFrm::TTerimaMaklonFrm(DocumentSession &session, QWidget *parent)
    : TollDyeingScreen(session, true, QStringLiteral("TerimaMaklonFrm"), parent) {}

DocumentScreen *openTerimaMaklonFrm(const QString &menuItem, const QString &transactionCode,
                                    const QString &caption, const QStringList &stageCodes) {
    return openDocumentScreen([](DocumentSession &session) { return new TTerimaMaklonFrm(session); },
                              menuItem, transactionCode, caption, stageCodes);
}
