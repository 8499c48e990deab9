#include "documents.h"
#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

void expectDenied(PgSession &s, const std::string &sql) {
    const auto failure = s.attempt(sql);
    ASSERT_TRUE(failure) << sql << " was allowed";
    EXPECT_EQ(failure->sqlstate, "42501") << sql << ": " << failure->message;
}

} // namespace

// An operator does the client's work (documents, numbering, routines, views) and nothing more: no DDL, no
// change of the rights tables, no writing of the ledger, its summary or the internal routines.
TEST(Security, OperatorHasExactlyWhatTheClientNeeds) {
    TestDatabase db("test_db_security_operator");
    PgSession op(db.conninfoAs("operator", "operator"));

    const std::string number = Documents::posted(op, "bukti", "792", "2030-07-01 08:00",
                                                 {{"shift", "1"}, {"grup", "A"}, {"kd_div", "312"}},
                                                 {{{"kd_item", "21.14601"},
                                                   {"kd_sub_lokasi", "21-00000"},
                                                   {"kd_warna", "A01"},
                                                   {"qty1", "12.5"},
                                                   {"qty2", "10"}}});
    EXPECT_EQ(op.scalar("select opr_insert from orvena_db3.bukti where no_nota = $1", {number}), "operator");
    EXPECT_EQ(
        op.scalar("select count(*) from orvena_db3.vkartu_stok where no_nota = $1 and kd_item = '21.14601'",
                  {number}),
        "1");
    op.exec("call orvena_db3.proc_update_po('WO-X')");
    op.exec("call orvena_db3.proc_temp_lookup_gw('2030-07-01', '2030-07-01')");
    op.exec("select * from orvena_db3.fsaldo('2030-07-01', '21')");
    op.exec("select nextval('orvena_db3.no_register')");
    op.exec("insert into orvena_db3.permintaan_unpost (no_nota, alasan, jenis) values ($1, 'uji', 'CELUP')",
            {number});
    op.exec("update orvena_db3.warna_baru set cw = '1' where kd_warna = 'A01'");
    op.exec("select * from orvena_db3.vuser_menu where vuser = current_user");

    for (const char *sql : {
             "create table orvena_db3.coba (x integer)",
             "create table public.coba (x integer)",
             "create view orvena_db3.vcoba as select 1 as x",
             "alter table orvena_db3.item add column coba integer",
             "drop table orvena_db3.item",
             "truncate orvena_db3.bukti",
             "update orvena_db3.vuser_menu set hak_input = '1'",
             "insert into orvena_db3.vuser (vuser, tipe) values ('coba', 'ADMINISTRATOR')",
             "update orvena_db3.menu_tipe_detail set hak_design = '1'",
             "delete from orvena_db3.menu_tipe",
             "insert into orvena_db3.kartu_stok (sumber, ibukti, ibukti_detail, tgl, kd_transaksi) "
             "values ('P', 1, 1, now(), '791')",
             "update orvena_db3.stok_bulan set qty_in = 0",
             "update orvena_db3.nomor_urut set nomor = 0",
             "select * from orvena_db3.temp_lookup_gw_isi",
             "select orvena_db3.kartu_posting('P', array[1], 1)",
             "select orvena_db3.buat_user('coba')",
             "grant velmar_admin to operator",
         })
        expectDenied(op, sql);
}

