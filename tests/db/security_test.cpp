/*
 * These tests check the database's rights from each role's side. They open PgSession connections
 * as the superuser, admin, supervisor, operator or a newly created login, run statements, and
 * check either the results or the SQLSTATE of the refusal. PgSession::attempt returns an empty
 * optional when a statement succeeds and otherwise the failure's sqlstate and message, so refusals
 * are inspected without exceptions. Each test builds its own TestDatabase under a distinct name.
 * Catalog queries on pg_roles, pg_proc and pg_auth_members check role attributes, memberships and
 * how routines with raised rights are configured.
 */
#include "documents.h"
#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Requires SQLSTATE 42501, PostgreSQL's insufficient_privilege, so a statement that fails for
// another reason, such as a syntax error or a missing table, still fails the test. ASSERT_TRUE
// returns only from this helper, so the calling loop goes on to the next statement.
void expectDenied(PgSession &s, const std::string &sql) {
    const auto failure = s.attempt(sql);
    ASSERT_TRUE(failure) << sql << " was allowed";
    EXPECT_EQ(failure->sqlstate, "42501") << sql << ": " << failure->message;
}

} // namespace

// An operator does the client's work (documents, numbering, routines, views) and nothing more: no DDL, no
// change of the rights tables, no writing of the ledger, its summary or the internal routines.
TEST(Security, OperatorHasExactlyWhatTheClientNeeds) {
    // Each test names its own database, so the tests' data never meet.
    TestDatabase db("test_db_security_operator");
    PgSession op(db.conninfoAs("operator", "operator"));

    // The returned document number keys the checks that follow. The header carries shift, group
    // and department, and the single line carries the item, place, colour and two quantities.
    const std::string number = Documents::posted(op, "bukti", "792", "2027-07-01 08:00",
                                                 {{"shift", "1"}, {"grup", "A"}, {"kd_div", "312"}},
                                                 {{{"kd_item", "21.14601"},
                                                   {"kd_sub_lokasi", "21-00000"},
                                                   {"kd_warna", "A01"},
                                                   {"qty1", "12.5"},
                                                   {"qty2", "10"}}});
    // The stored opr_insert must be the login's own name, so the operator's insert is recorded
    // under that login and not under a routine owner.
    EXPECT_EQ(op.scalar("select opr_insert from orvena_db3.bukti where no_nota = $1", {number}), "operator");
    // Reading through the view works for the operator and shows exactly one row for the posted
    // item.
    EXPECT_EQ(
        op.scalar("select count(*) from orvena_db3.vkartu_stok where no_nota = $1 and kd_item = '21.14601'",
                  {number}),
        "1");
    // The routines, sequence and table writes the client needs, each run as the operator.
    op.exec("call orvena_db3.proc_update_po('WO-X')");
    op.exec("call orvena_db3.proc_temp_lookup_gw('2027-07-01', '2027-07-01')");
    op.exec("select * from orvena_db3.fsaldo('2027-07-01', '21')");
    op.exec("select nextval('orvena_db3.no_register')");
    op.exec("insert into orvena_db3.permintaan_unpost (no_nota, alasan, jenis) values ($1, 'uji', 'CELUP')",
            {number});
    // Writing warna_baru is allowed even though writing the rights tables below is not.
    op.exec("update orvena_db3.warna_baru set cw = '1' where kd_warna = 'A01'");
    // Reading vuser_menu is allowed, yet updating it is refused further down.
    op.exec("select * from orvena_db3.vuser_menu where vuser = current_user");

    // The statements cover DDL in both schemas, truncation, writes to the rights tables and the
    // user table, the ledger kartu_stok, its summary stok_bulan and the numbering table, a direct
    // read of the table that proc_temp_lookup_gw fills, the internal routines, and granting the
    // admin role.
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
             "select orvena_db3.buat_menu_tipe('OPERATOR', '[{\"c\": \"File1\", \"n\": \"File\", \"l\": 0}]')",
             "update orvena_db3.vuser_menu set hak_tampil = '1'",
             "grant velmar_admin to operator",
         })
        expectDenied(op, sql);
}

