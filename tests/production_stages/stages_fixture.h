#pragma once

#include "core/connection.h"
#include "core/dataset.h"
#include "documents/documentscreen.h"
#include "documents/documentsession.h"
#include "support/loggedontest.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"
#include "widgets/fieldbinder.h"
#include "widgets/lookuplist.h"

#include <QCheckBox>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

// What a list offers in one row: kilograms and pieces.
struct Offer {
    double kg = 0;
    double pcs = 0;
    bool operator==(const Offer &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const Offer &offer) {
    return out << offer.kg << " kg / " << offer.pcs << " pcs";
}

// A test database for one suite of the production stage screens, logged in as the demo operator (input and
// export rights), with a yarn of its own at every stage: "xx.14699" ("SC COTTON 30S/1 UJI" at the softcone
// stage, yarn group C30 of the machines 10-00101, 21-00101 and 22-00101; springs of 0.05 kg, 1.25 kg per
// piece), its raw yarn "BG-UJI-001" and 500 kg of it issued to the department two days ago. The transaction
// lock is lifted so that documents of any date can be stored.
class StagesTest : public LoggedOnTest<> {
public:
    static void createDatabase(const std::string &name) {
        database = new TestDatabase(name);
        // The clerk of these tests is shown the entries the standard menu hides (jet dyeing, Order Celup,
        // Info Mutasi Stok 2, the stock-movement reports).
        database->exec("update orvena_db3.vuser_menu set hak_tampil = '1' where vuser = 'operator'");
        database->exec(
            "insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, kd_merk, "
            "kd_satuan, "
            "  no_benang, lead_time, min_stok, isfixed, isresep, isjasa, rasio, rasio2, rasio3, rasio_cones, "
            "  rasio_pallet, diskripsi) "
            "select s.kind || '.14699', s.kind, case s.kind when '10' then 'SC ' when '21' then 'CL ' when "
            "'22' then 'KR ' else 'BW ' end || 'COTTON 30S/1 UJI', "
            "       case when s.kind = '30' then '30' else '10' end, "
            "       case when s.kind = '30' then 'GW-COTTON' else 'C30' end, 'INDORAMA', 'PC', 30, 1, 0, "
            "'0', '0', "
            "       case when s.kind = '30' then '1' else '0' end, case when s.kind = '10' then 0.05 else "
            "1.25 end, "
            "       1.25, 0, 1.25, 0, 'BENANG UJI' "
            "from (values ('10'), ('21'), ('22'), ('30')) as s(kind);"
            "insert into orvena_db3.konversi_item_pgd (kd_item1, kd_item2) values ('10.14699', 'BG-UJI-001');"
            "insert into krdl02.bon_barang (no_bon, tgl, id_bag, id_sub_bag, kd_barang, nama_barang, qty, "
            "satuan) "
            "values ('BON-UJI-1', current_date - 2, 'H', 'A', 'BG-UJI-001', 'BENANG GREY UJI', 500, 'KG');"
            "update orvena_db3.tutup_buku set transaksi = null, buku = null;");
    }
    // Stores a posted production document of `code` dated `date` (an SQL expression), its lines given as SQL
    // value rows of (kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, no_batch, qty1, qty2, qty6, qty7,
    // rasio); posting writes its stock movements.
    static void postDocument(const std::string &code, const std::string &date, const std::string &lines) {
        postRows(code, date, "values " + lines);
    }
    // Like postDocument, a results document (792, 793) or hand-over (795, 796) whose lines take from the stage
    // before, after the documents that bring those pieces there on the same day, as the department works:
    // softcone results (791) handed over to the dyeing supply (794), dyed (792) at the place and in the
    // colour and batch the line takes from, handed over to the drying supply (795) and dried (793).
    static void postTaking(const std::string &code, const std::string &date, const std::string &lines) {
        bring(code, date,
              "select substr(v.kd_item, 4) as dasar, v.kd_sub_lokasi as tempat, v.kd_warna as warna, "
              "v.no_batch as batch, " +
                  std::string(code == "792" || code == "793" ? "v.qty2" : "v.qty7") + " as pcs from (values " +
                  lines +
                  ") as v(kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, no_batch, qty1, qty2, qty6, qty7, "
                  "rasio)");
        postDocument(code, date, lines);
    }
    // The documents before one of `code` that bring what its lines take: `taken` returns per line the base
    // number (dasar), the place taken from (tempat), colour (warna), batch and pieces (pcs).
    static void bring(const std::string &code, const std::string &date, const std::string &taken) {
        const auto from = [&](const std::string &columns) {
            return "select " + columns + " from (" + taken + ") t";
        };
        // the grey yarn the winding takes, issued to the softcone section just before it
        database->exec("insert into krdl02.bon_barang (no_bon, tgl, id_bag, id_sub_bag, kd_barang, qty) "
                       "select 'BON-BAWA', " + date + " - interval '1 hour', 'H', 'A', g.kd_barang, 1.25 * t.pcs "
                       "from (" + taken + ") t "
                       "join orvena_db3.vitem_bon_grey g on g.kd_item = '10.' || t.dasar and g.kd_barang is not null");
        postRows("791", date, from("'10.' || t.dasar, '10-00000', null, null, null, 1.25 * t.pcs, t.pcs, 0, 0, 1.25"));
        postRows("794", date,
                 from("'10.' || t.dasar, '10-00000', '21-10000', null, null, 0, 1.25 * t.pcs, 0, t.pcs, 1.25"));
        if (code != "792")
            postRows("792", date,
                 from(std::string("'21.' || t.dasar, ") + (code == "795" ? "t.tempat" : "'21-00000'") +
                      ", null, t.warna, t.batch, 1.25 * t.pcs, t.pcs, 0, 0, 1.25"));
        if (code == "793" || code == "796")
            postRows("795", date,
                 from("'21.' || t.dasar, '21-00000', '22-10000', t.warna, t.batch, 0, 1.25 * t.pcs, 0, t.pcs, 1.25"));
        if (code == "796")
            postRows("793", date,
                 from("'22.' || t.dasar, t.tempat, null, t.warna, t.batch, 1.25 * t.pcs, t.pcs, 0, 0, 1.25"));
    }
    // Stores and posts a document of `code` with the lines a query returns in postDocument's columns.
    static void postRows(const std::string &code, const std::string &date, const std::string &rows) {
        database->exec(
            "do $$ declare h integer; begin "
            "insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, status) values ('" +
            code + "', " + date +
            ", '1', 'A', '312', 'UJI') returning ibukti into h; "
            "insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, "
            "  no_batch, qty1, qty2, qty6, qty7, rasio) "
            "select h, v.* from (" +
            rows +
            ") as v(kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, no_batch, qty1, qty2, qty6, qty7, "
            "  rasio); "
            "update orvena_db3.bukti set ispost = '1', no_nota = orvena_db3.fno_urut(kd_transaksi, '-', tgl) "
            "where ibukti = h; end $$;");
    }
    static void TearDownTestSuite() {
        delete database;
        database = nullptr;
    }

protected:
    void SetUp() override {
        QVariantMap header = company();
        header.insert(QStringLiteral("ALAMAT1"), QStringLiteral("Jl. Raya Pekajangan No. 1"));
        header.insert(QStringLiteral("TELEPON1"), QStringLiteral("Telp. (0285) 000000"));
        logOn(database->conninfoAs("operator", "operator"), header);
    }
    void TearDown() override {
        prompt.allowUnusedAnswers();
        for (const QPointer<DocumentScreen> &screen : std::as_const(screens)) {
            if (!screen)
                continue;
            // Leave no unposted document behind: answer the closing question with OK.
            ScriptedPrompt closing;
            closing.allowUnusedAnswers();
            closing.answer(Prompt::Answer::Ok);
            screen->close();
            delete screen.data();
        }
        logOff();
    }

