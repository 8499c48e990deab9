/*
 * Drives the supplier master screen on a fresh database seeded with five partners stamped just
 * before, on and just after 5 March 2026, and gives the OPERATOR type rights on component
 * Suplier1. Each test opens the screen through openSuppliers and checks one behaviour: the period
 * filter and the end date that follows the start, the defaults and saving of a new partner, the
 * code search, the customer kind, printing, and the browse-only mode of a user with no rights row.
 */
#include "master_fixture.h"

#include "core/formats.h"
#include "master/masterscreens.h"
#include "master/trekananfrm.h"
#include "widgets/browselist.h"
#include "widgets/datagrid.h"
#include "widgets/datepicker.h"
#include "widgets/fieldbinder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

// Suppliers registered on 4, 5 and 6 March 2026 (the last one second before midnight of the 5th counts).
class PartnerTest : public MasterFixture {
public:
    // The trigger is disabled while the timestamps are written and enabled again after. Moving the
    // older rows to 10 January keeps them out of every March period used below.
    static void SetUpTestSuite() {
        createDatabase("master_partners");
        database->exec(
            "alter table orvena_db3.rekanan disable trigger rekanan_stempel;"
            "update orvena_db3.rekanan set tgl_insert = timestamp '2026-01-10 08:00';"
            "insert into orvena_db3.rekanan (kd_rekanan, jenis, nama_rekanan, kota, tgl_insert) values "
            "(101, 'SUPLIER', 'PT. EMPAT MARET', 'SOLO', timestamp '2026-03-04 23:59:59'),"
            "(102, 'SUPLIER', 'PT. LIMA MARET PAGI', 'SOLO', timestamp '2026-03-05 00:00:00'),"
            "(103, 'SUPLIER', 'PT. LIMA MARET MALAM', 'SOLO', timestamp '2026-03-05 23:59:59'),"
            "(104, 'SUPLIER', 'PT. ENAM MARET', 'SOLO', timestamp '2026-03-06 00:00:00'),"
            "(105, 'CUSTOMER', 'CV. LIMA MARET', 'TEGAL', timestamp '2026-03-05 10:00:00');"
            "alter table orvena_db3.rekanan enable trigger rekanan_stempel;"
            // The partner screen has no menu entry; here the operator's type gets rights for it.
            "insert into orvena_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl, hak_browse, "
            "hak_input, hak_export, hak_design) values ('OPERATOR', 'Suplier1', 'Suplier', 1, '1', '1', "
            "'1', '0');");
    }

protected:
    // The component name and caption match the rights row inserted by the seed. The kind list
    // limits the screen to SUPLIER partners.
    TRekananFrm *openSuppliers() {
        return open<TRekananFrm>(openRekananFrm, QStringLiteral("Suplier1"), QStringLiteral("Suplier"),
                                 {QStringLiteral("SUPLIER")});
    }
};

TEST_F(PartnerTest, OpensWithCaptionHeaderAndTheMonthOfTheServerDate) {
    TRekananFrm *screen = openSuppliers();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Master Suplier");
    EXPECT_EQ(screen->headerPanel()->text(), "MASTER SUPLIER");
    // Whatever month the start falls in, the end is that month's last day. The browse stays
    // unopened until OK is pressed.
    EXPECT_EQ(screen->vTglAkhir()->pickedDate(), lastDayOfMonth(screen->vTglAwal()->pickedDate()));
    EXPECT_FALSE(screen->QBrowse().isOpen());
}

