/*
 * Builds two fixed tables that map a menu item, banner button or operation name to what it opens,
 * and answers name lookups against them. Small builder helpers fill a DispatchEntry with defaults
 * (child window, rights lookup on), so each row states only what differs from them. Both tables
 * are built on first call into function-local statics and then returned by reference, so the entry
 * pointers findDispatchEntry hands out stay valid for the rest of the program. resolvedCodes
 * copies an entry's codes and puts the actual caption in place of the caption placeholder at call
 * time.
 */
#include "dispatchtable.h"

namespace {

// Common builder for the table rows. Names arrive as Latin-1 literals and become QStrings. The
// defaults give a plain child window whose opening routine looks up the user's rights, and most
// rows below rely on them.
DispatchEntry entry(const char *name, const char *screenClass, QStringList codes,
                    WindowKind window = WindowKind::Child, bool rightsLookup = true) {
    DispatchEntry e;
    e.name = QString::fromLatin1(name);
    e.screenClass = QString::fromLatin1(screenClass);
    // The list is taken by value and then moved in, so the braced list written at each call site
    // ends up in the entry.
    e.codes = std::move(codes);
    e.window = window;
    e.rightsLookup = rightsLookup;
    return e;
}

// Used for the item and location master rows. These carry no codes at all; with codeFromCaption
// set, the opening routine takes its two-character code from the menu caption instead. For
// example, the caption "21. WIP Pencelupan" gives "21" through codeFromCaption in menutree.
DispatchEntry fromCaption(const char *name, const char *screenClass) {
    DispatchEntry e = entry(name, screenClass, {});
    e.codeFromCaption = true;
    return e;
}

// Used for the main window's own actions. The screen class is empty, there are no codes, and
// rightsLookup is false, so the opening routine consults no rights row for them.
DispatchEntry own(const char *name, WindowKind window) {
    return entry(name, "", {}, window, false);
}

// Used for entries that no menu item invokes. No menu caption can supply the screen title, so the
// title is stored on the entry itself.
DispatchEntry operation(const char *name, const char *screenClass, QStringList codes, const char *caption) {
    DispatchEntry e = entry(name, screenClass, std::move(codes));
    e.caption = QString::fromLatin1(caption);
    return e;
}

// Rows are listed in menu order: File, Master, the Transaksi submenus, Laporan, Window, then the
// banner buttons. findDispatchEntry returns the first row whose name matches, scanning this table
// before the operations table.
QVector<DispatchEntry> buildTable() {
    // Short alias so the jet-dyeing rows can put the caption placeholder among their codes.
    // resolvedCodes replaces it later. For example, {"810", c, "22"} with the caption "810. Terima
    // Order" becomes {"810", "810. Terima Order", "22"}.
    const QString c = kCaptionCode;
    return {
        // File
        entry("ipeMenu1", "TTipeMenuFrm", {}, WindowKind::SingleChild),
        entry("OtoritasUser1", "THakMenuFrm", {}, WindowKind::SingleChild),
        entry("JenisjenisTransaksiBukti1", "TJenisTransaksiFrm", {}),
        own("InfoGlobal1", WindowKind::Dialog),
        entry("UnpostNota1", "TDaftarUnpostFrm", {}, WindowKind::Dialog, false),
        entry("PermintaanUnpost1", "TPermintaanUnpostFrm", {}, WindowKind::Child, false),
        entry("EksekusiUnpost1", "TUnpostFrm", {}, WindowKind::Child, false),
        entry("ProsesAwalTahun1", "TProsesAwalTahunFrm", {}, WindowKind::SingleChild),
        own("GantiPassword1", WindowKind::Dialog),
        own("Login1", WindowKind::None),
        own("Keluar1", WindowKind::None),
        // Master
        fromCaption("N00KonstruksiSarung1", "TOrganisasiItemFrm"),
        fromCaption("BahanBakuBenang2", "TOrganisasiItemFrm"),
        fromCaption("SparepartdanPelumas1", "TOrganisasiItemFrm"),
        fromCaption("N22WIPPengeringan1", "TOrganisasiItemFrm"),
        fromCaption("BengkeldanPeralatan1", "TOrganisasiItemFrm"),
        entry("Warna1", "TDaftarWarnaFrm", {}, WindowKind::Child, false),
        fromCaption("LokasiBarang1", "TOrganisasiLokasiFrm"),
        fromCaption("LokasiBahan1", "TOrganisasiLokasiFrm"),
        fromCaption("N22LokasiProsesMesinPengeringan1", "TOrganisasiLokasiFrm"),
        fromCaption("LokasiBahanBakuKimia1", "TOrganisasiLokasiFrm"),
        entry("Divisi1", "TOrganisasiFrm", {}),
        entry("JenisBarang1", "TJnsBarangFrm", {}, WindowKind::Dialog, false),
        entry("InfoSemuaItem1", "TInfoSemuaItemFrm", {}, WindowKind::SingleChild, false),
        // Transaksi / SoftCone; the correction entries do nothing while a correction screen is open
        entry("HasilMesin1", "THasilSoftConesFrm", {"791", "10", "10"}),
        entry("PindahLokasi32", "TPindahLokasiFrm", {"794", "10", "10"}),
        entry("Koreksi1", "TPermintaanKoreksiFrm", {"799", "10", "10", "DALAM_PROSES"}),
        entry("KoreksiHSC", "TPermintaanKoreksiFrm", {"799", "10", "10", "HASIL_PROSES"}),
        entry("InfoMutasiHasilZiridaru1", "TInfoRealisasiPOFrm", {"10"}),
        // Transaksi / Pencelupan
        entry("HasilPencelupan1", "THasilCelupFrm", {"792", "21", "21", "21"}),
        entry("SerahTerimaHasilCelup1", "TPindahLokasi2Frm", {"795", "21", "21"}),
        entry("Koreksi2", "TPermintaanKoreksiCelupFrm", {"804", "21", "21"}),
        entry("InfoWIP2", "TInfoWIPCelupFrm", {"21"}),
        entry("HasilPengeringan1", "THasilPengeringFrm", {"793", "22", "22", "21"}),
        entry("PindahLokasi3", "TPindahLokasi2Frm", {"796", "22", "22"}),
        entry("Koreksi3", "TPermintaanKoreksiCelupFrm", {"807", "22", "22"}),
        entry("InfoMutasiHasilProduksi2", "TInfoWIPPengeringanFrm", {"22"}),
        entry("N797SJMaklon1", "TSJMaklonFrm", {"797", "21", "21"}),
        entry("N798TerimaHasilMaklon1", "TTerimaMaklonFrm", {"798", "40", "40"}),
        // Transaksi / Jet Dyeing
        entry("erimaKain1", "TOrderJetDyeingFrm", {"810", c, "22"}),
        entry("HasilJetDyeing1", "THasilJetDyeingFrm", {"811", c, "22"}),
        entry("Pengeluaran2", "TKeluarJetDyeingFrm", {"812", c, "22"}),
        entry("KoreksiMasuk1", "TKoreksiMasukJDFrm", {"813", c, "22"}),
        entry("KoreksiKeluar1", "TKoreksiKeluarJDFrm", {"814", c, "22"}),
        entry("WIPJetDyeing1", "TWIP_JetDyeingFrm", {"22"}),
        // Transaksi / Gudang Warna / Penerimaan
        entry("HasilProduksiCelup1", "TPenerimaanHasilCelupFrm", {"881", "30", "30"}),
        entry("HasilKelos1", "TPenerimaanKGFrm", {"882", "30", "30"}),
        entry("ReturDariZiridaru1", "TPenerimaanKGFrm", {"883", "30", "30"}),
        entry("Lainnya1", "TValidasiPenyerahanBBFrm", {"884", "30", "30"}),
        entry("erimaHasilDoubling1", "TValidasiPenyerahanBBFrm", {"885", "30", "30"}),
        entry("PenerimaanJasaKelos", "TPenerimaan_JasaKelosFrm", {"886", "30", "30"}),
        entry("ReturDariMitra1", "TPenerimaanKGFrm", {"884", "30", "30"}),
        // Transaksi / Gudang Warna / Pengeluaran
        entry("KePersiapan1", "TPengeluaranPCSFrm", {"681", "30", "30"}),
        entry("KeTenun1", "TValidasiKeluarBBFrm", {"682", "30", "30"}),
        entry("KeFinishing1", "TValidasiKeluarBBFrm", {"683", "30", "30"}),
        entry("UntukDiKelos1", "TValidasiKeluarBBFrm", {"684", "30", "30"}),
        entry("PenggantiReturZiridaru1", "TValidasiKeluarBBFrm", {"685", "30", "30"}),
        entry("Lainnya2", "TValidasiKeluarBBFrm", {"686", "30", "30"}),
        entry("N687JasaKelos1", "TValidasiKeluarBBFrm", {"687", "30", "30"}),
        entry("N688KeMitra1", "TValidasiKeluarKeMitraFrm", {"688", "30", "30"}),
        entry("SuratJalanDoubling1", "TValidasiKeluarBBFrm", {"689", "30", "30"}),
        entry("LapKeluarGWFrm", "TLapKeluarGWFrm", {"22"}),
        // Transaksi / Gudang Warna
        entry("InfoMutasiStok1", "TInfoMutasiGWFrm", {"30"}),
        entry("InfoMutasiStok21", "TInfoMutasiGW2Frm", {"30"}),
        entry("OrderCelup1", "TOrderCelupFrm", {"687", "30", "30"}),
        // Laporan
        entry("LaporanZiridaru1", "TLapProduksiFrm", {"22"}),
        entry("LaporanMutasiStokDeptDyeing1", "TLapMutStokDyeingFrm", {"22"}),
        entry("LaporanMutasiStokGudangWarna1", "TLapMutStokGWFrm", {"30"}),
        entry("LacakBatch1", "TLacakBatchFrm", {}),
        // Window
        own("HalamanAwal1", WindowKind::None),
        own("About1", WindowKind::Dialog),
        // The banner's buttons
        own("BtnLogin", WindowKind::None),
        entry("BtnResetGrid", "TMyColorFrm", {}, WindowKind::Dialog, false),
    };
}

// Operations reached from handlers rather than from menu items. They share findDispatchEntry with
// the menu table, and a name present in both would be found in the menu table first. The operation
// rows carry their own caption because no menu item supplies one.
QVector<DispatchEntry> buildOperations() {
    return {
        own("utupTransaksi1", WindowKind::Dialog),
        own("utupBuku1", WindowKind::Dialog),
        own("LokasiBenangWarna1", WindowKind::Dialog),
        own("LokasiBeam1", WindowKind::Dialog),
        operation("Suplier1", "TRekananFrm", {"SUPLIER"}, "Suplier"),
        operation("PenerimaanBenang1", "TValidasiPenyerahanBBFrm", {"872", "30", "41"},
                  "872. Penerimaan Benang"),
        operation("PenerimaanBenang2", "TValidasiPenyerahanBBFrm", {"873", "30", "42"},
                  "873. Penerimaan Benang"),
        operation("PenerimaanBenang3", "TValidasiPenyerahanBBFrm", {"876", "30", "50"},
                  "876. Penerimaan Benang"),
        operation("PemakaianBenang1", "TValidasiKeluarBBFrm", {"672", "30", "41"}, "672. Pemakaian Benang"),
        operation("KembalikanKeGW1", "TValidasiKeluarBBFrm", {"673", "30", "41"}, "673. Kembalikan Ke GW"),
        operation("PemakaianBenang2", "TValidasiKeluarBBFrm", {"674", "30", "42"}, "674. Pemakaian Benang"),
        operation("KembalikanKeGW2", "TValidasiKeluarBBFrm", {"675", "30", "42"}, "675. Kembalikan Ke GW"),
        operation("KembalikanKeGW3", "TValidasiKeluarBBFrm", {"680", "30", "50"}, "680. Kembalikan Ke GW"),
        operation("Masuk1", "TValidasiPenyerahanBB2Frm", {"331", "30", "30"}, "331. Masuk"),
        operation("Keluar2", "TValidasiPenyerahanBB2Frm", {"332", "30", "30"}, "332. Keluar"),
        operation("Koreksi4", "TValidasiPenyerahanBB2Frm", {"333", "30", "30"}, "333. Koreksi"),
    };
}

} // namespace

