/*
 * Checks the main menu tree from mainMenuTree against a flat, depth-first table of what each entry
 * should be: its component name, nesting depth, caption, group index, visibility, separator status
 * and empty shortcut. The local flatten walk pairs each entry with its depth in pre-order. The
 * first test also requires mainMenuItemsInOrder to hand back the very same entry pointers in the
 * same order. Further tests require every component name to be distinct and check the caption
 * helpers captionWithoutHotkey and codeFromCaption on small examples.
 */
#include "rights/dispatchtable.h"
#include "rights/menutree.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// The menu as the department knows it, depth first: depth, component name, caption, group index, shown.
struct ExpectedItem {
    // Zero for a top-level entry, one more per nesting level; compared with the depth flatten
    // records.
    int depth;
    const char *name;
    const char *caption;
    // Compared with MenuEntry::groupIndex.
    int group;
    // Compared with MenuEntry::visible; a hidden parent such as JetDyeing1 is listed with its
    // children hidden too.
    bool visible;
};

// Rows are compared index by index after a count check, so adding, removing or moving an entry in
// the tree needs the same change here at the same pre-order position. A caption of exactly "-"
// marks a separator row.
const ExpectedItem kMenu[] = {
    {0, "File1", "File", 0, true},
    {1, "ipeMenu1", "Tipe Menu", 1, true},
    {1, "OtoritasUser1", "Otoritas User", 1, true},
    {1, "JenisjenisTransaksiBukti1", "Jenis-jenis Transaksi/ Bukti", 1, true},
    {1, "InfoGlobal1", "Info Aplikasi dan Banner", 1, true},
    {1, "Backup1", "Backup", 1, false},
    {1, "N1", "-", 1, true},
    {1, "UnpostNota1", "Unpost Nota", 1, false},
    {1, "PermintaanUnpost1", "Permintaan Unpost", 1, true},
    {1, "EksekusiUnpost1", "Eksekusi Unpost", 1, true},
    {1, "N20", "-", 1, true},
    {1, "ProsesAwalTahun1", "Kunci Transaksi", 1, true},
    {1, "N18", "-", 1, true},
    {1, "GantiPassword1", "Ganti Password", 1, true},
    {1, "Login1", "Login", 1, true},
    {1, "N19", "-", 1, true},
    {1, "Keluar1", "Keluar", 1, true},
    {0, "Master1", "Master", 0, true},
    {1, "N00KonstruksiSarung1", "00. Konstruksi Sarung", 0, true},
    {1, "BahanBakuBenang2", "10. WIP SoftCone", 1, true},
    {1, "SparepartdanPelumas1", "21. WIP Pencelupan", 1, true},
    {1, "N22WIPPengeringan1", "22. WIP Pengeringan", 1, true},
    {1, "BengkeldanPeralatan1", "30. Benang Warna", 1, true},
    {1, "N8", "-", 1, true},
    {1, "Warna1", "Warna", 1, true},
    {1, "N2", "-", 1, true},
    {1, "LokasiBarang1", "10. Lokasi/ Proses/ Mesin di SoftCone", 1, true},
    {1, "LokasiBahan1", "21. Lokasi/ Proses/ Mesin di  Pencelupan", 1, true},
    {1, "N22LokasiProsesMesinPengeringan1", "22. Lokasi/ Proses/ Mesin Pengeringan", 1, true},
    {1, "LokasiBahanBakuKimia1", "30. Lokasi Gudang Benang Warna", 1, false},
    {1, "N4", "-", 1, true},
    {1, "Divisi1", "Divisi", 1, true},
    {1, "N39", "-", 1, true},
    {1, "JenisBarang1", "Jenis Barang", 1, true},
    {1, "InfoSemuaItem1", "Info Semua Item dan Pengelompokan", 1, true},
    {0, "ransaksi1", "Transaksi", 0, true},
    {1, "SoftCone1", "SoftCone", 0, true},
    {2, "HasilMesin1", "791. Hasil Mesin", 0, true},
    {2, "PindahLokasi32", "794. Serah Terima Hasil Softcones", 0, true},
    {2, "N15", "-", 0, true},
    {2, "Koreksi1", "799. Koreksi Dalam Proses", 0, true},
    {2, "KoreksiHSC", "799. Koreksi Hasil Proses", 0, true},
    {2, "N5", "-", 0, true},
    {2, "InfoMutasiHasilZiridaru1", "Info WIP SoftCones", 0, true},
    {1, "Pencelupan1", "Pencelupan", 0, true},
    {2, "HasilPencelupan1", "792. Hasil Pencelupan", 0, true},
    {2, "SerahTerimaHasilCelup1", "795. Serah Terima Hasil Celup", 0, true},
    {2, "Koreksi2", "804. Koreksi", 0, true},
    {2, "N17", "-", 0, true},
    {2, "InfoWIP2", "Info WIP Celup", 0, true},
    {2, "N9", "-", 0, true},
    {2, "HasilPengeringan1", "793. Hasil Pengeringan", 0, true},
    {2, "PindahLokasi3", "796. Serah Terima Hasil Pengeringan", 0, true},
    {2, "Koreksi3", "807. Koreksi", 0, true},
    {2, "N6", "-", 0, true},
    {2, "InfoMutasiHasilProduksi2", "Info WIP Pengeringan", 0, true},
    {2, "N797SJMaklon1", "797. Surat Jalan Maklon", 0, true},
    {2, "N798TerimaHasilMaklon1", "798. Terima Hasil Maklon", 0, true},
    {1, "JetDyeing1", "Jet Dyeing", 0, false},
    {2, "erimaKain1", "810. Terima Order", 0, false},
    {2, "HasilJetDyeing1", "811. Hasil Jet Dyeing", 0, false},
    {2, "Pengeluaran2", "812. Pengeluaran", 0, false},
    {2, "N10", "-", 0, false},
    {2, "KoreksiMasuk1", "813. Koreksi Masuk", 0, false},
    {2, "KoreksiKeluar1", "814. Koreksi Keluar", 0, false},
    {2, "N11", "-", 0, false},
    {2, "WIPJetDyeing1", "Info WIP Jet Dyeing", 0, false},
    {1, "N13", "-", 0, true},
    {1, "GudangWarna1", "Gudang Warna", 0, true},
    {2, "Penerimaan1", "Penerimaan", 0, true},
    {3, "HasilProduksiCelup1", "881. Hasil Produksi Celup", 0, true},
    {3, "HasilKelos1", "882. Gudang Benang Grey", 0, true},
    {3, "ReturDariZiridaru1", "883. Retur Dari Produksi", 0, true},
    {3, "Lainnya1", "884. Lainnya/ Koreksi", 0, true},
    {3, "erimaHasilDoubling1", "885. Terima Hasil Doubling", 0, true},
    {3, "PenerimaanJasaKelos", "886. Penerimaan Jasa Kelos", 0, true},
    {3, "ReturDariMitra1", "884. Retur Dari Mitra", 0, true},
    {2, "Pengeluaran1", "Pengeluaran", 0, true},
    {3, "KePersiapan1", "681. Ke Persiapan", 0, true},
    {3, "KeTenun1", "682. Ke Tenun", 0, true},
    {3, "KeFinishing1", "683. Ke Jahit / Finishing", 0, true},
    {3, "UntukDiKelos1", "684. Retur ke Pencelupan", 0, true},
    {3, "PenggantiReturZiridaru1", "685. Pengganti Retur Produksi", 0, true},
    {3, "Lainnya2", "686. Lainnya/ Koreksi", 0, true},
    {3, "N687JasaKelos1", "687. Jasa Kelos", 0, true},
    {3, "N688KeMitra1", "688. Ke Mitra", 0, true},
    {3, "SuratJalanDoubling1", "689. Surat Jalan Doubling", 0, true},
    {3, "N14", "-", 0, true},
    {3, "LapKeluarGWFrm", "Laporan Pengeluaran Gudang Warna", 0, true},
    {2, "N7", "-", 0, true},
    {2, "InfoMutasiStok1", "Info Mutasi Stok", 0, true},
    {2, "InfoMutasiStok21", "Info Mutasi Stok 2", 0, false},
    {2, "OrderCelup1", "Order Celup", 0, false},
    {0, "Laporan1", "Laporan", 0, true},
    {1, "LaporanZiridaru1", "Laporan Produksi Dept Dyeing", 0, true},
    {1, "LaporanMutasiStokDeptDyeing1", "Laporan Mutasi Stok Dept Dyeing", 0, false},
    {1, "N16", "-", 0, true},
    {1, "LaporanMutasiStokGudangWarna1", "Laporan Mutasi Stok Gudang Warna", 0, false},
    {1, "LacakBatch1", "Lacak Batch", 0, true},
    {0, "Window1", "Window", 0, true},
    {1, "HalamanAwal1", "Halaman Awal", 1, true},
    {1, "About1", "About", 1, true},
    {1, "N3", "-", 1, true},
    {1, "Cascade1", "&Bertumpuk", 1, true},
    {1, "ile1", "Berjajar Te&gak", 1, true},
    {1, "ileHorizontally1", "Berjajar &Mendatar", 1, true},
    {1, "Close1", "&Tutup", 1, true},
};