TEST_F(PartnerTest, ThePeriodListsWholeDaysAndAStartAfterTheEndIsRefused) {
    TRekananFrm *screen = openSuppliers();
    // Setting the start alone moves the end to 31 March, so the test then pulls the end back to
    // the 5th.
    screen->vTglAwal()->setPickedDate(QDate(2026, 3, 5));
    EXPECT_EQ(screen->vTglAkhir()->pickedDate(), QDate(2026, 3, 31));
    screen->vTglAkhir()->setPickedDate(QDate(2026, 3, 5));
    screen->BtnOkClick();
    QStringList names;
    for (int row = 0; row < screen->QBrowse().rowCount(); ++row)
        names << screen->QBrowse().valueAt(row, screen->QBrowse().field("nama_rekanan").index()).toString();
    names.sort();
    // Both rows of the 5th, at 00:00:00 and 23:59:59, are listed. The rows at 23:59:59 on the 4th
    // and at midnight of the 6th are not, and neither is the customer. So an end date covers its
    // whole day.
    EXPECT_EQ(names, (QStringList{"PT. LIMA MARET MALAM", "PT. LIMA MARET PAGI"}));
    EXPECT_EQ(screen->banner()->text(), "Data : 2 Records");

    // An end before the start is refused with a message and the two rows already listed stay.
    // Printing then refuses the same period and produces nothing.
    screen->vTglAkhir()->setPickedDate(QDate(2026, 3, 4));
    screen->BtnOkClick();
    EXPECT_EQ(prompt.messages(), QStringList{"Tgl. Akhir harus lebih besar dari Tgl. Awal !"});
    EXPECT_EQ(screen->QBrowse().rowCount(), 2);
    prompt.clearShown();
    screen->BtnPrintBrowseClick();
    EXPECT_EQ(prompt.messages(), QStringList{"Tgl. Akhir harus lebih besar dari Tgl. Awal !"});
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(PartnerTest, ChangingTheStartMovesTheEndToTheEndOfItsMonth) {
    TRekananFrm *screen = openSuppliers();
    // February 2026 has 28 days and February 2028 is a leap month of 29. December checks the end
    // date at the turn of the year.
    const struct {
        QDate start, end;
    } cases[] = {
        {{2026, 2, 14}, {2026, 2, 28}}, {{2028, 2, 14}, {2028, 2, 29}}, {{2026, 12, 1}, {2026, 12, 31}}};
    for (const auto &c : cases) {
        screen->vTglAwal()->setPickedDate(c.start);
        EXPECT_EQ(screen->vTglAkhir()->pickedDate(), c.end);
    }
}

TEST_F(PartnerTest, ANewPartnerShowsItsDefaultsAndGetsItsCodeWhenSaved) {
    TRekananFrm *screen = openSuppliers();
    screen->pages()->setCurrentIndex(MasterScreen::InputPage);
    ASSERT_TRUE(screen->newRecord());
    const Dataset &partner = screen->QMaster();
    // A new row has no kd_rekanan until it is saved, and its jenis is the kind the screen was
    // opened with.
    EXPECT_TRUE(partner.field("kd_rekanan").isNull());
    EXPECT_EQ(partner.field("jenis").asString(), "SUPLIER");
    EXPECT_EQ(partner.field("negara").asString(), "INDONESIA");
    EXPECT_EQ(partner.field("propinsi").asString(), TRekananFrm::HomeProvince);
    EXPECT_EQ(partner.field("batas_kredit").displayText(), "200,000,000");
    EXPECT_EQ(qobject_cast<QLineEdit *>(screen->editor("negara"))->text(), "INDONESIA");

    type(screen->editor("nama_rekanan"), "PT. BARU SEKALI");
    ASSERT_TRUE(screen->saveRecord()) << prompt.texts().join(" | ").toStdString();
    const QString code = partner.field("kd_rekanan").asString();
    EXPECT_FALSE(code.isEmpty());
    // Name, kind and whether tgl_insert was set are joined into one string, with the boolean
    // rendered as true.
    EXPECT_EQ(
        scalar(
            "select nama_rekanan || ' ' || jenis || ' ' || (tgl_insert is not null) from orvena_db3.rekanan "
            "where kd_rekanan = " +
            code),
        "PT. BARU SEKALI SUPLIER true");
    EXPECT_EQ(screen->nameBand()->text(), "PT. BARU SEKALI");
}

TEST_F(PartnerTest, CariRekananTakesAWholeNumber) {
    TRekananFrm *screen = openSuppliers();
    screen->pages()->setCurrentIndex(MasterScreen::InputPage);
    // The search box starts at 0; entering and confirming the integer 102 loads that partner.
    EXPECT_EQ(screen->EditCari()->text(), "0");
    screen->EditCari()->setText("102");
    screen->EditCariKeyDown();
    EXPECT_EQ(screen->QMaster().field("nama_rekanan").asString(), "PT. LIMA MARET PAGI");

    // Letters, an empty box and a decimal each give the integer message, and the partner found
    // before stays current.
    for (const char *typed : {"abc", "", "1.5"}) {
        prompt.clearShown();
        screen->EditCari()->setText(typed);
        screen->EditCariKeyDown();
        EXPECT_EQ(prompt.messages(),
                  QStringList{QStringLiteral("'%1' is not a valid integer value").arg(typed)});
        EXPECT_EQ(screen->QMaster().field("nama_rekanan").asString(), "PT. LIMA MARET PAGI");
    }
}

TEST_F(PartnerTest, CustomersAreThePartnersOfOtherKinds) {
    auto *screen = open<TRekananFrm>(openRekananFrm, QStringLiteral("Customer1"), QStringLiteral("Customer"),
                                     {QStringLiteral("CUSTOMER")});
    // With the end moved to 31 March, the only customer in the period is the one seeded on the
    // 5th, because the older rows were moved to January.
    screen->vTglAwal()->setPickedDate(QDate(2026, 3, 1));
    screen->BtnOkClick();
    ASSERT_EQ(screen->QBrowse().rowCount(), 1);
    EXPECT_EQ(screen->QBrowse().field("nama_rekanan").asString(), "CV. LIMA MARET");
}

TEST_F(PartnerTest, ThePrintedListCarriesTheCompanyAndFourDigitCodes) {
    TRekananFrm *screen = openSuppliers();
    screen->vTglAwal()->setPickedDate(QDate(2026, 3, 1));
    screen->BtnOkClick();
    screen->wwDBGrid2TitleButtonClick("kd_rekanan");
    screen->BtnPrintBrowseClick();
    ASSERT_EQ(printed.size(), 1);
    const QStringList title = printed[0].pages.pages.at(0).texts("title");
    EXPECT_TRUE(title.contains("PT. TAVOLEN"));
    EXPECT_TRUE(title.contains("MASTER SUPLIER"));
    const QStringList heads = printed[0].pages.pages.at(0).texts("judulKolom");
    EXPECT_EQ(heads, (QStringList{"NO", "KODE", "NAMA REKANAN", "ALAMAT", "KOTA", "TELEPON"}));
    const QStringList rows = printed[0].pages.pages.at(0).texts("detail");
    // The first detail row holds the running number, the code padded to four digits (101 becomes
    // 0101), and the name.
    EXPECT_EQ(rows.mid(0, 3), (QStringList{"1", "0101", "PT. EMPAT MARET"}));
}

TEST_F(PartnerTest, TheBrowseGridIsTheOnlyGridWhoseSettingsAreKept) {
    TRekananFrm *screen = openSuppliers();
    const QVector<ScreenGrid> grids = screen->screenGrids();
    // Only wwDBGrid2, with suffix 2, is among the grids whose settings are kept.
    ASSERT_EQ(grids.size(), 1);
    EXPECT_EQ(grids[0].suffix, "2");
    EXPECT_EQ(grids[0].grid, screen->wwDBGrid2());
}

TEST_F(PartnerTest, AUserWithoutARightsRowForTheScreenOnlyBrowses) {
    // The seed gives a rights row to the OPERATOR type alone, so the supervisor has none for
    // Suplier1.
    loginAs("supervisor");
    TRekananFrm *screen = openSuppliers();
    // Without input rights the export and design buttons are hidden, no new record can start and
    // the input dataset is read-only.
    EXPECT_FALSE(screen->hasInputRight());
    EXPECT_TRUE(screen->button("BtnExport")->isHidden());
    EXPECT_TRUE(screen->button("BtnDesign2")->isHidden());
    screen->pages()->setCurrentIndex(MasterScreen::InputPage);
    EXPECT_FALSE(screen->newRecord());
    EXPECT_TRUE(screen->QMaster().isReadOnly());
}