// Built on the first call and kept for the rest of the program. Callers may hold on to the
// returned reference and to pointers to its entries.
const QVector<DispatchEntry> &dispatchTable() {
    static const QVector<DispatchEntry> table = buildTable();
    return table;
}

// Same lifetime as dispatchTable, but for the operations. It is searched only after the menu
// table.
const QVector<DispatchEntry> &operationsWithoutMenu() {
    static const QVector<DispatchEntry> table = buildOperations();
    return table;
}

// Linear search through the menu table, then the operations. It returns a pointer into the static
// tables, or nullptr when the name is in neither. That happens, for example, for a separator, the
// hidden Backup1, or the Window menu's Cascade1 and Close1, none of which has a row.
const DispatchEntry *findDispatchEntry(const QString &name) {
    // A brace list of the two vectors' addresses, so both tables are walked in a fixed order
    // without being copied.
    for (const auto *table : {&dispatchTable(), &operationsWithoutMenu()}) {
        for (const DispatchEntry &e : *table) {
            if (e.name == name)
                return &e;
        }
    }
    return nullptr;
}

// Works on a copy, so the shared static entry keeps its placeholder for the next caller.
QStringList resolvedCodes(const DispatchEntry &entry, const QString &caption) {
    QStringList codes = entry.codes;
    for (QString &code : codes) {
        // Every placeholder is replaced, not only the first. Entries without one come back
        // unchanged, and an empty caption yields an empty code in that position.
        if (code == kCaptionCode)
            code = caption;
    }
    return codes;
}