// Pre-order walk: each entry is appended before its children, and the children are walked one
// level deeper. It stores addresses of the entries, not copies, so those addresses are what the
// generator's list is compared against.
void flatten(const QVector<MenuEntry> &entries, int depth, QVector<QPair<int, const MenuEntry *>> &out) {
    for (const MenuEntry &e : entries) {
        out.append({depth, &e});
        flatten(e.children, depth + 1, out);
    }
}

} // namespace

TEST(MenuTree, EveryItemInMenuOrderWithCaptionGroupAndVisibility) {
    QVector<QPair<int, const MenuEntry *>> actual;
    flatten(mainMenuTree(), 0, actual);
    // ASSERT rather than EXPECT stops the test on a count mismatch, so the indexed loop below
    // never reads past either list.
    ASSERT_EQ(actual.size(), int(std::size(kMenu)));
    for (int i = 0; i < actual.size(); ++i) {
        const ExpectedItem &want = kMenu[i];
        const auto &[depth, item] = actual[i];
        // Adds the expected component name to any failure message in this iteration, which makes a
        // shifted row easy to spot.
        SCOPED_TRACE(want.name);
        EXPECT_EQ(item->name, QString::fromLatin1(want.name));
        EXPECT_EQ(depth, want.depth);
        EXPECT_EQ(item->caption, QString::fromLatin1(want.caption));
        EXPECT_EQ(item->groupIndex, want.group);
        EXPECT_EQ(item->visible, want.visible);
        // Separator status must follow from the caption alone: "-" for N1 gives true, while
        // "&Bertumpuk" gives false.
        EXPECT_EQ(item->isSeparator(), QByteArray(want.caption) == "-");
        // No entry in the tree may carry a shortcut.
        EXPECT_TRUE(item->shortcut.isEmpty());
    }
    // The generator's order is the same walk.
    const QVector<const MenuEntry *> inOrder = mainMenuItemsInOrder();
    // The generator must visit the same entries in the same order as flatten; the loop below
    // compares pointers, so equal contents at different addresses would fail.
    ASSERT_EQ(inOrder.size(), actual.size());
    for (int i = 0; i < inOrder.size(); ++i)
        EXPECT_EQ(inOrder[i], actual[i].second);
}

