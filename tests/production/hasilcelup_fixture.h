/*
 * Gives each 792 test a freshly seeded database, a connection and document session logged in as a
 * chosen user, and helpers that drive the hasil celup screen the way a clerk does. SetUp builds
 * the database and logs in as operator. TearDown undoes this in reverse: it closes the screen
 * while its session is still current, restores the previous session, then releases the session,
 * the connection and the database. The line helpers work through screen, so open792 must have run
 * first. Scripted prompt answers stand in for the user's replies to the screen's questions.
 */
#pragma once

#include "core/connection.h"
#include "core/dataset.h"
#include "documents/documentsession.h"
#include "production/hasilcelupfrm.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"
#include "widgets/datepicker.h"
#include "widgets/fieldbinder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include <memory>

// One database for the 792 suites, with softcone supply handed into dyeing: a posted 794 document that
// puts 80 pieces / 100 kg of "10.14601" (COTTON 30S, machine group C30) into "21-10000", dated today.
class HasilCelupTest : public ::testing::Test
{
public:
    // Called from every SetUp, so each test starts on a database of its own, which TearDown drops.
    // The static pointer lets the static helpers and the tests reach it.
    static void createDatabase()
    {
        database = new TestDatabase("production_792");
        // The supply document is stored unposted and then posted by a separate update. That update
        // also gives it the number 794-SUPPLY, which the number search test looks up.
        database->exec(
            "insert into orvena_db3.bukti (ibukti, kd_transaksi, tgl, ispost, shift, grup, kd_div, status) "
            "values (900001, '794', localtimestamp(0) - interval '1 day', '0', '1', 'A', '312', 'MUTASI');"
            "insert into orvena_db3.bukti_detail (ibukti_detail, ibukti, kd_item, keterangan, kd_sub_lokasi, "
            "kd_sub_lokasi2, rasio, qty1, qty2, qty6, qty7) values "
            "(900002, 900001, '10.14601', 'SC COTTON 30S/1', '10-00000', '21-10000', 1.25, 100, 100, 80, 80),"
            "(900003, 900001, '10.14603', 'SC RAYON 30S/1', '10-00000', '21-10000', 1.25, 50, 50, 40, 40);"
            "update orvena_db3.bukti set ispost = '1', no_nota = '794-SUPPLY' where ibukti = 900001;");
    }
    static void dropDatabase()
    {
        delete database;
        database = nullptr;
    }

protected:
    // setCurrent hands back the session it replaces. It is kept in previous so that TearDown and
    // switchUser can put it back.
    void loginAs(const std::string &user)
    {
        connection = std::make_unique<Connection>();
        connection->open(QString::fromStdString(database->conninfoAs(user, user)));
        session = std::make_unique<DocumentSession>(*connection);
        previous = DocumentSession::setCurrent(session.get());
    }
    void SetUp() override
    {
        createDatabase();
        loginAs("operator");
    }
    void TearDown() override
    {
        // Tests may script answers they never use; allowing them here keeps cleanup from failing
        // the test.
        if (screen) {
            prompt.allowUnusedAnswers();
            // Leave no unposted document behind: answer the closing question with OK.
            ScriptedPrompt closing;
            closing.allowUnusedAnswers();
            closing.answer(Prompt::Answer::Ok);
            screen->close();
            // Deleting through the QPointer leaves screen null, so a later cleanup skips this
            // block.
            delete screen.data();
        }
        // Restored before the session is reset, so the current-session pointer is never left on a
        // freed session.
        DocumentSession::setCurrent(previous);
        session.reset();
        connection.reset();
        dropDatabase();
    }

    THasilCelupFrm *open792()
    {
        DocumentScreen *opened = openHasilCelupFrm(QStringLiteral("HasilPencelupan1"), QStringLiteral("792"),
                                                   QStringLiteral("792. Hasil &Pencelupan"),
                                                   {QStringLiteral("21"), QStringLiteral("21"), QStringLiteral("21")});
        // qobject_cast yields null when the opened screen is of another class; callers catch this
        // with ASSERT_TRUE.
        screen = qobject_cast<THasilCelupFrm *>(opened);
        return screen;
    }

    // A new document with its header stored (by entering the line grid) and one line started.
    void newDocumentWithLine()
    {
        screen->BtnBaruClick();
        ASSERT_TRUE(screen->QMaster().isEditing());
        screen->QMaster().field("shift").setValue("1");
        screen->QMaster().field("grup").setValue("A");
        screen->headerBinder()->refresh();
        // Entering the line grid is what stores the header, and a refusal prints the collected
        // prompt texts. An ASSERT here returns only from this helper, not from the calling test.
        ASSERT_TRUE(screen->wwDBGrid1Enter()) << prompt.texts().join(" | ").toStdString();
        ASSERT_EQ(screen->QDetail().state(), Dataset::State::Insert);
    }

    // Fills the current line as the user does: machine, item and colour from their lists, then pieces.
    void fillLine(const QString &machine, const QString &item, const QString &colour, int pieces,
                  const QString &lot = QStringLiteral("LOT-1"))
    {
        // The machine is chosen first because the item list follows the chosen machine's group and
        // offers nothing before one is picked.
        ASSERT_TRUE(screen->openLookup("no_mesin"));
        ASSERT_TRUE(screen->lookupList("no_mesin")->chooseWhere("kd_sub_lokasi", machine));
        ASSERT_TRUE(screen->openLookup("kd_item"));
        ASSERT_TRUE(screen->lookupList("kd_item")->chooseWhere("kd_item", item))
            << "item " << item.toStdString() << " not offered";
        ASSERT_TRUE(screen->openLookup("kd_warna"));
        ASSERT_TRUE(screen->lookupList("kd_warna")->chooseWhere("kd_warna", colour));
        // qty1 is checked after saveLine as these pieces times the item's ratio, for example 40
        // pieces at 1.25 give 50 kg.
        screen->QDetail().field("qty2").setValue(pieces);
        screen->QDetail().field("kd_item2").setValue(lot);
    }

    static inline TestDatabase *database = nullptr;
    ScriptedPrompt prompt;
    std::unique_ptr<Connection> connection;
    std::unique_ptr<DocumentSession> session;
    DocumentSession *previous = nullptr;
    QPointer<THasilCelupFrm> screen;
};
