#include "documents.h"
#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <unistd.h>

using Documents::Columns;

namespace {

// A dyeing result line of 12.5 kg of the dyed yarn `base` ("14601", "14602", "14603").
Columns dyed(const std::string &base) {
    return {{"kd_item", "21." + base}, {"kd_sub_lokasi", "21-00000"}, {"qty1", "12.5"}, {"qty2", "10"}};
}

Columns header(const std::string &workOrder) {
    Columns columns = {{"shift", "1"}, {"grup", "A"}, {"kd_div", "312"}};
    if (!workOrder.empty())
        columns.emplace_back("no_bukti", workOrder);
    return columns;
}

std::string postedDyeing(PgSession &s, const std::string &tgl, const std::string &workOrder = "",
                         const std::string &base = "14601") {
    return Documents::posted(s, "bukti", "792", tgl, header(workOrder), {dyed(base)});
}

// Waits until `waiter`'s statements wait for a lock another session holds (true), or have ended without
// waiting (false). The change of the lock date does not queue for its lock: it sleeps between its tries.
bool waitsForLock(PgSession &observer, PgSession &waiter) {
    for (int i = 0; i < 600; ++i) {
        if (!waiter.busy())
            return false;
        const std::string waiting =
            observer.scalar("select wait_event_type = 'Lock' or wait_event = 'PgSleep' from pg_stat_activity "
                            "where pid = $1",
                            {std::to_string(waiter.pid())});
        if (waiting == "t")
            return true;
        usleep(20000);
    }
    return false;
}

// Waits until `session`'s statements have ended (true) or `seconds` have passed (false).
bool endsWithin(PgSession &session, double seconds) {
    for (int i = 0; i < int(seconds * 50); ++i) {
        if (!session.busy())
            return true;
        usleep(20000);
    }
    return !session.busy();
}

} // namespace

