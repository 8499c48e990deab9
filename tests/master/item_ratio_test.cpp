#include "master_fixture.h"

#include "master/masterscreens.h"
#include "master/torganisasiitemfrm.h"

#include <QPushButton>
#include <QTabWidget>

// The item's ratio and its "isi/Spring" as stored by the item screen: a softcone item keeps the yarn content
// of a spring apart from the spring's weight; every other kind keeps one ratio in both columns, whatever the
// group it is filed under (the demo files its dyed and dried yarns under the production group "10").
class ItemRatioTest : public MasterFixture {
public:
    static void SetUpTestSuite() {
        createDatabase("master_item_ratio");
        // A softcone yarn filed under a group of its own.
        database->exec("insert into orvena_db3.kelompok (kd_kel, nama_kelompok, kd_jns_item) values "
                       "('10X', 'BENANG PRODUKSI LAIN', '10');"
                       "insert into orvena_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, kd_kel) values "
                       "('X30', 'LAIN 30S', '10X');"
                       "insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, "
                       "  kd_satuan, lead_time, min_stok, isfixed, rasio, rasio2) values "
                       "('10.90001', '10', 'SC LAIN 30S/1', '10X', 'X30', 'PC', 1, 0, '0', 0.05, 1.25)");
    }
};

TEST_F(ItemRatioTest, TheItemKindDecidesWhetherTheSecondRatioFollowsTheFirst) {
    struct Case {
        const char *menu, *caption, *item;
        const char *ratio;   // typed into "Spring" / "isi/Spring"
        const char *content; // typed into the softcone's "isi/Spring" as well; nullptr: left alone
        const char *stored;  // rasio / rasio2 as stored
    };
    const Case cases[] = {
        {"SparepartdanPelumas1", "21. WIP &Pencelupan", "21.14601", "0.9", nullptr, "0.900000/0.900000"},
        {"N22WIPPengeringan1", "22. WIP Pengeringan", "22.14602", "1.1", nullptr, "1.100000/1.100000"},
        {"BengkeldanPeralatan1", "30. Benang Warna", "30.14603", "1.3", nullptr, "1.300000/1.300000"},
        {"BahanBakuBenang2", "10. WIP SoftCone", "10.14601", "0.06", nullptr, "0.060000/0.000000"},
        {"BahanBakuBenang2", "10. WIP SoftCone", "10.14602", "0.07", "1.4", "0.070000/1.400000"},
        {"BahanBakuBenang2", "10. WIP SoftCone", "10.90001", "0.08", nullptr, "0.080000/0.000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        auto *screen =
            open<TOrganisasiItemFrm>(openOrganisasiItemFrm, QLatin1String(c.menu), QLatin1String(c.caption));
        ASSERT_TRUE(screen);
        // On the input page, "Cari Barang" + Enter opens the item.
        screen->pages()->setCurrentIndex(MasterScreen::InputPage);
        QTest::keyClicks(screen->EditCari(), QLatin1String(c.item));
        QTest::keyClick(screen->EditCari(), Qt::Key_Return);
        ASSERT_EQ(screen->QMaster().field("kd_item").asString(), QLatin1String(c.item));

        type(screen->editor("rasio"), QLatin1String(c.ratio));
        if (c.content)
            type(screen->editor("rasio2"), QLatin1String(c.content));
        QTest::mouseClick(screen->button("NavPost"), Qt::LeftButton);
        EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
        EXPECT_EQ(screen->QMaster().state(), Dataset::State::Browse);
        EXPECT_EQ(
            scalar(QStringLiteral("select rasio || '/' || rasio2 from orvena_db3.item where kd_item = '%1'")
                       .arg(QLatin1String(c.item))),
            QLatin1String(c.stored));
        screen->close();
    }
}

// A ratio the column cannot hold is refused in one Indonesian sentence, with the server's own words under
// "Detail"; the input stays for correcting and nothing is stored.
TEST_F(ItemRatioTest, ARatioTooLargeForTheColumnSaysSoInOneSentence) {
    const QString before = scalar(QStringLiteral("select rasio from orvena_db3.item where kd_item = '21.14601'"));
    auto *screen = open<TOrganisasiItemFrm>(openOrganisasiItemFrm, QStringLiteral("SparepartdanPelumas1"),
                                            QStringLiteral("21. WIP &Pencelupan"));
    ASSERT_TRUE(screen);
    screen->pages()->setCurrentIndex(MasterScreen::InputPage);
    QTest::keyClicks(screen->EditCari(), QStringLiteral("21.14601"));
    QTest::keyClick(screen->EditCari(), Qt::Key_Return);
    ASSERT_EQ(screen->QMaster().field("kd_item").asString(), QStringLiteral("21.14601"));
    type(screen->editor("rasio"), QStringLiteral("99999999999999"));
    QTest::mouseClick(screen->button("NavPost"), Qt::LeftButton);
    EXPECT_EQ(prompt.messages(), QStringList{QStringLiteral("Maaf, angka terlalu besar atau bukan angka yang sah !")});
    ASSERT_EQ(prompt.details().size(), 1);
    EXPECT_TRUE(prompt.details().first().startsWith(QStringLiteral("numeric field overflow\n")))
        << prompt.details().first().toStdString();
    EXPECT_TRUE(prompt.details().first().contains(QStringLiteral("precision 18"))) << prompt.details().first().toStdString();
    EXPECT_TRUE(screen->QMaster().isEditing());
    EXPECT_EQ(scalar(QStringLiteral("select rasio from orvena_db3.item where kd_item = '21.14601'")), before);
    screen->QMaster().cancel();
    screen->close();
}
