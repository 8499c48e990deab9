/*
 * Builds the document screens' session object from the logged-in session data module. It copies
 * the connection, the report connection and the grid colours, and wraps the module's
 * grid-settings, font-dialog and company-header calls, and the main frame, in callbacks. The
 * documents layer reaches the data module only through these callbacks.
 */
#include "documentsessionbridge.h"

#include "documents/documentsession.h"
#include "rights/screenopening.h"
#include "core/dataset.h"
#include "session/tdmfrm.h"
#include "widgets/datagrid.h"

#include <QApplication>
#include <QMdiArea>
#include <QPointer>

std::unique_ptr<DocumentSession> makeDocumentSession(TDMFrm &session, QMdiArea *frame) {
    auto documents = std::make_unique<DocumentSession>(session.connection());
    documents->setReportConnection(session.reportConnection());
    documents->editBackground = session.vclGridEdit;
    documents->editText = session.vclGridEditFont;
    documents->readBackground = session.vclGridRead;
    documents->readText = session.vclGridReadFont;
    // Every callback captures the data module by plain pointer, so the returned object's callbacks
    // are usable only while that module lives.
    TDMFrm *dm = &session;
    documents->readGridSettings = [dm](const QString &section, DataGrid &grid) {
        dm->restoreGridLayout(section, &grid);
        dm->ProcReadIni(section, section, &grid);
    };
    documents->writeGridSettings = [dm](const QString &section, const DataGrid &grid) {
        dm->storeGridLayout(section, &grid);
        dm->ProcWtiteIni(section, section, &grid);
    };
    documents->chooseFont = [dm](const QFont &initial) {
        return dm->chooseFont(QApplication::activeWindow(), initial);
    };
    // The company lines printed on documents and lists: the session's one-row company header.
    documents->companyHeader = [dm]() {
        QVariantMap company;
        Dataset *header = dm->Perusahaan;
        // A missing, closed or empty company header gives an empty map rather than an error.
        if (!header || !header->isOpen() || header->isEmpty())
            return company;
        for (int i = 0; i < header->fieldCount(); ++i)
            company.insert(header->fieldAt(i).name(), header->fieldAt(i).value());
        return company;
    };
    // The frame is held by a guarded pointer: once the frame is destroyed, data() yields null, and
    // that null is what reaches showChildWindow.
    QPointer<QMdiArea> home(frame);
    documents->showScreen = [home](QWidget *screen) { showChildWindow(home.data(), screen); };
    return documents;
}
