#pragma once

#include "pgsession.h"

#include <string>
#include <utility>
#include <vector>

// Documents written the way the document screens write them: a header, its lines, then posting (number and
// posted flag in one save).
namespace Documents {

using Columns = std::vector<std::pair<std::string, std::string>>;

// The line table of a header table ("bukti" -> "bukti_detail", "bukti4" -> "bukti_detail4", ...).
std::string lineTable(const std::string &headerTable);

// Stores an unposted header of `code` dated `tgl` with the given further columns, and its lines; returns
// the register number the database gave it.
int create(PgSession &session, const std::string &headerTable, const std::string &code,
           const std::string &tgl, const Columns &header, const std::vector<Columns> &lines);

// Posts the document (the database numbers it in the same statement); returns its number.
std::string post(PgSession &session, const std::string &headerTable, int ibukti);

// create + post.
std::string posted(PgSession &session, const std::string &headerTable, const std::string &code,
                   const std::string &tgl, const Columns &header, const std::vector<Columns> &lines);

} // namespace Documents
