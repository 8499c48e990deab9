#include "period_fixture.h"

#include "reports/tinfomutasigwfrm.h"
#include "reports/tinfowipcelupfrm.h"
#include "reports/tkartustokbbfrm.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSet>

#include "core/formats.h"

// Every row of the period screens that opens a stock card: the card opened from the row (its "&Kartu Stok")
// closes where the row closes, per item and per colour, over the demo department's weeks and the fixture's
// March 2025 (a dyed item's supply correction, movements at 23:59:58 and 23:59:59 of the end date, a
// warehouse colour moved at two stock places).
class CardsTest : public PeriodTest {
public:
    static void SetUpTestSuite() {
        createDatabase("reports_cards");
        addWarehouseMovements();
        // A receipt of colour B02 at the warehouse's second stock place and a supply correction of a dyed
        // item in March.
        database->exec("do $$ declare h integer; begin "
                       "insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status) "
                       "values ('881', timestamp '2025-03-12 08:00', '0', 'E', '220', 'UJI') returning ibukti into h; "
                       "insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_sub_lokasi, kd_warna, no_batch, "
                       "  qty1, qty6, rasio) values (h, '30.14698', '30-00001', 'B02', 'W-2', 7, 6, 1.25); "
                       "update orvena_db3.bukti4 set ispost = '1', no_nota = orvena_db3.fno_urut(kd_transaksi, '-', tgl) "
                       "where ibukti = h; end $$;");
        post("804", "2025-03-13 08:00", "KOREKSI1", "('21.14698', '21-10000', null, null, null, 0, 0, 5, 4, 0, 0)");
    }

protected:
    struct Case {
        const char *entry, *caption;
        int view;               // -1: the screen's only view
        const char *grouping;   // nullptr: as opened
        const char *kg, *pcs;   // the row's closing; pcs nullptr: kilograms only
        bool colourCard;
    };

    // Opens the card of the current row with "&Kartu Stok"; the card shown, or nullptr.
    TKartuStokBBFrm *openCard(PeriodInfoScreen &screen) {
        QSet<QWidget *> before;
        for (QWidget *widget : QApplication::topLevelWidgets())
            before.insert(widget);
        click(screen, "BtnKartuStok");
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *card = qobject_cast<TKartuStokBBFrm *>(widget); card && card->isVisible() && !before.contains(widget))
                return card;
        return nullptr;
    }

    // Opens the screen, fills the period and compares every row's closing with its card's; the rows compared.
    int compare(const Case &c, const QDate &start, const QDate &end) {
        auto *screen = openEntry(c.entry, c.caption);
        if (!screen) {
            ADD_FAILURE() << "no screen";
            return 0;
        }
        screen->setPeriod(start, end);
        if (c.view >= 0)
            QTest::mouseClick(screen->viewButton(c.view), Qt::LeftButton);
        if (c.grouping) {
            auto *grouping = screen->findChild<QComboBox *>(QStringLiteral("CBGrup"));
            if (!grouping) {
                ADD_FAILURE() << "no grouping";
                return 0;
            }
            grouping->setCurrentText(QLatin1String(c.grouping));
        }
        click(*screen, "BtnRefresh");
        EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
        Dataset &rows = screen->currentResult();
        if (!rows.isOpen())
            return 0;
        int compared = 0;
        for (int row = 0; row < rows.rowCount(); ++row) {
            rows.setCurrentRow(row);
            QString key = rows.field(QStringLiteral("kd_item")).asString();
            for (const char *name : {"warna", "no_batch"})
                if (Field *part = rows.findField(QLatin1String(name)))
                    key += QLatin1Char('/') + part->asString();
            SCOPED_TRACE(key.toStdString());
            const double kg = rows.field(QLatin1String(c.kg)).asFloat();
            const double pcs = c.pcs ? rows.field(QLatin1String(c.pcs)).asFloat() : 0;
            TKartuStokBBFrm *card = openCard(*screen);
            if (!card) {
                ADD_FAILURE() << "no card";
                continue;
            }
            EXPECT_EQ(card->isPerColour(), c.colourCard);
            EXPECT_NEAR(card->closingKg(), kg, 5e-5) << prompt.texts().join(" | ").toStdString();
            if (c.pcs)
                EXPECT_NEAR(card->closingPcs(), pcs, 5e-5);
            EXPECT_EQ(card->label(QStringLiteral("LabelAkhirKg"))->text(),
                      formatNumber(kg, TKartuStokBBFrm::FigureFormat));
            delete card;
            ++compared;
        }
        screens.removeAll(screen);
        delete screen;
        return compared;
    }
};

