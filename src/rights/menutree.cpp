/*
 * Describes the main window's menu bar as a static tree of MenuEntry values and offers lookups
 * over it. Builder helpers set the name, caption, group index and visibility of each entry. A
 * separator is an item whose caption is "-", and a hidden item differs from a shown one only in
 * having visible set to false. The tree is built once into a function-local static, so
 * mainMenuItemsInOrder can hand out pointers into it; that list is rebuilt by a depth-first walk
 * on every call, and findMenuEntry searches it. Two caption helpers strip the first '&' hotkey
 * marker and take the two leading characters that master entries use as their code.
 */
#include "menutree.h"

namespace {

// The group index defaults to 1. The tree passes 0 for the top-level menus, for the first Master
// item, and for everything under Transaksi and Laporan. The shortcut is left empty for every entry
// built here.
MenuEntry item(const char *name, const char *caption, int groupIndex = 1, bool visible = true) {
    MenuEntry e;
    e.name = QString::fromLatin1(name);
    e.caption = QString::fromLatin1(caption);
    e.groupIndex = groupIndex;
    e.visible = visible;
    return e;
}

// A hidden item stays in the tree and in the generated item list; only its visible flag is false.
// rightslookup's isShown still shows it to a user who holds the show right on its name.
MenuEntry hidden(const char *name, const char *caption, int groupIndex = 1) {
    return item(name, caption, groupIndex, false);
}

// The caption "-" is exactly what isSeparator tests, so a separator needs no flag of its own. Its
// name, such as "N1", still identifies it in the item list that collect produces.
MenuEntry separator(const char *name, int groupIndex = 1, bool visible = true) {
    return item(name, "-", groupIndex, visible);
}

// A submenu is an ordinary item with children. Passing visible as false hides the menu itself,
// independently of its children's own flags.
MenuEntry menu(const char *name, const char *caption, int groupIndex, QVector<MenuEntry> children,
               bool visible = true) {
    MenuEntry e = item(name, caption, groupIndex, visible);
    e.children = std::move(children);
    return e;
}

// The order here is display order. It is also the order of mainMenuItemsInOrder, from which each
// menu type's item rows are generated, so inserting or moving an entry changes the order of those
// rows.
QVector<MenuEntry> buildTree() {
    QVector<MenuEntry> tree;

    // Backup1 and the separators of this menu have no row in dispatchTable, so findDispatchEntry
    // returns nullptr for them. The other items here all have rows.
    tree << menu("File1", "File", 0,
                 {
                     item("ipeMenu1", "Tipe Menu"),
                     item("OtoritasUser1", "Otoritas User"),
                     item("JenisjenisTransaksiBukti1", "Jenis-jenis Transaksi/ Bukti"),
                     item("InfoGlobal1", "Info Aplikasi dan Banner"),
                     hidden("Backup1", "Backup"),
                     separator("N1"),
                     hidden("UnpostNota1", "Unpost Nota"),
                     item("PermintaanUnpost1", "Permintaan Unpost"),
                     item("EksekusiUnpost1", "Eksekusi Unpost"),
                     separator("N20"),
                     item("ProsesAwalTahun1", "Kunci Transaksi"),
                     separator("N18"),
                     item("GantiPassword1", "Ganti Password"),
                     item("Login1", "Login"),
                     separator("N19"),
                     item("Keluar1", "Keluar"),
                 });

    // The item and location captions begin with the code that the fromCaption dispatch rows take
    // through codeFromCaption. For example, "10. Lokasi/ Proses/ Mesin di SoftCone" gives "10".
    // Editing those leading characters therefore changes the code the opened screen receives.
    tree << menu("Master1", "Master", 0,
                 {
                     item("N00KonstruksiSarung1", "00. Konstruksi Sarung", 0),
                     item("BahanBakuBenang2", "10. WIP SoftCone"),
                     item("SparepartdanPelumas1", "21. WIP Pencelupan"),
                     item("N22WIPPengeringan1", "22. WIP Pengeringan"),
                     item("BengkeldanPeralatan1", "30. Benang Warna"),
                     separator("N8"),
                     item("Warna1", "Warna"),
                     separator("N2"),
                     item("LokasiBarang1", "10. Lokasi/ Proses/ Mesin di SoftCone"),
                     item("LokasiBahan1", "21. Lokasi/ Proses/ Mesin di  Pencelupan"),
                     item("N22LokasiProsesMesinPengeringan1", "22. Lokasi/ Proses/ Mesin Pengeringan"),
                     hidden("LokasiBahanBakuKimia1", "30. Lokasi Gudang Benang Warna"),
                     separator("N4"),
                     item("Divisi1", "Divisi"),
                     separator("N39"),
                     item("JenisBarang1", "Jenis Barang"),
                     item("InfoSemuaItem1", "Info Semua Item dan Pengelompokan"),
                 });

    // Everything under Transaksi is group 0; the jet-dyeing menu is hidden with all its items.
    tree << menu("ransaksi1", "Transaksi", 0,
                 {
                     menu("SoftCone1", "SoftCone", 0,
                          {
                              item("HasilMesin1", "791. Hasil Mesin", 0),
                              item("PindahLokasi32", "794. Serah Terima Hasil Softcones", 0),
                              separator("N15", 0),
                              item("Koreksi1", "799. Koreksi Dalam Proses", 0),
                              item("KoreksiHSC", "799. Koreksi Hasil Proses", 0),
                              separator("N5", 0),
                              item("InfoMutasiHasilZiridaru1", "Info WIP SoftCones", 0),
                          }),
                     menu("Pencelupan1", "Pencelupan", 0,
                          {
                              item("HasilPencelupan1", "792. Hasil Pencelupan", 0),
                              item("SerahTerimaHasilCelup1", "795. Serah Terima Hasil Celup", 0),
                              item("Koreksi2", "804. Koreksi", 0),
                              separator("N17", 0),
                              item("InfoWIP2", "Info WIP Celup", 0),
                              separator("N9", 0),
                              item("HasilPengeringan1", "793. Hasil Pengeringan", 0),
                              item("PindahLokasi3", "796. Serah Terima Hasil Pengeringan", 0),
                              item("Koreksi3", "807. Koreksi", 0),
                              separator("N6", 0),
                              item("InfoMutasiHasilProduksi2", "Info WIP Pengeringan", 0),
                              item("N797SJMaklon1", "797. Surat Jalan Maklon", 0),
                              item("N798TerimaHasilMaklon1", "798. Terima Hasil Maklon", 0),
                          }),
                     menu("JetDyeing1", "Jet Dyeing", 0,
                          {
                              hidden("erimaKain1", "810. Terima Order", 0),
                              hidden("HasilJetDyeing1", "811. Hasil Jet Dyeing", 0),
                              hidden("Pengeluaran2", "812. Pengeluaran", 0),
                              separator("N10", 0, false),
                              hidden("KoreksiMasuk1", "813. Koreksi Masuk", 0),
                              hidden("KoreksiKeluar1", "814. Koreksi Keluar", 0),
                              separator("N11", 0, false),
                              hidden("WIPJetDyeing1", "Info WIP Jet Dyeing", 0),
                          },
                          false),
                     separator("N13", 0),
                     menu("GudangWarna1", "Gudang Warna", 0,
                          {
                              menu("Penerimaan1", "Penerimaan", 0,
                                   {
                                       item("HasilProduksiCelup1", "881. Hasil Produksi Celup", 0),
                                       item("HasilKelos1", "882. Gudang Benang Grey", 0),
                                       item("ReturDariZiridaru1", "883. Retur Dari Produksi", 0),
                                       item("Lainnya1", "884. Lainnya/ Koreksi", 0),
                                       item("erimaHasilDoubling1", "885. Terima Hasil Doubling", 0),
                                       item("PenerimaanJasaKelos", "886. Penerimaan Jasa Kelos", 0),
                                       item("ReturDariMitra1", "884. Retur Dari Mitra", 0),
                                   }),
                              menu("Pengeluaran1", "Pengeluaran", 0,
                                   {
                                       item("KePersiapan1", "681. Ke Persiapan", 0),
                                       item("KeTenun1", "682. Ke Tenun", 0),
                                       item("KeFinishing1", "683. Ke Jahit / Finishing", 0),
                                       item("UntukDiKelos1", "684. Retur ke Pencelupan", 0),
                                       item("PenggantiReturZiridaru1", "685. Pengganti Retur Produksi", 0),
                                       item("Lainnya2", "686. Lainnya/ Koreksi", 0),
                                       item("N687JasaKelos1", "687. Jasa Kelos", 0),
                                       item("N688KeMitra1", "688. Ke Mitra", 0),
                                       item("SuratJalanDoubling1", "689. Surat Jalan Doubling", 0),
                                       separator("N14", 0),
                                       item("LapKeluarGWFrm", "Laporan Pengeluaran Gudang Warna", 0),
                                   }),
                              separator("N7", 0),
                              item("InfoMutasiStok1", "Info Mutasi Stok", 0),
                              hidden("InfoMutasiStok21", "Info Mutasi Stok 2", 0),
                              hidden("OrderCelup1", "Order Celup", 0),
                          }),
                 });

    // The two hidden reports appear only for users who hold the show right on them. The separator
    // N16 between them is always visible.
    tree << menu("Laporan1", "Laporan", 0,
                 {
                     item("LaporanZiridaru1", "Laporan Produksi Dept Dyeing", 0),
                     hidden("LaporanMutasiStokDeptDyeing1", "Laporan Mutasi Stok Dept Dyeing", 0),
                     separator("N16", 0),
                     hidden("LaporanMutasiStokGudangWarna1", "Laporan Mutasi Stok Gudang Warna", 0),
                     item("LacakBatch1", "Lacak Batch", 0),
                 });

    // The frame adds the list of open child windows at the end of this menu.
    tree << menu("Window1", "Window", 0,
                 {
                     item("HalamanAwal1", "Halaman Awal"),
                     item("About1", "About"),
                     separator("N3"),
                     item("Cascade1", "&Bertumpuk"),
                     // "&Tutup" keeps T: each entry of the menu has a key of its own.
                     item("ile1", "Berjajar Te&gak"),
                     item("ileHorizontally1", "Berjajar &Mendatar"),
                     item("Close1", "&Tutup"),
                 });
    // Returned by value into the static in mainMenuTree, so this construction runs only once.
    return tree;
}

// Pre-order walk: each entry is appended before its children, so a menu always precedes its own
// items. For example, the list starts File1, ipeMenu1, OtoritasUser1, and after Keluar1 comes
// Master1. The pointers refer to elements of `entries`, so they stay valid only as long as that
// vector does. The public callers pass the static tree.
void collect(const QVector<MenuEntry> &entries, QVector<const MenuEntry *> &out) {
    for (const MenuEntry &e : entries) {
        out << &e;
        collect(e.children, out);
    }
}

} // namespace