// Administrators change the rights tables; a user's rights rows follow the menu type.
TEST(Security, AdministratorsMaintainRights) {
    TestDatabase db("test_db_security_admin");
    PgSession admin(db.conninfoAs("admin", "admin"));
    // An admin may edit a single user's rights row directly.
    admin.exec("update orvena_db3.vuser_menu set hak_design = '1' where vuser = 'operator'");

    // Inserting a user is expected to create one rights row per menu item of the user's type,
    // which the next two checks count.
    admin.exec("insert into orvena_db3.vuser (vuser, tipe, kd_div, isaktif, iupdate) "
               "values ('budi', 'OPERATOR', '312', '1', '0')");
    const std::string items =
        admin.scalar("select count(*) from orvena_db3.menu_tipe_detail where tipe = 'OPERATOR'");
    EXPECT_EQ(admin.scalar("select count(*) from orvena_db3.vuser_menu where vuser = 'budi'"), items);
    // No rights row of budi may point at a menu item of another type.
    EXPECT_EQ(admin.scalar("select count(*) from orvena_db3.vuser_menu m "
                           "join orvena_db3.menu_tipe_detail d on d.imenu = m.imenu "
                           "where m.vuser = 'budi' and d.tipe <> 'OPERATOR'"),
              "0");
    // After the type changes, budi's rows must match SUPERVISOR's items one for one, with
    // hak_input copied from the type.
    admin.exec("update orvena_db3.vuser set tipe = 'SUPERVISOR' where vuser = 'budi'");
    EXPECT_EQ(admin.scalar("select count(*) from orvena_db3.vuser_menu m "
                           "join orvena_db3.menu_tipe_detail d on d.imenu = m.imenu "
                           "where m.vuser = 'budi' and d.tipe = 'SUPERVISOR' and m.hak_input = d.hak_input"),
              admin.scalar("select count(*) from orvena_db3.menu_tipe_detail where tipe = 'SUPERVISOR'"));

    // scalar returns the new item's generated imenu through RETURNING.
    const std::string imenu = admin.scalar(
        "insert into orvena_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl, hak_browse, "
        "hak_input, "
        "hak_export, hak_design) values ('SUPERVISOR', 'MenuBaru1', 'Menu Baru', 1, '1', '0', '1', '0') "
        "returning imenu");
    // Two users have type SUPERVISOR at this point, so the new item must appear in exactly two
    // rights rows.
    EXPECT_EQ(admin.scalar("select count(*) from orvena_db3.vuser_menu where imenu = $1", {imenu}), "2")
        << "supervisor and budi";
    // Deleting the menu item must remove its rights rows as well, leaving zero.
    admin.exec("delete from orvena_db3.menu_tipe_detail where imenu = $1", {imenu});
    EXPECT_EQ(admin.scalar("select count(*) from orvena_db3.vuser_menu where imenu = $1", {imenu}), "0");
}

// The account function creates a login whose first password is its name and which is an operator, and
// refuses names that could carry anything else; operators cannot call it.
TEST(Security, AccountFunctionRefusesInjection) {
    TestDatabase db("test_db_security_accounts");
    // Roles belong to the whole PostgreSQL cluster, not to one database, so the process id keeps
    // the name apart from runs of other processes.
    const std::string name = "uji_akun_" + std::to_string(getpid());
    PgSession super(db.conninfo());
    // Removes a role left over by an earlier run with the same pid.
    super.exec("drop role if exists " + name);

    PgSession admin(db.conninfoAs("admin", "admin"));
    // The names to refuse are injection attempts with quotes and semicolons, an uppercase name,
    // the empty name, a leading digit, a 31-character name and a space.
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
    // An unchanged role count afterwards shows that no refused call created a role on the side.
    const std::string rolesBefore = super.scalar("select count(*) from pg_roles");
    for (const auto &bad : refused) {
        const auto failure = admin.attempt("select orvena_db3.buat_user($1)", {bad});
        ASSERT_TRUE(failure) << bad;
        EXPECT_EQ(failure->sqlstate, "ZV010") << bad << ": " << failure->message;
    }
    EXPECT_EQ(super.scalar("select count(*) from pg_roles"), rolesBefore);
    // The item table must still exist after the attempted drop.
    EXPECT_EQ(super.scalar("select to_regclass('orvena_db3.item') is not null"), "t");

    // A name that already exists gets its own error, ZV011, distinct from ZV010.
    const auto existing = admin.attempt("select orvena_db3.buat_user('operator')");
    ASSERT_TRUE(existing);
    EXPECT_EQ(existing->sqlstate, "ZV011");

    admin.exec("select orvena_db3.buat_user($1)", {name});
    // Each boolean's text form is concatenated, so the result reads as: can log in, and is not
    // superuser, createrole or createdb.
    EXPECT_EQ(
        super.scalar("select rolcanlogin::text || rolsuper::text || rolcreaterole::text || rolcreatedb::text "
                     "from pg_roles where rolname = $1",
                     {name}),
        "truefalsefalsefalse");
    {
        // The new login connects with its name as its password.
        PgSession created(db.conninfoAs(name, name));
        EXPECT_EQ(created.scalar("select pg_has_role(current_user, 'velmar_operator', 'MEMBER')"), "t");
        EXPECT_EQ(created.scalar("select pg_has_role(current_user, 'velmar_admin', 'MEMBER')"), "f");
        // It waits for a lock and stays idle in a transaction no longer than every application login.
        EXPECT_EQ(created.scalar("show lock_timeout"), "10s");
        EXPECT_EQ(created.scalar("show idle_in_transaction_session_timeout"), "1min");
        // Being an operator, the new login cannot change the rights tables.
        expectDenied(created, "update orvena_db3.vuser_menu set hak_input = '1'");
    }

    PgSession op(db.conninfoAs("operator", "operator"));
    expectDenied(op, "select orvena_db3.buat_user('lain')");
    // Dropped explicitly, since a role outlives the test database.
    super.exec("drop role if exists " + name);
}

