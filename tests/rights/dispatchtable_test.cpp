/*
 * Checks the dispatch table that maps each main-menu item to what it opens, comparing it entry by
 * entry and in order with the expected rows and with the menu tree. The table of operations that
 * have no menu item is checked the same way, and each of its names is confirmed absent from the
 * menu. Other tests check that every leaf menu item except a listed few has an entry, and that
 * every entry other than a button is a menu item. They also check that caption-coded masters read
 * a two-character code from their caption, and that a "<caption>" code is replaced by the full
 * caption when codes are resolved.
 */
#include "rights/dispatchtable.h"
#include "rights/menutree.h"

#include <gtest/gtest.h>

namespace {

// What each entry opens: name, screen class ("" for the main window's own actions), codes ("<caption>" for
// the caption), window kind, whether the routine looks up rights, whether its code comes from the caption.
struct ExpectedDispatch {
    // The menu item's name exactly as the menu tree has it.
    const char *name;
    const char *screenClass;
    // Literal codes passed to the screen in order; entries that take their code from the caption
    // list none.
    QStringList codes;
    WindowKind window;
    // True when the routine looks up the user's rights before opening.
    bool rightsLookup;
    bool codeFromCaption;
};

// One-letter aliases for the window kinds keep each expected row on one line.
const WindowKind C = WindowKind::Child;
const WindowKind S = WindowKind::SingleChild;
const WindowKind D = WindowKind::Dialog;
const WindowKind N = WindowKind::None;

// Order matters: expectSame compares by index, so a new or moved entry in dispatchTable() needs
// the same place here. Lainnya1 and ReturDariMitra1 share code 884, and OrderCelup1 shares 687
// with N687JasaKelos1.
const QVector<ExpectedDispatch> kDispatch = {
    {"ipeMenu1", "TTipeMenuFrm", {}, S, true, false},
    {"OtoritasUser1", "THakMenuFrm", {}, S, true, false},
    {"JenisjenisTransaksiBukti1", "TJenisTransaksiFrm", {}, C, true, false},
    {"InfoGlobal1", "", {}, D, false, false},
    {"UnpostNota1", "TDaftarUnpostFrm", {}, D, false, false},
    {"PermintaanUnpost1", "TPermintaanUnpostFrm", {}, C, false, false},
    {"EksekusiUnpost1", "TUnpostFrm", {}, C, false, false},
    {"ProsesAwalTahun1", "TProsesAwalTahunFrm", {}, S, true, false},
    {"GantiPassword1", "", {}, D, false, false},
    {"Login1", "", {}, N, false, false},
    {"Keluar1", "", {}, N, false, false},
    {"N00KonstruksiSarung1", "TOrganisasiItemFrm", {}, C, true, true},
    {"BahanBakuBenang2", "TOrganisasiItemFrm", {}, C, true, true},
    {"SparepartdanPelumas1", "TOrganisasiItemFrm", {}, C, true, true},
    {"N22WIPPengeringan1", "TOrganisasiItemFrm", {}, C, true, true},
    {"BengkeldanPeralatan1", "TOrganisasiItemFrm", {}, C, true, true},
    {"Warna1", "TDaftarWarnaFrm", {}, C, false, false},
    {"LokasiBarang1", "TOrganisasiLokasiFrm", {}, C, true, true},
    {"LokasiBahan1", "TOrganisasiLokasiFrm", {}, C, true, true},
    {"N22LokasiProsesMesinPengeringan1", "TOrganisasiLokasiFrm", {}, C, true, true},
    {"LokasiBahanBakuKimia1", "TOrganisasiLokasiFrm", {}, C, true, true},
    {"Divisi1", "TOrganisasiFrm", {}, C, true, false},
    {"JenisBarang1", "TJnsBarangFrm", {}, D, false, false},
    {"InfoSemuaItem1", "TInfoSemuaItemFrm", {}, S, false, false},
    {"HasilMesin1", "THasilSoftConesFrm", {"791", "10", "10"}, C, true, false},
    {"PindahLokasi32", "TPindahLokasiFrm", {"794", "10", "10"}, C, true, false},
    {"Koreksi1", "TPermintaanKoreksiFrm", {"799", "10", "10", "DALAM_PROSES"}, C, true, false},
    {"KoreksiHSC", "TPermintaanKoreksiFrm", {"799", "10", "10", "HASIL_PROSES"}, C, true, false},
    {"InfoMutasiHasilZiridaru1", "TInfoRealisasiPOFrm", {"10"}, C, true, false},
    {"HasilPencelupan1", "THasilCelupFrm", {"792", "21", "21", "21"}, C, true, false},
    {"SerahTerimaHasilCelup1", "TPindahLokasi2Frm", {"795", "21", "21"}, C, true, false},
    {"Koreksi2", "TPermintaanKoreksiCelupFrm", {"804", "21", "21"}, C, true, false},
    {"InfoWIP2", "TInfoWIPCelupFrm", {"21"}, C, true, false},
    {"HasilPengeringan1", "THasilPengeringFrm", {"793", "22", "22", "21"}, C, true, false},
    {"PindahLokasi3", "TPindahLokasi2Frm", {"796", "22", "22"}, C, true, false},
    {"Koreksi3", "TPermintaanKoreksiCelupFrm", {"807", "22", "22"}, C, true, false},
    {"InfoMutasiHasilProduksi2", "TInfoWIPPengeringanFrm", {"22"}, C, true, false},
    {"N797SJMaklon1", "TSJMaklonFrm", {"797", "21", "21"}, C, true, false},
    {"N798TerimaHasilMaklon1", "TTerimaMaklonFrm", {"798", "40", "40"}, C, true, false},
    {"erimaKain1", "TOrderJetDyeingFrm", {"810", "<caption>", "22"}, C, true, false},
    {"HasilJetDyeing1", "THasilJetDyeingFrm", {"811", "<caption>", "22"}, C, true, false},
    {"Pengeluaran2", "TKeluarJetDyeingFrm", {"812", "<caption>", "22"}, C, true, false},
    {"KoreksiMasuk1", "TKoreksiMasukJDFrm", {"813", "<caption>", "22"}, C, true, false},
    {"KoreksiKeluar1", "TKoreksiKeluarJDFrm", {"814", "<caption>", "22"}, C, true, false},
    {"WIPJetDyeing1", "TWIP_JetDyeingFrm", {"22"}, C, true, false},
    {"HasilProduksiCelup1", "TPenerimaanHasilCelupFrm", {"881", "30", "30"}, C, true, false},
    {"HasilKelos1", "TPenerimaanKGFrm", {"882", "30", "30"}, C, true, false},
    {"ReturDariZiridaru1", "TPenerimaanKGFrm", {"883", "30", "30"}, C, true, false},
    {"Lainnya1", "TValidasiPenyerahanBBFrm", {"884", "30", "30"}, C, true, false},
    {"erimaHasilDoubling1", "TValidasiPenyerahanBBFrm", {"885", "30", "30"}, C, true, false},
    {"PenerimaanJasaKelos", "TPenerimaan_JasaKelosFrm", {"886", "30", "30"}, C, true, false},
    {"ReturDariMitra1", "TPenerimaanKGFrm", {"884", "30", "30"}, C, true, false},
    {"KePersiapan1", "TPengeluaranPCSFrm", {"681", "30", "30"}, C, true, false},
    {"KeTenun1", "TValidasiKeluarBBFrm", {"682", "30", "30"}, C, true, false},
    {"KeFinishing1", "TValidasiKeluarBBFrm", {"683", "30", "30"}, C, true, false},
    {"UntukDiKelos1", "TValidasiKeluarBBFrm", {"684", "30", "30"}, C, true, false},
    {"PenggantiReturZiridaru1", "TValidasiKeluarBBFrm", {"685", "30", "30"}, C, true, false},
    {"Lainnya2", "TValidasiKeluarBBFrm", {"686", "30", "30"}, C, true, false},
    {"N687JasaKelos1", "TValidasiKeluarBBFrm", {"687", "30", "30"}, C, true, false},
    {"N688KeMitra1", "TValidasiKeluarKeMitraFrm", {"688", "30", "30"}, C, true, false},
    {"SuratJalanDoubling1", "TValidasiKeluarBBFrm", {"689", "30", "30"}, C, true, false},
    {"LapKeluarGWFrm", "TLapKeluarGWFrm", {"22"}, C, true, false},
    {"InfoMutasiStok1", "TInfoMutasiGWFrm", {"30"}, C, true, false},
    {"InfoMutasiStok21", "TInfoMutasiGW2Frm", {"30"}, C, true, false},
    {"OrderCelup1", "TOrderCelupFrm", {"687", "30", "30"}, C, true, false},
    {"LaporanZiridaru1", "TLapProduksiFrm", {"22"}, C, true, false},
    {"LaporanMutasiStokDeptDyeing1", "TLapMutStokDyeingFrm", {"22"}, C, true, false},
    {"LaporanMutasiStokGudangWarna1", "TLapMutStokGWFrm", {"30"}, C, true, false},
    {"LacakBatch1", "TLacakBatchFrm", {}, C, true, false},
    {"HalamanAwal1", "", {}, N, false, false},
    {"About1", "", {}, D, false, false},
    {"BtnLogin", "", {}, N, false, false},
    {"BtnResetGrid", "TMyColorFrm", {}, D, false, false},
};

// Routines that open like menu entries but have no item in the main menu.
const QVector<ExpectedDispatch> kOperations = {
    {"utupTransaksi1", "", {}, D, false, false},
    {"utupBuku1", "", {}, D, false, false},
    {"LokasiBenangWarna1", "", {}, D, false, false},
    {"LokasiBeam1", "", {}, D, false, false},
    {"Suplier1", "TRekananFrm", {"SUPLIER"}, C, true, false},
    {"PenerimaanBenang1", "TValidasiPenyerahanBBFrm", {"872", "30", "41"}, C, true, false},
    {"PenerimaanBenang2", "TValidasiPenyerahanBBFrm", {"873", "30", "42"}, C, true, false},
    {"PenerimaanBenang3", "TValidasiPenyerahanBBFrm", {"876", "30", "50"}, C, true, false},
    {"PemakaianBenang1", "TValidasiKeluarBBFrm", {"672", "30", "41"}, C, true, false},
    {"KembalikanKeGW1", "TValidasiKeluarBBFrm", {"673", "30", "41"}, C, true, false},
    {"PemakaianBenang2", "TValidasiKeluarBBFrm", {"674", "30", "42"}, C, true, false},
    {"KembalikanKeGW2", "TValidasiKeluarBBFrm", {"675", "30", "42"}, C, true, false},
    {"KembalikanKeGW3", "TValidasiKeluarBBFrm", {"680", "30", "50"}, C, true, false},
    {"Masuk1", "TValidasiPenyerahanBB2Frm", {"331", "30", "30"}, C, true, false},
    {"Keluar2", "TValidasiPenyerahanBB2Frm", {"332", "30", "30"}, C, true, false},
    {"Koreksi4", "TValidasiPenyerahanBB2Frm", {"333", "30", "30"}, C, true, false},
};

void expectSame(const QVector<DispatchEntry> &actual, const QVector<ExpectedDispatch> &expected) {
    // A fatal size check first keeps the loop from indexing past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        const ExpectedDispatch &want = expected[i];
        const DispatchEntry &got = actual[i];
        // Tags each failure with the entry's name, since the index alone would not show which row
        // differs.
        SCOPED_TRACE(want.name);
        EXPECT_EQ(got.name, QString::fromLatin1(want.name));
        EXPECT_EQ(got.screenClass, QString::fromLatin1(want.screenClass));
        EXPECT_EQ(got.codes, want.codes);
        EXPECT_EQ(got.window, want.window);
        EXPECT_EQ(got.rightsLookup, want.rightsLookup);
        EXPECT_EQ(got.codeFromCaption, want.codeFromCaption);
    }
}

} // namespace