// Period control is the supervisors' (and administrators'): the lock date, unposting, releasing unpost
// requests, the direct-unpost log, the year balances and their log, the purchasing forms' date tolerances.
// Operators are refused by the server, whatever screen or statement they use; they may file requests.
TEST(PeriodControl, SupervisorsOnly) {
    TestDatabase db("test_db_period_rights");
    PgSession super(db.conninfo());
    PgSession op(db.conninfoAs("operator", "operator"));
    PgSession sup(db.conninfoAs("supervisor", "supervisor"));
    PgSession admin(db.conninfoAs("admin", "admin"));
    const std::string number = postedDyeing(super, "2027-03-02 08:00");
    const std::string ticket =
        super.scalar("insert into orvena_db3.permintaan_unpost (no_nota, alasan, jenis) "
                     "values ($1, 'salah warna', 'CELUP') returning no_tiket",
                     {number});

    struct Case {
        const char *what;
        std::string sql;
        const char *message; // part of the operator's refusal
    };
    const std::vector<Case> cases = {
        {"clear the lock date", "update orvena_db3.tutup_buku set transaksi = null", "permission denied"},
        {"move the lock date", "update orvena_db3.tutup_buku set transaksi = '2027-01-31'",
         "permission denied"},
        {"unpost directly", "call orvena_db3.unpost('" + number + "')", "permission denied"},
        {"log a direct unpost",
         "insert into orvena_db3.daftar_unpost (no_nota, kd_transaksi, alasan, status) values ('" + number +
             "', '79', '-', 'SUKSES')",
         "permission denied"},
        {"file a request already released",
         "insert into orvena_db3.permintaan_unpost (no_nota, alasan, jenis, status) values ('" + number +
             "', 'salah', 'CELUP', 'OK')",
         "Maaf, hanya supervisor yang bisa mengeksekusi permintaan unpost !"},
        {"release a request",
         "update orvena_db3.permintaan_unpost set status = 'OK' where no_tiket = " + ticket,
         "permission denied"},
        {"change the requester",
         "update orvena_db3.permintaan_unpost set opr_insert = 'lain' where no_tiket = " + ticket,
         "permission denied"},
        {"change the executor",
         "update orvena_db3.permintaan_unpost set opr_update = 'lain' where no_tiket = " + ticket,
         "permission denied"},
        {"write a production year balance",
         "insert into orvena_db3.item_saldo_dyeing (kd_item, kd_warna, tahun, b00, b01, pengelompokan) "
         "values ('10.14601', 'ALL', 2031, 5, 4, 'SOFTCONE1')",
         "permission denied"},
        {"write a warehouse year balance",
         "insert into orvena_db3.item_saldo_gw (kd_item, kd_warna, tahun, b00) values ('30.14601', 'A01', "
         "2031, 5)",
         "permission denied"},
        {"delete year balances", "delete from orvena_db3.item_saldo_gw where tahun = 2031",
         "permission denied"},
        {"log a year-start run",
         "insert into orvena_db3.proses_awal_tahun values (2031, '0', '0', '0', '0', '0', '0', '1', "
         "'operator', "
         "localtimestamp, 1, 'CLOSED')",
         "permission denied"},
        {"change a date tolerance", "update krdl99.kunci_transaksi set edit_awal = 30 where vtables = 'LPB'",
         "permission denied"},
        {"log a date tolerance",
         "insert into krdl99.kunci_transaksi_history (vtables, edit_awal, edit_akhir) values ('LPB', 3, 30)",
         "permission denied"},
    };
    for (const auto &c : cases) {
        const auto refused = op.attempt(c.sql);
        ASSERT_TRUE(refused) << c.what << ": allowed to the operator";
        EXPECT_EQ(refused->sqlstate, "42501") << c.what << ": " << refused->message;
        EXPECT_NE(refused->message.find(c.message), std::string::npos) << c.what << ": " << refused->message;
        for (PgSession *allowed : {&sup, &admin}) {
            allowed->exec("begin");
            const auto failure = allowed->attempt(c.sql);
            EXPECT_FALSE(failure) << c.what << ": " << failure->message;
            allowed->exec("rollback");
        }
    }
    EXPECT_EQ(super.scalar("select ispost from orvena_db3.bukti where no_nota = $1", {number}), "1");

    // Operators file requests; the database stamps them, whatever the client sends.
    const std::string filed =
        op.scalar("insert into orvena_db3.permintaan_unpost (no_nota, alasan, jenis, opr_insert, tgl_insert, "
                  "opr_update) "
                  "values ($1, 'salah qty', 'CELUP', 'supervisor', '2000-01-01', 'admin') returning no_tiket",
                  {number});
    EXPECT_EQ(super.scalar("select status || '|' || opr_insert || '|' || (tgl_insert > localtimestamp - "
                           "interval '5 minutes') || '|' || coalesce(opr_update, '-') "
                           "from orvena_db3.permintaan_unpost where no_tiket = $1",
                           {filed}),
              "BARU|operator|true|-");
    const auto forged =
        op.attempt("insert into orvena_db3.permintaan_unpost (no_nota, alasan, jenis, status) "
                   "values ($1, 'x', 'CELUP', 'SUKSES')",
                   {number});
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->sqlstate, "ZV007");

    // The supervisor releases it: executed and stamped with the supervisor, the request itself unchanged.
    sup.exec("update orvena_db3.permintaan_unpost set status = 'OK', pesan_admin = 'silakan', "
             "opr_update = 'admin', opr_insert = 'admin', alasan = 'lain', tgl_update = '2000-01-01' "
             "where no_tiket = $1",
             {filed});
    EXPECT_EQ(
        super.scalar("select status || '|' || opr_insert || '|' || alasan || '|' || opr_update || '|' || "
                     "(tgl_update > localtimestamp - interval '5 minutes') || '|' || pesan_admin "
                     "from orvena_db3.permintaan_unpost where no_tiket = $1",
                     {filed}),
        "SUKSES|operator|salah qty|supervisor|true|silakan");
    EXPECT_EQ(super.scalar("select ispost from orvena_db3.bukti where no_nota = $1", {number}), "0");

    // Who and when of the lock row, the direct-unpost log and the period logs come from the session.
    sup.exec("update orvena_db3.tutup_buku set transaksi = '2027-01-31', opr_update = 'admin', "
             "tgl_update = '2000-01-01'");
    sup.exec("insert into orvena_db3.daftar_unpost (no_nota, kd_transaksi, alasan, opr_insert, tgl_insert, "
             "status) values ('792-0000-0001', '79', '-', 'ADMIN', '2000-01-01', 'SUKSES')");
    sup.exec("insert into orvena_db3.proses_awal_tahun values (2031, '0', '0', '0', '0', '0', '0', '1', "
             "'admin', '2000-01-01', 1, 'CLOSED')");
    sup.exec(
        "insert into krdl99.kunci_transaksi_history (vtables, edit_awal, edit_akhir, vuser_edit, tgl_edit) "
        "values ('LPB', 3, 30, 'ADMIN', '2000-01-01')");
    for (const char *sql : {
             "select opr_update || '|' || (tgl_update > localtimestamp - interval '5 minutes') "
             "from orvena_db3.tutup_buku",
             "select opr_insert || '|' || (tgl_insert > localtimestamp - interval '5 minutes') "
             "from orvena_db3.daftar_unpost where no_nota = '792-0000-0001'",
             "select user_proses || '|' || (tgl_proses > localtimestamp - interval '5 minutes') "
             "from orvena_db3.proses_awal_tahun where tahun = 2031",
             "select lower(vuser_edit) || '|' || (tgl_edit > localtimestamp - interval '5 minutes') "
             "from krdl99.kunci_transaksi_history where vtables = 'LPB'",
         })
        EXPECT_EQ(super.scalar(sql), "supervisor|true") << sql;
}