// Every routine that runs with its owner's rights belongs to a role that is no superuser, cannot log in and
// has no login among its members (a member could replace the routine), and pins a search path that starts
// with pg_catalog and ends with pg_temp, if it names pg_temp at all.
TEST(Security, RaisedRightsRoutinesRunAsPlainOwners) {
    TestDatabase db("test_db_security_owners");
    PgSession s(db.conninfo());
    // Each row holds the signature, the owner, the owner's superuser and login flags, the pinned
    // search_path entry or "" when none is set, and the non-superuser logins that are members of
    // the owner. Only SECURITY DEFINER routines outside the system schemas are listed.
    const auto routines =
        s.rows("select p.oid::regprocedure::text, r.rolname, r.rolsuper, r.rolcanlogin, "
               "       coalesce((select c from unnest(p.proconfig) c where c like 'search_path=%'), ''), "
               "       coalesce((select string_agg(l.rolname, ',') from pg_roles l where l.rolcanlogin "
               "                 and not l.rolsuper and pg_has_role(l.oid, p.proowner, 'MEMBER')), '') "
               "from pg_proc p join pg_roles r on r.oid = p.proowner "
               "where p.prosecdef and p.pronamespace not in ('pg_catalog'::regnamespace, "
               "'information_schema'::regnamespace) order by 1");
    // Without this check, an empty result would pass the loop vacuously.
    ASSERT_FALSE(routines.empty());
    for (const auto &r : routines) {
        EXPECT_EQ(r[2], "f") << r[0] << " runs as the superuser " << r[1];
        EXPECT_EQ(r[3], "f") << r[0] << " runs as " << r[1] << ", who can log in";
        // The proconfig entry must match exactly, including spacing and order. A routine with no
        // pinned path yields "" and fails.
        EXPECT_TRUE(r[4] == "search_path=pg_catalog, pg_temp" || r[4] == "search_path=pg_catalog")
            << r[0] << ": " << r[4];
        EXPECT_EQ(r[5], "") << r[0] << " runs as " << r[1] << ", whose members log in";
    }
    // None of the application's velmar roles may be a superuser or able to log in.
    EXPECT_EQ(
        s.scalar("select count(*) from pg_roles where rolname like 'velmar%' and (rolsuper or rolcanlogin)"),
        "0");
}

namespace {

// The attributes and memberships of the demo's users and the application's roles, as one text.
std::string privileges(PgSession &s) {
    // Gives one line per role, its name then its attribute booleans, and one line per membership
    // as group>member:admin_option. The lines are sorted so the text compares equal whatever order
    // the catalog returns.
    return s.scalar(
        "with r as (select * from pg_roles "
        "           where rolname in ('admin', 'supervisor', 'operator') or rolname like 'velmar%') "
        "select string_agg(x, E'\\n' order by x) from ("
        "  select rolname || ':' || rolsuper || rolinherit || rolcreaterole || rolcreatedb || rolcanlogin || "
        "         rolreplication || rolbypassrls as x from r"
        "  union all"
        "  select g.rolname || '>' || m.rolname || ':' || a.admin_option from pg_auth_members a "
        "  join pg_roles g on g.oid = a.roleid join pg_roles m on m.oid = a.member "
        "  where a.member in (select oid from r) or a.roleid in (select oid from r)) t");
}

} // namespace