    // Opens a screen through its opening routine, as the menu does.
    template <class Screen, class Opener>
    Screen *open(Opener opener, const char *menuItem, const char *caption, const QStringList &codes) {
        DocumentScreen *opened =
            opener(QLatin1String(menuItem), codes.value(0), QLatin1String(caption), codes.mid(1));
        screens.append(opened);
        return qobject_cast<Screen *>(opened);
    }

    // Starts a new document on `screen` with shift 1, group A and the `header` values, and stores its header
    // by entering the line grid, which starts the first line.
    static void newDocument(DocumentScreen &screen, const ScriptedPrompt &prompt,
                            const QVariantMap &header = {}) {
        screen.BtnBaruClick();
        ASSERT_TRUE(screen.QMaster().isEditing());
        screen.QMaster().field("shift").setValue("1");
        screen.QMaster().field("grup").setValue("A");
        for (auto it = header.cbegin(); it != header.cend(); ++it)
            screen.QMaster().field(it.key()).setValue(it.value());
        screen.headerBinder()->refresh();
        ASSERT_TRUE(screen.wwDBGrid1Enter()) << prompt.texts().join(" | ").toStdString();
        ASSERT_EQ(screen.QDetail().state(), Dataset::State::Insert);
    }

    // Opens the list of `field` on the current line and chooses the row whose `column` is `value`.
    static ::testing::AssertionResult choose(DocumentScreen &screen, const char *field, const char *column,
                                             const QVariant &value) {
        if (!screen.openLookup(QLatin1String(field)))
            return ::testing::AssertionFailure() << "the list of " << field << " did not open";
        if (!screen.lookupList(QLatin1String(field))->chooseWhere(QLatin1String(column), value))
            return ::testing::AssertionFailure()
                   << field << ": no row with " << column << " = " << value.toString().toStdString();
        return ::testing::AssertionSuccess();
    }

    // The kilograms and pieces a list offers in its row whose `column` is `value` (the list is opened
    // afresh and closed again); nothing when the row is not offered.
    static std::optional<Offer> offered(DocumentScreen &screen, const char *field, const char *column,
                                        const QVariant &value, const char *kg = "qty",
                                        const char *pcs = "qty2") {
        if (!screen.openLookup(QLatin1String(field)))
            return std::nullopt;
        LookupList *list = screen.lookupList(QLatin1String(field));
        list->hide();
        Dataset &rows = *list->dataset();
        if (!rows.locate(QLatin1String(column), value))
            return std::nullopt;
        return Offer{rows.field(QLatin1String(kg)).asFloat(), rows.field(QLatin1String(pcs)).asFloat()};
    }

    // Ticks "Posting" and saves; the document's number.
    static QString post(DocumentScreen &screen, const ScriptedPrompt &prompt) {
        screen.postingBox()->setChecked(true);
        EXPECT_TRUE(screen.BtnSimpanClick()) << prompt.texts().join(" | ").toStdString();
        return screen.QMaster().field("no_nota").asString();
    }

    static QString lastMessage(const ScriptedPrompt &prompt) { return prompt.lastText(); }

    static inline TestDatabase *database = nullptr;
    ScriptedPrompt prompt;
    QVector<QPointer<DocumentScreen>> screens;
};
