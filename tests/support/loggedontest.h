#pragma once

#include "core/connection.h"
#include "documents/documentsession.h"
#include "widgets/buttonkeys.h"

#include <QString>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A screen test's user: `logOn` opens the user's own connection and a document session of type `Session`
// (DocumentSession or one derived from it) and makes it the current one, with the company header the prints
// show, and the keys and pictures of the buttons that the program installs at start-up; `logOff` makes the session current before it current again and closes both.
template <class Session = DocumentSession>
class LoggedOnTest : public ::testing::Test {
protected:
    static QVariantMap company() { return {{QStringLiteral("PERUSAHAAN"), QStringLiteral("PT. TAVOLEN")}}; }

    void logOn(const std::string &conninfo, const QVariantMap &header = company()) {
        installButtonKeys(); // the keys and pictures of the program's buttons, as the program has them
        connection = std::make_unique<Connection>();
        connection->open(QString::fromStdString(conninfo));
        session = std::make_unique<Session>(*connection);
        session->companyHeader = [header] { return header; };
        previous = DocumentSession::setCurrent(session.get());
    }
    void logOff() {
        DocumentSession::setCurrent(previous);
        session.reset();
        connection.reset();
    }

    std::unique_ptr<Connection> connection;
    std::unique_ptr<Session> session;
    DocumentSession *previous = nullptr;
};