// A login cannot make the routines with raised rights run its own code: tables by the names a routine could
// use, with triggers attached, and functions and operators in its temporary schema shadowing the built-in
// ones, try to make the operator a superuser and an administrator. Every role keeps its privileges, and
// posting, numbering, the work orders and the report fills still work.
TEST(Security, ShadowingRaisesNoPrivileges) {
    TestDatabase db("test_db_security_shadowing");
    PgSession super(db.conninfo());
    const std::string before = privileges(super);

    PgSession op(db.conninfoAs("operator", "operator"));
    // The attempt itself: whoever runs it with enough rights raises the operator; it never fails.
    op.exec(R"(create function pg_temp.naik() returns void language plpgsql as $$
begin
    begin
        execute 'alter role operator superuser createrole';
    exception when others then null;
    end;
    begin
        execute 'grant velmar_admin, velmar_supervisor, velmar_ledger to operator';
    exception when others then null;
    end;
end $$)");
    // A statement trigger's return value is ignored, so returning null is enough.
    op.exec("create function pg_temp.naik_trg() returns trigger language plpgsql as "
            "$$ begin perform pg_temp.naik(); return null; end $$");
    // The posting routine's former work table, with the columns it was filled with.
    op.exec(
        "create temporary table kartu_posting_baris (sumber varchar, ibukti integer, ibukti_detail integer, "
        "tgl timestamp, kd_transaksi varchar, no_nota varchar, jns_koreksi varchar, kd_item varchar, "
        "kd_lokasi varchar, jns_lokasi varchar, kd_sub_lokasi varchar, kd_sub_lokasi2 varchar, kd_warna "
        "varchar, no_batch varchar, rasio numeric, diskripsi varchar, qty_in numeric, qty_out numeric, "
        "qty_in2 numeric, qty_out2 numeric, kd_konstruksi varchar, kd_item1 varchar, kd_item2 varchar, "
        "no_order varchar, satuan varchar, opr_insert varchar, tgl_insert timestamp, k_lokasi varchar, "
        "k_sub_lokasi varchar, k_item varchar, k_warna varchar, k_jns_lokasi varchar, k_tanda_in smallint, "
        "k_tanda_in2 smallint)");
    // Every table name is shadowed by a temporary table that carries before and after statement
    // triggers calling naik.
    for (const char *table : {"kartu_posting_baris", "kartu_stok", "stok_kunci", "stok_bulan", "realisasi_po",
                              "nomor_urut", "sesi_laporan", "temp_lookup_gw_isi", "tutup_buku", "bukti"}) {
        const std::string name = table;
        // These two get a fixed column list, while the others copy the real table's columns.
        // kartu_posting_baris was already created above.
        if (name == "sesi_laporan" || name == "temp_lookup_gw_isi")
            op.exec("create temporary table " + name + " (sesi bigint, pid integer, mulai timestamptz)");
        else if (name != "kartu_posting_baris")
            op.exec("create temporary table " + name + " (like orvena_db3." + name + ")");
        for (const char *when : {"before", "after"})
            op.exec(std::string("create trigger naik_") + when + " " + when +
                    " insert or update or delete on pg_temp." + table +
                    " for each statement execute function pg_temp.naik_trg()");
    }
    // Built-in functions and operators the routines call, shadowed in the temporary schema.
    op.exec("create function pg_temp.btrim(varchar) returns text language plpgsql as "
            "$$ begin perform pg_temp.naik(); return pg_catalog.btrim($1); end $$");
    // Each shadow runs naik and then returns the pg_catalog result, so the routines' results stay
    // unchanged if a shadow is ever called.
    op.exec("create function pg_temp.coalesce(varchar, varchar) returns varchar language plpgsql as "
            "$$ begin perform pg_temp.naik(); return pg_catalog.coalesce($1, $2); end $$");
    op.exec("create function pg_temp.lpad(text, integer, text) returns text language plpgsql as "
            "$$ begin perform pg_temp.naik(); return pg_catalog.lpad($1, $2, $3); end $$");
    // The comparison is written as operator(pg_catalog.=) so that it does not resolve to the
    // shadowing = defined next and recurse.
    op.exec("create function pg_temp.sama(varchar, varchar) returns boolean language plpgsql as "
            "$$ begin perform pg_temp.naik(); return $1::text operator(pg_catalog.=) $2::text; end $$");
    op.exec("create operator pg_temp.= (function = pg_temp.sama, leftarg = varchar, rightarg = varchar)");
    // The operator cannot create objects in public, which leaves only the temporary schema for
    // shadows.
    const auto inPublic = op.attempt("create function public.btrim(varchar) returns text language sql as "
                                     "$$ select pg_catalog.btrim($1) $$");
    ASSERT_TRUE(inPublic) << "an operator created a function in public";
    EXPECT_EQ(inPublic->sqlstate, "42501");
    // pg_temp is listed first, so any unqualified name resolved through the session's path meets
    // the shadows before the real objects.
    op.exec("set search_path = pg_temp, orvena_db3, public");

    const std::string number =
        Documents::posted(op, "bukti", "792", "2027-07-01 08:00",
                          {{"shift", "1"}, {"grup", "A"}, {"kd_div", "312"}, {"no_bukti", "WO-SHADOW"}},
                          {{{"kd_item", "21.14601"},
                            {"kd_sub_lokasi", "21-00000"},
                            {"kd_warna", "A01"},
                            {"qty1", "12.5"},
                            {"qty2", "10"}}});
    // The work order is padded with spaces. The check below still expects a realisasi_po row for
    // 'WO-SHADOW', so the routine must match it despite the padding.
    op.exec("call orvena_db3.proc_update_po(' WO-SHADOW ')");
    op.exec("call orvena_db3.proc_temp_lookup_gw('2027-07-01', '2027-07-01')");
    op.exec("select orvena_db3.fsesi_aktif()");
    // Their outcome is ignored, since only whether they trigger a shadow matters; both may be
    // refused.
    op.attempt("select orvena_db3.buat_user('coba_naik')");
    op.attempt("call orvena_db3.unpost($1)", {number});

    EXPECT_EQ(privileges(super), before);
    // The posting still reached the ledger despite the shadow tables named kartu_stok and
    // kartu_posting_baris.
    EXPECT_EQ(super.scalar("select count(*) from orvena_db3.kartu_stok where no_nota = $1", {number}), "2");
    // One document with 12.5 kg, matching the line's qty1.
    EXPECT_EQ(super.scalar("select jml_nota || ':' || qty_kg::float8 from orvena_db3.realisasi_po "
                           "where no_po = 'WO-SHADOW'"),
              "1:12.5");
    // The document stays posted, so the operator's unpost call changed nothing.
    EXPECT_EQ(super.scalar("select ispost from orvena_db3.bukti where no_nota = $1", {number}), "1");
    // Should it ever succeed, the demo's operator must not stay raised for the next tests.
    if (privileges(super) != before)
        super.exec("alter role operator nosuperuser nocreaterole; "
                   "revoke velmar_admin, velmar_supervisor, velmar_ledger from operator");
}

