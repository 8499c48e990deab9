#pragma once

#include <memory>

class DocumentSession;
class QMdiArea;
class TDMFrm;

// The document screens' view of the logged-in session, filled from the session data module: its
// connection, grid colours, per-grid settings and column layouts (configuration and grid layout files),
// font dialog, and the main frame as the home of new screens. Made after every logon and installed as the
// current one while it lives.
std::unique_ptr<DocumentSession> makeDocumentSession(TDMFrm &session, QMdiArea *frame);
