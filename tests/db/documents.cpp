#include "documents.h"

namespace Documents {

namespace {

int insert(PgSession &session, const std::string &table, const Columns &columns, const std::string &key) {
    std::string names, placeholders;
    PgSession::Params params;
    for (const auto &[name, value] : columns) {
        names += (names.empty() ? "" : ", ") + name;
        params.emplace_back(value);
        placeholders += (placeholders.empty() ? "$" : ", $") + std::to_string(params.size());
    }
    return std::stoi(session.scalar("insert into orvena_db3." + table + " (" + names + ") values (" +
                                        placeholders + ") returning " + key,
                                    params));
}

} // namespace

std::string lineTable(const std::string &headerTable) {
    if (headerTable == "bukti")
        return "bukti_detail";
    return "bukti_detail" + headerTable.substr(std::string("bukti").size());
}

int create(PgSession &session, const std::string &headerTable, const std::string &code,
           const std::string &tgl, const Columns &header, const std::vector<Columns> &lines) {
    Columns columns{{"kd_transaksi", code}, {"tgl", tgl}};
    columns.insert(columns.end(), header.begin(), header.end());
    const int ibukti = insert(session, headerTable, columns, "ibukti");
    for (const auto &line : lines) {
        Columns lineColumns{{"ibukti", std::to_string(ibukti)}};
        lineColumns.insert(lineColumns.end(), line.begin(), line.end());
        insert(session, lineTable(headerTable), lineColumns, "ibukti_detail");
    }
    return ibukti;
}

std::string post(PgSession &session, const std::string &headerTable, int ibukti) {
    // Posting numbers the header in the same statement.
    return session.scalar("update orvena_db3." + headerTable +
                              " set ispost = '1' where ibukti = $1 returning no_nota",
                          {std::to_string(ibukti)});
}

std::string posted(PgSession &session, const std::string &headerTable, const std::string &code,
                   const std::string &tgl, const Columns &header, const std::vector<Columns> &lines) {
    return post(session, headerTable, create(session, headerTable, code, tgl, header, lines));
}

} // namespace Documents
