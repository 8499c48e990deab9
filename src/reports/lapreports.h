#pragma once

#include "core/report/report.h"

#include <QDate>
#include <QString>

// The printed monthly reports of the department, declared as originals for the report designer, and the
// softcone bale figures of the production report. A print lists the rows on show; row columns are the
// reports' (flap_produksi and flap_keluargw, the columns of lap_produksi and lap_keluargw, matched without
// regard to case). Parameters every layout reads: "perusahaan" (company name), "bulan" ("Bulan  " and the
// end date's month and year), "per" ("(Per : " start " s/d " end ")"), "pengawas" (the fixed name over
// "Sub Dept Head Dyeing") and "pembuat" (the printing user).
namespace LapReports {

// Kilograms of softcone in one bale, and the constants of the metres a bale gives at a yarn count.
inline constexpr double BaleKilograms = 181.44;
inline constexpr double BaleMetreFactor = 768;
inline constexpr double BaleMetreDivisor = 453.6;

// The bale figures of one production row: bales of softcone output (kg / 181.44), metres per bale at the
// yarn count (count x 181.44 x 768 / 453.6) and the metres of the output (the two multiplied).
struct SoftconeBales {
    double bales = 0;
    double metresPerBale = 0;
    double productionMetres = 0;
};
SoftconeBales softconeBales(double softconeKilograms, double yarnCount);

// The two lines under each report's title: "Bulan  " + "MMMM YYYY" of the end date, and
// "(Per : " + start + " s/d " + end + ")" with the dates as the screen shows them ("dd MMM yyyy").
QString monthLine(const QDate &end);
QString periodLine(const QDate &start, const QDate &end);

// "&Print" of the production report: portrait "L A P O R A N  P R O D U K S I", the month and period lines,
// the sections "I. SOFTCONE" (item, QTY2 "Pcs", QTY1 "Kg") and "II. CELUP" (item, QTY8 "Pcs", QTY7 "Kg")
// side by side, "Jumlah" with the four sums, "Mengetahui" / "Administrasi" signatures and the print stamp.
report::Report productionReport();
// "Print&2" of the production report: landscape "LAPORAN ZOROVERE DEPT DYEING" with the company, the month
// and period lines, NO, NAMA ITEM and the Kg/Pcs pairs HASIL SOFTCONE, HASIL MESIN CELUP, HASIL MESIN
// PENGERING, HASIL DEPT DYEING ("Serah Terima Ke Gudang Warna"), a "TOTAL" line, "Mengetahui," /
// "Dibuat Oleh," and the print stamp.
report::Report productionReport2();
// "&Print" of the warehouse issue report: landscape "LAPORAN PENGELUARAN GUDANG WARNA" built like
// productionReport2 over the pairs KE PERSIAPAN, KE TENUN, KE MITRA, KE JAHIT / FINISHING.
report::Report warehouseIssueReport();

} // namespace LapReports
