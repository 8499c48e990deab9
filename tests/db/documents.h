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

// Brings `pieces` cones of yarn `base` (the five-digit base number) through the stages the way the department
// does, up to and including the document of `lastCode`, each posted on `day` (YYYY-MM-DD) an hour after the
// one before from 01:00: a softcone result 791 at 10-00000, handed over to the dyeing supply (794), dyed (792)
// in `colour` and `batch` (empty: none) at 21-00000, handed over to the drying supply (795), dried (793) at
// 22-00000. Kilograms at 1.25 a cone.
void bringYarn(PgSession &session, const std::string &lastCode, const std::string &base, const std::string &colour,
               const std::string &batch, int pieces, const std::string &day);

} // namespace Documents