// Administrators change the rights tables; a user's rights rows follow the menu type.
TEST(Security, AdministratorsMaintainRights) {
    TestDatabase db("test_db_security_admin");
    PgSession admin(db.conninfoAs("admin", "admin"));
    admin.exec("update orvena_db3.vuser_menu set hak_design = '1' where vuser = 'operator'");

    admin.exec("insert into orvena_db3.vuser (vuser, tipe, kd_div, isaktif, iupdate) "
               "values ('budi', 'OPERATOR', '312', '1', '0')");
    const std::string items =
        admin.scalar("select count(*) from orvena_db3.menu_tipe_detail where tipe = 'OPERATOR'");
    EXPECT_EQ(admin.scalar("select count(*) from orvena_db3.vuser_menu where vuser = 'budi'"), items);
    EXPECT_EQ(admin.scalar("select count(*) from orvena_db3.vuser_menu m "
                           "join orvena_db3.menu_tipe_detail d on d.imenu = m.imenu "
                           "where m.vuser = 'budi' and d.tipe <> 'OPERATOR'"),
              "0");
    admin.exec("update orvena_db3.vuser set tipe = 'SUPERVISOR' where vuser = 'budi'");
    EXPECT_EQ(admin.scalar("select count(*) from orvena_db3.vuser_menu m "
                           "join orvena_db3.menu_tipe_detail d on d.imenu = m.imenu "
                           "where m.vuser = 'budi' and d.tipe = 'SUPERVISOR' and m.hak_input = d.hak_input"),
              admin.scalar("select count(*) from orvena_db3.menu_tipe_detail where tipe = 'SUPERVISOR'"));

    const std::string imenu = admin.scalar(
        "insert into orvena_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl, hak_browse, "
        "hak_input, "
        "hak_export, hak_design) values ('SUPERVISOR', 'MenuBaru1', 'Menu Baru', 1, '1', '0', '1', '0') "
        "returning imenu");
    EXPECT_EQ(admin.scalar("select count(*) from orvena_db3.vuser_menu where imenu = $1", {imenu}), "2")
        << "supervisor and budi";
    admin.exec("delete from orvena_db3.menu_tipe_detail where imenu = $1", {imenu});
    EXPECT_EQ(admin.scalar("select count(*) from orvena_db3.vuser_menu where imenu = $1", {imenu}), "0");
}

// The account function creates a login whose first password is its name and which is an operator, and
// refuses names that could carry anything else; operators cannot call it.
TEST(Security, AccountFunctionRefusesInjection) {
    TestDatabase db("test_db_security_accounts");
    const std::string name = "uji_akun_" + std::to_string(getpid());
    PgSession super(db.conninfo());
    super.exec("drop role if exists " + name);

    PgSession admin(db.conninfoAs("admin", "admin"));
    const std::vector<std::string> refused = {
        "x; drop table orvena_db3.item; --",
        "a\" superuser --",
        "o'neil",
        "x' superuser '",
        "Budi",
        "",
        "1abc",
        "abcdefghijklmnopqrstuvwxyz12345",
        "a b",
    };
    const std::string rolesBefore = super.scalar("select count(*) from pg_roles");
    for (const auto &bad : refused) {
        const auto failure = admin.attempt("select orvena_db3.buat_user($1)", {bad});
        ASSERT_TRUE(failure) << bad;
        EXPECT_EQ(failure->sqlstate, "ZV010") << bad << ": " << failure->message;
    }
    EXPECT_EQ(super.scalar("select count(*) from pg_roles"), rolesBefore);
    EXPECT_EQ(super.scalar("select to_regclass('orvena_db3.item') is not null"), "t");

    const auto existing = admin.attempt("select orvena_db3.buat_user('operator')");
    ASSERT_TRUE(existing);
    EXPECT_EQ(existing->sqlstate, "ZV011");

    admin.exec("select orvena_db3.buat_user($1)", {name});
    EXPECT_EQ(
        super.scalar("select rolcanlogin::text || rolsuper::text || rolcreaterole::text || rolcreatedb::text "
                     "from pg_roles where rolname = $1",
                     {name}),
        "truefalsefalsefalse");
    {
        PgSession created(db.conninfoAs(name, name));
        EXPECT_EQ(created.scalar("select pg_has_role(current_user, 'velmar_operator', 'MEMBER')"), "t");
        EXPECT_EQ(created.scalar("select pg_has_role(current_user, 'velmar_admin', 'MEMBER')"), "f");
        expectDenied(created, "update orvena_db3.vuser_menu set hak_input = '1'");
    }

    PgSession op(db.conninfoAs("operator", "operator"));
    expectDenied(op, "select orvena_db3.buat_user('lain')");
    super.exec("drop role if exists " + name);
}