// A new installation makes supervisors: an administrator grants the supervisors' role to an account; an
// operator cannot grant it to itself.
TEST(PeriodControl, AdministratorsMakeSupervisors) {
    TestDatabase db("test_db_period_supervisors");
    PgSession super(db.conninfo());
    const std::string name = "uji_spv_" + std::to_string(getpid());
    super.exec("drop role if exists " + name);

    PgSession op(db.conninfoAs("operator", "operator"));
    const auto self = op.attempt("grant velmar_supervisor to operator");
    ASSERT_TRUE(self);
    EXPECT_EQ(self->sqlstate, "42501");

    PgSession admin(db.conninfoAs("admin", "admin"));
    admin.exec("select orvena_db3.buat_user($1)", {name});
    {
        PgSession created(db.conninfoAs(name, name));
        EXPECT_TRUE(created.attempt("update orvena_db3.tutup_buku set transaksi = '2027-01-31'"));
    }
    admin.exec("grant velmar_supervisor to " + name);
    {
        PgSession created(db.conninfoAs(name, name));
        EXPECT_FALSE(created.attempt("update orvena_db3.tutup_buku set transaksi = '2027-01-31'"));
    }
    super.exec("drop role if exists " + name);
}

// Moving the lock date waits for the document writes in progress; a write that comes while the lock date is
// being moved waits for it and is then judged by the new date.
TEST(PeriodControl, LockDateCannotBeOvertaken) {
    TestDatabase db("test_db_period_lock_race");
    PgSession super(db.conninfo());
    PgSession op(db.conninfoAs("operator", "operator"));
    PgSession sup(db.conninfoAs("supervisor", "supervisor"));
    super.exec("update orvena_db3.tutup_buku set transaksi = current_date - 30");
    const std::string insertHeader = "insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div) "
                                     "values ('792', current_date - 10, '1', 'Z', '312')";

    // A document being written: the lock date's change waits until it is committed.
    op.exec("begin");
    op.exec(insertHeader);
    sup.send("update orvena_db3.tutup_buku set transaksi = current_date - 5");
    EXPECT_TRUE(waitsForLock(super, sup)) << "the lock date moved past a document being written";
    op.exec("commit");
    EXPECT_FALSE(sup.finish());
    const auto late = op.attempt(insertHeader);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->sqlstate, "ZV001");

    // The lock date being moved: a document written meanwhile waits and is refused by the new date.
    super.exec("update orvena_db3.tutup_buku set transaksi = current_date - 30");
    sup.exec("begin");
    sup.exec("update orvena_db3.tutup_buku set transaksi = current_date - 5");
    op.send(insertHeader);
    EXPECT_TRUE(waitsForLock(super, op)) << "a document was written past the lock date being moved";
    sup.exec("commit");
    const auto refused = op.finish();
    ASSERT_TRUE(refused) << "a document dated within the new lock date was stored";
    EXPECT_EQ(refused->sqlstate, "ZV001");
    EXPECT_EQ(super.scalar("select count(*) from orvena_db3.bukti where grup = 'Z'"), "1");
}