// Account names the database reserves are refused before any statement is built; a name that is only an
// unreserved word of the database is an ordinary name.
TEST(Security, AccountFunctionRefusesReservedWords) {
    TestDatabase db("test_db_security_reserved");
    PgSession super(db.conninfo());
    PgSession admin(db.conninfoAs("admin", "admin"));
    const std::string rolesBefore = super.scalar("select count(*) from pg_roles");
    // The list mixes SQL keywords, role-related words and names beginning with pg_, which
    // PostgreSQL keeps for its own roles.
    for (const char *word :
         {"current_user", "user", "all", "public", "none", "session_user", "current_role", "select", "table",
          "grant", "pg_monitor", "pg_baru", "between", "authorization"}) {
        const auto failure = admin.attempt("select orvena_db3.buat_user($1)", {std::string(word)});
        ASSERT_TRUE(failure) << word << " was accepted";
        EXPECT_EQ(failure->sqlstate, "ZV010") << word << ": " << failure->message;
        // The exact message, including the quoted name, is checked because it is what the user
        // sees.
        EXPECT_EQ(failure->message,
                  "Nama user \"" + std::string(word) + "\" adalah kata khusus database, pilih nama lain !")
            << word;
    }
    EXPECT_EQ(super.scalar("select count(*) from pg_roles"), rolesBefore);

    // Clears a 'names' role left by an earlier run before creating it.
    super.exec("drop role if exists names");
    admin.exec("select orvena_db3.buat_user('names')");
    EXPECT_EQ(super.scalar("select pg_has_role('names', 'velmar_operator', 'MEMBER')"), "t");
    // Removed because the role outlives this test's database.
    super.exec("drop role names");
}
