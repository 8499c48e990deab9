#pragma once

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One database connection for the database tests, straight on libpq: statements with text parameters,
// their rows as text, and failures as SQLSTATE and message instead of exceptions where a test expects
// the server to refuse.
class PgSession {
public:
    // A statement the server refused.
    struct Failure {
        std::string sqlstate;
        std::string message;
    };

    using Row = std::vector<std::string>;
    using Params = std::vector<std::optional<std::string>>;

    // Connects; throws std::runtime_error with the server's message when the connection fails.
    explicit PgSession(const std::string &conninfo);

    // Runs a statement; throws std::runtime_error (statement and message) when the server refuses it.
    std::vector<Row> rows(const std::string &sql, const Params &params = {});
    void exec(const std::string &sql, const Params &params = {});
    // First column of the first row ("" for no row or NULL).
    std::string scalar(const std::string &sql, const Params &params = {});

    // Runs a statement that may be refused: the failure, or nothing when it succeeded.
    std::optional<Failure> attempt(const std::string &sql, const Params &params = {});

    // Sends statements (one text, no parameters; several separated by ";") without waiting for them, so
    // that another connection can act meanwhile; finish() waits for them and returns the first failure.
    void send(const std::string &sql);
    std::optional<Failure> finish();
    // Whether the statements sent are still running.
    bool busy();

    // The server process of this connection.
    int pid() const;

private:
    struct Closer {
        void operator()(PGconn *c) const { PQfinish(c); }
    };
    std::unique_ptr<PGconn, Closer> mConn;
};

// Numbers in the server's text form compared as numbers ("12.5000" equals 12.5).
double num(const std::string &text);