// Later calls return the same vector, which keeps the pointers from mainMenuItemsInOrder and
// findMenuEntry valid.
const QVector<MenuEntry> &mainMenuTree() {
    static const QVector<MenuEntry> tree = buildTree();
    return tree;
}

// A fresh walk and a new vector on every call; the result is not cached.
QVector<const MenuEntry *> mainMenuItemsInOrder() {
    QVector<const MenuEntry *> out;
    collect(mainMenuTree(), out);
    return out;
}

// Linear search in depth-first order that returns the first match. It gives nullptr for names
// outside the tree, such as the banner buttons or the operations without a menu item, and
// isEntryShown treats those names as shown.
const MenuEntry *findMenuEntry(const QString &name) {
    for (const MenuEntry *e : mainMenuItemsInOrder()) {
        if (e->name == name)
            return e;
    }
    return nullptr;
}

// Only the first '&' is removed. "Berjajar Te&gak" gives "Berjajar Tegak", a caption without '&'
// comes back unchanged, and "A&&B" gives "A&B".
QString captionWithoutHotkey(const QString &caption) {
    QString text = caption;
    const int marker = text.indexOf(QLatin1Char('&'));
    if (marker >= 0)
        text.remove(marker, 1);
    return text;
}

// The marker is removed first, then the first two characters are taken. "10. WIP SoftCone" gives
// "10". A caption of one character comes back whole, and an empty caption gives an empty string.
QString codeFromCaption(const QString &caption) {
    return captionWithoutHotkey(caption).left(2);
}