TEST(DispatchTable, EveryEntryOpensItsScreenWithItsCodes) {
    expectSame(dispatchTable(), kDispatch);
}

TEST(DispatchTable, OperationsWithoutMenuEntry) {
    expectSame(operationsWithoutMenu(), kOperations);
    // None of these operations may also appear in the menu; otherwise they would belong in the
    // main table.
    for (const DispatchEntry &operation : operationsWithoutMenu())
        EXPECT_EQ(findMenuEntry(operation.name), nullptr) << operation.name.toStdString();
}

// Every menu item that is not a menu or a separator does something, except the hidden "Backup" and the
// frame's window actions; every dispatch entry except the two banner buttons is a menu item.
TEST(DispatchTable, CoversEveryMenuItem) {
    // Items expected to have no dispatch entry: the hidden backup and the frame's window actions.
    const QStringList withoutEntry = {"Backup1", "Cascade1", "ile1", "ileHorizontally1", "Close1"};
    for (const MenuEntry *item : mainMenuItemsInOrder()) {
        // Separators and items with children are menus or dividers, not actions, so they need no
        // entry.
        if (item->isSeparator() || !item->children.isEmpty())
            continue;
        // Comparing the two booleans catches both cases: a leaf without an entry that is not
        // listed, and a listed item that has gained an entry.
        EXPECT_EQ(findDispatchEntry(item->name) == nullptr, withoutEntry.contains(item->name))
            << item->name.toStdString();
    }
    for (const DispatchEntry &entry : dispatchTable()) {
        // The two banner buttons, BtnLogin and BtnResetGrid, are dispatch entries without a menu
        // item, and every entry starting with Btn is skipped.
        if (entry.name.startsWith(QLatin1String("Btn")))
            continue;
        EXPECT_NE(findMenuEntry(entry.name), nullptr) << entry.name.toStdString();
    }
}

