/*
 * Wraps one libpq connection for tests. run sends a statement with text parameters through
 * PQexecParams, and the result is cleared when it leaves scope; succeeded accepts only command-ok
 * and tuples-ok. rows, exec and scalar throw on refusal, while attempt and finish return the
 * SQLSTATE and primary message as a Failure. After send, finish must drain every pending result
 * before the connection runs another statement, and busy polls in the meantime.
 */
#include "pgsession.h"

#include <cstdlib>
#include <stdexcept>

namespace {

struct ResultClearer {
    void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultClearer>;

Result run(PGconn *conn, const std::string &sql, const PgSession::Params &params) {
    std::vector<const char *> values;
    values.reserve(params.size());
    for (const auto &p : params)
        values.push_back(p ? p->c_str() : nullptr);
    // Null type and length arrays let the server infer each parameter's type, and result format 0
    // asks for text.
    return Result(
        PQexecParams(conn, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
}

bool succeeded(const PGresult *r) {
    const auto status = PQresultStatus(r);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

} // namespace

PgSession::PgSession(const std::string &conninfo)
    : mConn(PQconnectdb(conninfo.c_str())) {
    if (PQstatus(mConn.get()) != CONNECTION_OK)
        throw std::runtime_error("cannot connect: " + std::string(PQerrorMessage(mConn.get())));
    exec("set client_min_messages = warning");
}

std::vector<PgSession::Row> PgSession::rows(const std::string &sql, const Params &params) {
    auto r = run(mConn.get(), sql, params);
    if (!succeeded(r.get()))
        throw std::runtime_error(sql + ": " + PQerrorMessage(mConn.get()));
    std::vector<Row> out;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        Row row;
        for (int j = 0; j < PQnfields(r.get()); ++j)
            row.push_back(PQgetisnull(r.get(), i, j) ? std::string()
                                                     : std::string(PQgetvalue(r.get(), i, j)));
        out.push_back(std::move(row));
    }
    return out;
}

void PgSession::exec(const std::string &sql, const Params &params) {
    rows(sql, params);
}

std::string PgSession::scalar(const std::string &sql, const Params &params) {
    const auto result = rows(sql, params);
    return result.empty() || result.front().empty() ? std::string() : result.front().front();
}

std::optional<PgSession::Failure> PgSession::attempt(const std::string &sql, const Params &params) {
    auto r = run(mConn.get(), sql, params);
    if (succeeded(r.get()))
        return std::nullopt;
    const char *state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
    const char *message = PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY);
    // The connection's message is used when the result carries no primary message, for example a
    // null result.
    return Failure{state ? state : "", message ? message : PQerrorMessage(mConn.get())};
}

void PgSession::send(const std::string &sql) {
    if (!PQsendQuery(mConn.get(), sql.c_str()))
        throw std::runtime_error(sql + ": " + PQerrorMessage(mConn.get()));
}

std::optional<PgSession::Failure> PgSession::finish() {
    std::optional<Failure> failure;
    while (PGresult *raw = PQgetResult(mConn.get())) {
        Result r(raw);
        // Only the first refused result is kept, but the loop goes on so that every result is read
        // off the connection.
        if (!failure && !succeeded(r.get())) {
            const char *state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
            const char *message = PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY);
            failure = Failure{state ? state : "", message ? message : PQerrorMessage(mConn.get())};
        }
    }
    return failure;
}

bool PgSession::busy() {
    // Reads the input that has arrived, so that PQisBusy reflects the current state.
    PQconsumeInput(mConn.get());
    return PQisBusy(mConn.get()) != 0;
}

int PgSession::pid() const {
    return PQbackendPID(mConn.get());
}

double num(const std::string &text) {
    // Empty text, as scalar returns for NULL or no row, counts as 0; "12.5000" gives 12.5.
    return text.empty() ? 0.0 : std::strtod(text.c_str(), nullptr);
}