TEST_F(CardsTest, EveryRowsCardClosesWhereTheRowCloses) {
    using C = TInfoWIPCelupFrm;
    using D = TInfoWIPPengeringanFrm;
    const Case cases[] = {
        {"InfoWIP2", "Info WIP &Celup", C::DalamProses, nullptr, "AKHIR1", "AKHIR2", false},
        {"InfoWIP2", "Info WIP &Celup", C::HasilProses, "PER KONSTRUKSI", "AKHIR1", "AKHIR2", false},
        {"InfoWIP2", "Info WIP &Celup", C::HasilProses, "PER WARNA", "AKHIR1", "AKHIR2", true},
        {"InfoWIP2", "Info WIP &Celup", C::HasilProses, "PER BATCH", "AKHIR1", "AKHIR2", true},
        {"InfoMutasiHasilProduksi2", "Info WIP &Pengeringan", D::DalamProses, nullptr, "AKHIR_KG", "AKHIR_PCS", false},
        {"InfoMutasiHasilProduksi2", "Info WIP &Pengeringan", D::HasilProses, nullptr, "AKHIR_KG", "AKHIR_PCS", false},
        // per item and colour; the card is the stock places' balance, the doubling counted
        {"InfoMutasiStok1", "Info &Mutasi Stok", -1, nullptr, "FISIK", nullptr, true},
        {"InfoMutasiStok21", "Info Mutasi Stok &2", -1, "PER KONSTRUKSI", "AKHIR", "AKHIR2", false},
        {"InfoMutasiStok21", "Info Mutasi Stok &2", -1, "PER WARNA", "AKHIR", "AKHIR2", true},
    };
    const QDate today = session->serverNow().date();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + std::to_string(c.view) + " " + (c.grouping ? c.grouping : ""));
        int compared = 0;
        for (const auto &[start, end] : {std::pair{QDate(2025, 3, 1), QDate(2025, 3, 31)},
                                         std::pair{today.addDays(-27), today}}) {
            SCOPED_TRACE(start.toString(Qt::ISODate).toStdString());
            compared += compare(c, start, end);
        }
        EXPECT_GT(compared, 2);
    }
}

// The known figures behind the comparison: the dyed item's supply correction is on the softcone row's card,
// the colour card of a warehouse row reads both stock places and the colour only, and the colour rows of
// "Info Mutasi Stok 2" leave out the end date's last second as the row does.
TEST_F(CardsTest, CardsReadTheRowsDefinition) {
    struct Case {
        const char *entry, *caption;
        int view;
        const char *grouping, *row, *warna;
        double kg;
        int lines;
    };
    const Case cases[] = {
        // 794 30 in, three 792 42 out, the dyed item's "KOREKSI1" 5 in
        {"InfoWIP2", "Info WIP &Celup", TInfoWIPCelupFrm::DalamProses, nullptr, "10.14698", nullptr, -7, 5},
        // colour A01 only: 100 + 50 - 20 - 10 (doubling) + 4 + 6 (23:59:59)
        {"InfoMutasiStok1", "Info &Mutasi Stok", -1, nullptr, "30.14698", "MERAH MAROON", 130, 5},
        {"InfoMutasiStok1", "Info &Mutasi Stok", -1, nullptr, "30.14698", "BIRU DONGKER", 7, 1},
        // the 23:59:59 receipt belongs to the next period
        {"InfoMutasiStok21", "Info Mutasi Stok &2", -1, "PER WARNA", "30.14698", "MERAH MAROON", 124, 4},
        {"InfoMutasiStok21", "Info Mutasi Stok &2", -1, "PER WARNA", "30.14698", "BIRU DONGKER", 7, 1},
        // every colour at both stock places
        {"InfoMutasiStok21", "Info Mutasi Stok &2", -1, "PER KONSTRUKSI", "30.14698", nullptr, 137, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + (c.grouping ? c.grouping : ""));
        auto *screen = openEntry(c.entry, c.caption);
        ASSERT_TRUE(screen);
        screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
        if (c.view >= 0)
            QTest::mouseClick(screen->viewButton(c.view), Qt::LeftButton);
        if (c.grouping)
            screen->findChild<QComboBox *>(QStringLiteral("CBGrup"))->setCurrentText(QLatin1String(c.grouping));
        click(*screen, "BtnRefresh");
        Dataset &rows = screen->currentResult();
        bool found = false;
        for (int row = 0; row < rows.rowCount() && !found; ++row) {
            rows.setCurrentRow(row);
            found = rows.field(QStringLiteral("kd_item")).asString() == QLatin1String(c.row) &&
                    (!c.warna || rows.field(QStringLiteral("warna")).asString() == QLatin1String(c.warna));
        }
        ASSERT_TRUE(found);
        TKartuStokBBFrm *card = openCard(*screen);
        ASSERT_TRUE(card);
        screens.append(card);
        EXPECT_NEAR(card->closingKg(), c.kg, 1e-9);
        EXPECT_EQ(card->QKartu().rowCount(), c.lines);
    }
}
