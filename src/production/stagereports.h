#pragma once

#include "core/report/report.h"

#include <QString>

// The printed documents and lists of the production stage screens, declared as originals for the report
// designer. Parameters and row columns are named as the print data of DocumentPrinting gives them
// (lower-case names; rows are matched without regard to case). Document layouts are declared on the half
// sheet ("A5"); the screen puts A4 on them when the paper choice says so.
namespace StageReports {

// 791: the document of the softcone machine results. Title: company, "No. Nota" and the number, the
// transaction name, "No. Doc :", "No. WO", "Tanggal :", "Model : ", "Divisi", "Shift/ Grup :" and "Telah
// diproduksi barang-barang berikut :"; rows NO, MESIN (NO_MESIN), RPM (SPESIFIKASI), SPIN (QTY3), KPS
// (QTY4), KODE, BENANG (KETERANGAN), PCS (QTY2), KG (QTY1), KG STD (QTY_STANDAR), % (STD_PSN); the sums of
// pieces and kilograms; "Catatan :", the three signatures; at the page foot the print stamp and the
// distribution.
report::Report softconeDocument();
// 791: the list of the browse page (A4): company lines, a rule, the caption, the period and the print
// stamp; rows NO (per page), NO. NOTA (not repeated), TANGGAL, GRUP, MESIN, SPINDLE, KPS, KODE, NAMA BARANG,
// PCS, KG, KG STD, (%); the signatures at the end and "Hal : " on every page.
report::Report softconeList();

// 794: the document of the softcone hand-over. On every page the company lines, a rule, the transaction
// name, "Model : ", the number and the document's head ("No. Doc :", "Tanggal :", "No. Bukti", "Shift/ Grup
// :", "Divisi", "Telah diterima barang-barang berikut :") and the column heads NO, ITEM, SATUAN, ASAL (Qty,
// Lokasi), TUJUAN (Qty, Lokasi); rows numbered per page; "Catatan :" at the end; at the page foot the three
// signatures, the distribution and the print stamp.
report::Report handOverDocument();
// 794: the list (A4 landscape): rows NO, NO. NOTA, TANGGAL, DIVISI (KD_DIV and NAMA_DIVISI), SHIFT/GRUP,
// KODE, NAMA BARANG, SATUAN, QTY (QTY1), LOKASI.
report::Report handOverList();

// 795/796: the document of the dyed and dried yarn hand-overs: rows NO, ITEM, WARNA, BATCH, SATUAN ("PCS"),
// JUMLAH ASAL (QTY6) and TUJUAN (QTY7), LOKASI (KD_SUB_LOKASI2); "TOTAL" with the piece sums, "Catatan :"
// and the transaction type's signatures; the print stamp and distribution at the page foot.
report::Report colouredHandOverDocument();
// 795/796: the list "SERAH TERIMA KE GUDANG WARNA" with the period; rows NO, NO. NOTA, BARANG (Kode, Nama),
// WARNA, NO. BATCH, ASAL (Kg, Pcs), TUJUAN (Kg, Pcs); "TOTAL"; "Mengetahui," (parameter "pengawas",
// "Sub Dept Head Dyeing") and "Dibuat Oleh," (parameter "pembuat", "Adm Dyeing").
report::Report colouredHandOverList();

// 799, 804, 807: the correction document on the fixed half sheet (210 x 139.7 mm): company lines, the
// transaction name and model on every page; the head and column heads NO, ITEM, (WARNA with `colour`),
// SATUAN, AWAL (Qty, Lokasi), AKHIR (Qty, Selisih); "Catatan :"; signatures, distribution and print stamp
// at the page foot.
report::Report correctionDocument(bool colour);
// 799: the partner print "MUTASI HASIL SOFTCONE" with "Kode : 799": rows NO, ITEM, Qty (Kg) (QTY4),
// Qty (Pcs) (QTY5).
report::Report partnerDocument();
// 799, 804, 807: the list (A4 landscape): rows NO, NO. NOTA, TANGGAL, DIVISI, SHIFT/GRUP, KODE, NAMA BARANG,
// SATUAN, LOKASI, AWAL (QTY1), AKHIR (QTY2), SELISIH.
report::Report correctionList();

} // namespace StageReports
