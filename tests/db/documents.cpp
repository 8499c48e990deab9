/*
 * Builds parameterized inserts from ordered column/value pairs into `orvena_db3` tables, and uses
 * them to store a header and then its lines. Each line is keyed by the `ibukti` the header insert
 * returned. Posting is one update that sets `ispost` and reads back `no_nota`. `bringYarn` chains
 * up to five posted documents, stopping after the one whose code is `lastCode`.
 */
#include "documents.h"

namespace Documents {

namespace {

// Names and `$n` placeholders grow in the same pass, so `$n` always matches `params[n-1]`. For
// example, `{{"a","x"},{"b","y"}}` gives `(a, b) values ($1, $2)`. Only values are bound; the
// table and column names go into the SQL text as given. The returned key goes through `std::stoi`,
// which throws if it is not an integer.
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

// Keeps whatever follows the first five characters: `"bukti_mkl"` becomes `"bukti_detail_mkl"`,
// and `"bukti_2017"` becomes `"bukti_detail_2017"`.
std::string lineTable(const std::string &headerTable) {
    if (headerTable == "bukti")
        return "bukti_detail";
    return "bukti_detail" + headerTable.substr(std::string("bukti").size());
}

int create(PgSession &session, const std::string &headerTable, const std::string &code,
           const std::string &tgl, const Columns &header, const std::vector<Columns> &lines) {
    // `kd_transaksi` and `tgl` come first and the caller's columns are appended, so a repeated
    // name would appear twice in the insert.
    Columns columns{{"kd_transaksi", code}, {"tgl", tgl}};
    columns.insert(columns.end(), header.begin(), header.end());
    const int ibukti = insert(session, headerTable, columns, "ibukti");
    for (const auto &line : lines) {
        // Each line starts with its header's `ibukti`, taken from the insert above.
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

void bringYarn(PgSession &session, const std::string &lastCode, const std::string &base, const std::string &colour,
               const std::string &batch, int pieces, const std::string &day) {
    const std::string pcs = std::to_string(pieces);
    // A double turned into a string, so 10 pieces gives `"12.500000"`.
    const std::string kg = std::to_string(pieces * 1.25);
    int hour = 0;
    // The hour is incremented before it is formatted, so the five calls give 01:00 through 05:00,
    // with a zero padded in front of single digits.
    const auto at = [&] { return day + " " + (++hour < 10 ? "0" : "") + std::to_string(hour) + ":00"; };
    Columns coloured;
    if (!colour.empty())
        coloured.push_back({"kd_warna", colour});
    if (!batch.empty())
        coloured.push_back({"no_batch", batch});
    // `kd_item` is put first as `"<stage>.<base>"`. Colour and batch are added only for stages 21
    // and 22, because stage 10 is undyed.
    const auto line = [&](const std::string &stagePrefix, Columns columns) {
        columns.insert(columns.begin(), {"kd_item", stagePrefix + "." + base});
        if (stagePrefix != "10")
            columns.insert(columns.end(), coloured.begin(), coloured.end());
        return columns;
    };
    posted(session, "bukti", "791", at(), {}, {line("10", {{"kd_sub_lokasi", "10-00000"}, {"qty1", kg}, {"qty2", pcs}})});
    // Any `lastCode` that matches none of the checks runs all five documents.
    if (lastCode == "791")
        return;
    posted(session, "bukti", "794", at(), {},
           {line("10", {{"kd_sub_lokasi", "10-00000"}, {"kd_sub_lokasi2", "21-10000"}, {"qty2", kg}, {"qty7", pcs}})});
    if (lastCode == "794")
        return;
    posted(session, "bukti", "792", at(), {}, {line("21", {{"kd_sub_lokasi", "21-00000"}, {"qty1", kg}, {"qty2", pcs}})});
    if (lastCode == "792")
        return;
    posted(session, "bukti", "795", at(), {},
           {line("21", {{"kd_sub_lokasi", "21-00000"}, {"kd_sub_lokasi2", "22-10000"}, {"qty2", kg}, {"qty7", pcs}})});
    if (lastCode == "795")
        return;
    posted(session, "bukti", "793", at(), {}, {line("22", {{"kd_sub_lokasi", "22-00000"}, {"qty1", kg}, {"qty2", pcs}})});
}

} // namespace Documents