// The item and location masters take their code from the first two characters of their caption.
TEST(DispatchTable, CodesTakenFromCaptions) {
    // Each expected code is the first two characters of the item's caption in the menu tree, such
    // as "00" for N00KonstruksiSarung1.
    const QVector<QPair<const char *, const char *>> cases = {
        {"N00KonstruksiSarung1", "00"},
        {"BahanBakuBenang2", "10"},
        {"SparepartdanPelumas1", "21"},
        {"N22WIPPengeringan1", "22"},
        {"BengkeldanPeralatan1", "30"},
        {"LokasiBarang1", "10"},
        {"LokasiBahan1", "21"},
        {"LokasiBahanBakuKimia1", "30"},
        {"N22LokasiProsesMesinPengeringan1", "22"},
    };
    for (const auto &[name, code] : cases) {
        const MenuEntry *item = findMenuEntry(QString::fromLatin1(name));
        // A missing menu item stops this case before its caption is read through the null pointer.
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(codeFromCaption(item->caption), QString::fromLatin1(code)) << name;
    }
}

TEST(DispatchTable, JetDyeingEntriesPassTheirCaptionAsCode) {
    const DispatchEntry *entry = findDispatchEntry(QStringLiteral("HasilJetDyeing1"));
    ASSERT_NE(entry, nullptr);
    // The "<caption>" placeholder becomes the whole caption, "811. Hasil Jet Dyeing", while the
    // literal codes 811 and 22 stay as listed.
    EXPECT_EQ(resolvedCodes(*entry, QStringLiteral("811. Hasil Jet Dyeing")),
              (QStringList{"811", "811. Hasil Jet Dyeing", "22"}));
    // An entry without the placeholder resolves to its literal codes, and the caption passed in
    // does not change them.
    const DispatchEntry *plain = findDispatchEntry(QStringLiteral("HasilMesin1"));
    EXPECT_EQ(resolvedCodes(*plain, QStringLiteral("791. Hasil Mesin")), (QStringList{"791", "10", "10"}));
}
