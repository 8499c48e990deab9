#pragma once

#include <QString>

// The two balances of the softcone stage that several screens offer, as the calls of their lists (the
// database functions flist_benang_grey, flist_koreksi_grey and flist_stok_softcone).
//
// Both read the stock card of the stage (the balances of orvena_db3.fsaldo, which are the sums of the
// posted movements of vkartu_stok_p1 up to the end of the document's day, per item, transaction, place kind,
// correction kind and sign) and count both correction conventions: kinds with blanks carry a signed
// quantity, kinds with a direction suffix an unsigned one that "_IN" adds and "_OUT" takes away.
namespace SoftconeStock {

// Raw (grey) yarn received by the department and not yet wound, per softcone item that has a conversion
// row (orvena_db3.vkonversi_item_pgd): the issue notes of the purchasing warehouse to the department
// (krdl02.bon_barang, bagian "H", sub-bagian "A", read through their totals, orvena_db3.fbon_barang) of any
// of the item's warehouse codes, plus the returns from the coloured-yarn warehouse and the in-process
// corrections that add, less what 791 wound
// and the corrections that take away; kilograms rounded to four decimals, pieces the same difference over
// the item's yarn content per piece (RASIO2; 0 pieces for an item without it).
//
// The winding results' list (791): items of kind :pjns in yarn group :pkel whose code or name contains
// :pfilter, up to the day of :psysdate, less the lines of document :ibukti; items whose kilograms and
// pieces are both 0 are left out. Columns NAMA_ITEM, KD_ITEM, SATUAN, KD_SATUAN, RASIO, RASIO2, QTY, QTY2.
QString rawYarnListSql();

// The in-process correction list (799 "DALAM_PROSES"): every item of kind :plokasi with a conversion row,
// whatever its balance, up to the day of :psysdate, nothing deducted; QTY2 in bales of 181.44 kg, RASIO2
// the bale's weight; largest kilograms first. Columns NAMA_ITEM, KD_ITEM, KD_SUB_LOKASI (:plokasi-00000),
// SATUAN, KD_SATUAN, QTY, QTY2, RASIO2.
QString rawYarnCorrectionListSql();

// Wound softcones in the stage's stock: 791 results, the returns, reprocessing and corrections that add,
// less the hand-overs 794 and the corrections that take away, kilograms and pieces, each term rounded to
// four decimals, up to the day of :psysdate. Every item of kind :plokasi is listed, zero and negative
// balances included, largest kilograms first, then largest pieces, then name; the place is :plokasi-00000.
// Columns NAMA_ITEM, KD_ITEM, KD_SUB_LOKASI, SATUAN, KD_SATUAN, QTY, QTY2, RASIO2. The hand-over 794 and
// the result corrections (799 "HASIL_PROSES") offer it.
QString resultsStockListSql();

// The weight of one bale of raw yarn in kilograms.
inline constexpr double BaleKilograms = 181.44;

} // namespace SoftconeStock