// Walks every entry; a repeated name fails with that name streamed into the message. Names
// differing only by suffix, such as N1 and N10, count as distinct.
TEST(MenuTree, ComponentNamesAreUnique) {
    QSet<QString> seen;
    for (const MenuEntry *item : mainMenuItemsInOrder()) {
        EXPECT_FALSE(seen.contains(item->name)) << item->name.toStdString();
        seen.insert(item->name);
    }
}

TEST(MenuTree, CaptionsLoseTheirFirstHotkeyMarkerAndGiveTheirCode) {
    // Only the first '&' is removed, wherever it sits: "C&lose" gives "Close", while "&Tile
    // &Vertically" keeps its second marker. A caption with no '&' comes back unchanged.
    EXPECT_EQ(captionWithoutHotkey(QStringLiteral("C&lose")), QStringLiteral("Close"));
    EXPECT_EQ(captionWithoutHotkey(QStringLiteral("&Tile &Vertically")), QStringLiteral("Tile &Vertically"));
    EXPECT_EQ(captionWithoutHotkey(QStringLiteral("Keluar")), QStringLiteral("Keluar"));
    // The code is the leading number before the period, taken after the hotkey marker is dropped:
    // "&10. WIP SoftCone" gives "10". Leading zeros are kept, so "00. Konstruksi Sarung" gives
    // "00".
    EXPECT_EQ(codeFromCaption(QStringLiteral("&10. WIP SoftCone")), QStringLiteral("10"));
    EXPECT_EQ(codeFromCaption(QStringLiteral("00. Konstruksi Sarung")), QStringLiteral("00"));
}