// A clerk who takes the lock date's check in a transaction and then stays idle holds nobody back: the
// supervisor's change of the lock date waits for it only a bounded time, without holding the other clerks'
// documents back meanwhile, and then gives up with a message; the lock date stays as it was. Every
// application login waits for a lock at most ten seconds and is ended after a minute idle in a transaction.
TEST(PeriodControl, AnIdleClerkHoldsNoOneBack) {
    TestDatabase db("test_db_period_idle_clerk");
    PgSession super(db.conninfo());
    for (const char *user : {"operator", "supervisor", "admin"}) {
        PgSession s(db.conninfoAs(user, user));
        EXPECT_EQ(s.scalar("show lock_timeout"), "10s") << user;
        EXPECT_EQ(s.scalar("show idle_in_transaction_session_timeout"), "1min") << user;
    }
    super.exec("update orvena_db3.tutup_buku set transaksi = current_date - 30");
    const std::string lockDate = super.scalar("select transaksi from orvena_db3.tutup_buku");
    PgSession idle(db.conninfoAs("operator", "operator"));
    PgSession clerk(db.conninfoAs("operator", "operator"));
    PgSession sup(db.conninfoAs("supervisor", "supervisor"));

    idle.exec("begin");
    idle.exec("select orvena_db3.cek_kunci(localtimestamp)");
    // This session's bound of a wait, short for the test.
    sup.exec("set lock_timeout = '2s'");
    sup.send("update orvena_db3.tutup_buku set transaksi = current_date - 5");
    usleep(300000);
    ASSERT_TRUE(sup.busy()) << "the lock date moved past a transaction holding its check";
    clerk.send("insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div) "
               "values ('792', current_date - 10, '1', 'Z', '312')");
    const bool written = endsWithin(clerk, 1.0);
    const bool supervisorStillWaiting = sup.busy();
    const auto refused = sup.finish();
    const auto clerkFailure = clerk.finish();
    idle.exec("rollback");
    EXPECT_TRUE(written && supervisorStillWaiting)
        << "a clerk's document waited behind the change of the lock date";
    EXPECT_FALSE(clerkFailure) << clerkFailure->message;
    ASSERT_TRUE(refused) << "the change of the lock date did not give up";
    EXPECT_EQ(refused->sqlstate, "55P03");
    EXPECT_EQ(refused->message, "Maaf, Kunci Transaksi belum bisa diubah: masih ada transaksi user lain yang "
                                "belum selesai, silahkan coba lagi !");
    EXPECT_EQ(super.scalar("select transaksi from orvena_db3.tutup_buku"), lockDate);
    EXPECT_EQ(super.scalar("select count(*) from orvena_db3.bukti where grup = 'Z'"), "1");

    // Once the idle transaction has gone, the change goes through.
    EXPECT_FALSE(sup.attempt("update orvena_db3.tutup_buku set transaksi = current_date - 5"));
    EXPECT_EQ(super.scalar("select transaksi::date = current_date - 5 from orvena_db3.tutup_buku"), "t");
}

// Two recomputations of one work order at the same moment both succeed, and the realisation matches the
// posted documents: two unpostings of documents sharing the work order, and two postings.
TEST(WorkOrders, ConcurrentRecomputationsTakeTurns) {
    TestDatabase db("test_db_work_order_race");
    PgSession super(db.conninfo());
    PgSession first(db.conninfoAs("supervisor", "supervisor"));
    PgSession second(db.conninfoAs("supervisor", "supervisor"));

    const auto realisation = [&](const std::string &wo) {
        return super.scalar(
            "select coalesce(string_agg(kd_transaksi || ':' || jml_nota || ':' || qty_kg::float8, "
            "',' order by kd_transaksi), '-') from orvena_db3.realisasi_po where no_po = $1",
            {wo});
    };

    // Unpostings: the documents were posted and counted. Their yarns differ, so that the two unpostings
    // share no stock figures and meet only at the work order.
    const std::string a = postedDyeing(super, "2027-04-01 08:00", "WO-UNPOST", "14601");
    const std::string b = postedDyeing(super, "2027-04-02 08:00", "WO-UNPOST", "14602");
    const std::string c = postedDyeing(super, "2027-04-03 08:00", "WO-UNPOST", "14603");
    super.exec("call orvena_db3.proc_update_po('WO-UNPOST')");
    EXPECT_EQ(realisation("WO-UNPOST"), "792:3:37.5");
    first.exec("begin");
    first.exec("call orvena_db3.unpost($1)", {a});
    second.send("call orvena_db3.unpost('" + b + "')");
    EXPECT_TRUE(waitsForLock(super, second));
    first.exec("commit");
    const auto unposted = second.finish();
    EXPECT_FALSE(unposted) << unposted->sqlstate << " " << unposted->message;
    EXPECT_EQ(realisation("WO-UNPOST"), "792:1:12.5");
    EXPECT_EQ(super.scalar("select string_agg(ispost, '' order by no_nota) from orvena_db3.bukti "
                           "where no_nota in ($1, $2, $3)",
                           {a, b, c}),
              "001");

    // Postings: each posts a document of the work order and recomputes it in the same transaction (other
    // yarns and months, so that they share neither stock figures nor number counters).
    postedDyeing(super, "2027-05-01 08:00", "WO-POST", "14601");
    const int d =
        Documents::create(super, "bukti", "792", "2027-05-02 08:00", header("WO-POST"), {dyed("14602")});
    const int e =
        Documents::create(super, "bukti", "792", "2027-06-02 08:00", header("WO-POST"), {dyed("14603")});
    const auto post = [](int ibukti) {
        return "update orvena_db3.bukti set ispost = '1' where ibukti = " +
               std::to_string(ibukti) + "; call orvena_db3.proc_update_po('WO-POST')";
    };
    first.exec("begin");
    first.send(post(d));
    ASSERT_FALSE(first.finish());
    second.send("begin; " + post(e) + "; commit");
    EXPECT_TRUE(waitsForLock(super, second));
    first.exec("commit");
    const auto posted = second.finish();
    EXPECT_FALSE(posted) << posted->sqlstate << " " << posted->message;
    EXPECT_EQ(realisation("WO-POST"), "792:3:37.5");
}
