#pragma once

#include "core/report/report.h"

class DocumentScreen;

// The printed documents of the warehouse issues: the issue (and the dyeing order) with "Telah diambil
// barang-barang berikut :", and the delivery note "SURAT JALAN BENANG WARNA" of the issue to partner firms.
namespace WarehouseIssuePrinting {

report::Report issueLayout();
report::Report deliveryNoteLayout();
// Prints the open document of `screen` with its layout (or the one the designer stored for its code),
// re-reading header and lines; A4 (297 mm) or A5 (140 mm) high, to the preview or the printer.
void printIssue(DocumentScreen &screen, bool deliveryNote, bool a4, bool preview);

} // namespace WarehouseIssuePrinting
