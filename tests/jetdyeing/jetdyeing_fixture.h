#pragma once

#include "production_stages/stages_fixture.h"

#include "jetdyeing/jetdyeingscreens.h"
#include "jetdyeing/thasiljetdyeingfrm.h"
#include "jetdyeing/tkeluarjetdyeingfrm.h"
#include "jetdyeing/tkoreksikeluarjdfrm.h"
#include "jetdyeing/tkoreksimasukjdfrm.h"
#include "jetdyeing/torderjetdyeingfrm.h"
#include "jetdyeing/twip_jetdyeingfrm.h"
#include "rights/dispatchtable.h"
#include "rights/screenregistry.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// A test database for the jet-dyeing screens with constructions of their own: "777" counted in metres
// (0.5 kg per metre) and "778" in pieces (6 kg per 20 pieces). Screens open through the dispatch entries of
// the hidden "Jet Dyeing" menu, as the main window opens them.
class JetDyeingTest : public StagesTest {
public:
    static void createJetDatabase(const std::string &name) {
        createDatabase(name);
        database->exec(
            "insert into orvena_db3.konstruksi_jetdyeing (kd_konstruksi, nama_konstruksi, sub_kelompok, "
            "  satuan, rasio) values ('777', 'KAIN UJI 777', 'UJI POLOS 777', 'METER', 0.5), "
            "  ('778', 'SARUNG UJI 778', 'UJI SARUNG 778', 'POTONG', 6);");
    }
    // Stores a posted jet-dyeing document of `code` dated `date` (SQL) with one line of construction
    // `construction`, order `order`, colour `colour` (or NULL) and `quantity` in the code's second column;
    // the document's status `status`.
    static void postJet(const std::string &code, const std::string &date, const std::string &construction,
                        const std::string &order, const std::string &colour, double quantity,
                        const std::string &status = "UJI", bool posted = true) {
        const int pair = std::stoi(code) - 810;
        const std::string second = "qty" + std::to_string(pair * 2 + 2);
        database->exec(
            "do $$ declare h integer; begin "
            "insert into orvena_db3.bukti2 (kd_transaksi, tgl, shift, grup, kd_div, status) values ('" +
            code + "', " + date + ", '1', 'A', '313', '" + status +
            "') returning ibukti into h; "
            "insert into orvena_db3.bukti_detail2 (ibukti, kd_konstruksi, nama_konstruksi, satuan, rasio, "
            "  no_order, kd_warna, " +
            second + ") select h, k.kd_konstruksi, k.sub_kelompok, k.satuan, k.rasio, '" + order + "', " +
            colour + ", " + std::to_string(quantity) +
            " from orvena_db3.konstruksi_jetdyeing k where k.kd_konstruksi = '" + construction + "'; " +
            (posted ? "update orvena_db3.bukti2 set ispost = '1' where ibukti = h; " : "") + "end $$;");
    }

    // Opens the screen of a dispatch entry as the main window's menu does.
    DocumentScreen *openEntry(const char *name, const char *caption) {
        ScreenRegistry registry;
        registerJetdyeingScreens(registry);
        auto *screen =
            qobject_cast<DocumentScreen *>(registry.openEntry(QLatin1String(name), QLatin1String(caption)));
        if (screen)
            screens.append(screen);
        return screen;
    }
    DocumentScreen *open810() { return openEntry("erimaKain1", "810. Terima Order"); }
    DocumentScreen *open811() { return openEntry("HasilJetDyeing1", "811. Hasil Jet Dyeing"); }
    DocumentScreen *open812() { return openEntry("Pengeluaran2", "812. Pengeluaran"); }
    DocumentScreen *open813() { return openEntry("KoreksiMasuk1", "813. Koreksi Masuk"); }
    DocumentScreen *open814() { return openEntry("KoreksiKeluar1", "814. Koreksi Keluar"); }

    // Opens "Info WIP Jet Dyeing" from its dispatch entry.
    TWIP_JetDyeingFrm *openWip() {
        ScreenRegistry registry;
        registerJetdyeingScreens(registry);
        const DispatchEntry *entry = findDispatchEntry(QStringLiteral("WIPJetDyeing1"));
        if (!entry)
            return nullptr;
        ScreenRequest request;
        request.menuName = entry->name;
        request.caption = QStringLiteral("Info WIP Jet Dyeing");
        request.codes = resolvedCodes(*entry, request.caption);
        auto *screen = qobject_cast<TWIP_JetDyeingFrm *>(registry.open(entry->screenClass, request));
        periodScreens.append(screen);
        return screen;
    }
    void TearDown() override {
        for (const QPointer<TWIP_JetDyeingFrm> &screen : std::as_const(periodScreens))
            delete screen.data();
        StagesTest::TearDown();
    }
    QVector<QPointer<TWIP_JetDyeingFrm>> periodScreens;

    // With ZOROVERE_DOCS_DIR set, the picture of `widget` as `name`.png there (for the README).
    static void keepPicture(QWidget &widget, const QString &name) {
        const QString target = qEnvironmentVariable("ZOROVERE_DOCS_DIR");
        if (target.isEmpty())
            return;
        widget.resize(1280, 640);
        widget.show();
        QApplication::processEvents();
        EXPECT_TRUE(widget.grab().save(target + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    static void click(DocumentScreen &screen, const char *button) {
        QPushButton *b = screen.button(QLatin1String(button));
        ASSERT_TRUE(b) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
};
