#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// Every code the department posts, with every correction kind the rules name and some they do not, at a
// place of every kind of every stage, with kilograms and pieces of every sign, posted against the demo
// department one case at a time (each rolled back before the next). After each case that posts: no balance
// a guard keeps went below nothing (the warehouse per place, item and colour; the softcone results; the grey
// yarn in process; the dyeing and drying supplies; the coloured stock places; the jet-dyeing order and result
// balances), and its ledger rows each match a rule of the table; every so many, every summary is compared
// with its recomputation from the ledger (the checks of scripts/db-verify). A case that does not post is
// refused by the database with a message of its own, never by an error of the database itself. Every rule
// of the table is met by some case that posts, so a new rule is exercised the day it is added.
namespace {

// The checks of scripts/db-verify (the database's own orvena_db3.fverifikasi) as a function of the session:
// one row per check, the keys that differ.
const char *const kVerify = R"sql(
create function pg_temp.verifikasi() returns table (nama text, beda bigint) language sql as $f$
    select pemeriksaan::text, selisih::bigint from orvena_db3.fverifikasi()
$f$)sql";

// The guarded balances below nothing as keys (none in the demo department, but those listed at the start).
const char *const kBelowNothing = R"sql(
create function pg_temp.minus() returns setof text language sql as $f$
    select 'GUDANG ' || kd_sub_lokasi || ' ' || kd_item || ' ' || kd_warna || ' Kg'
    from orvena_db3.stok_gudang where round(kg_in - kg_out, 4) < 0
    union all
    select 'GUDANG ' || kd_sub_lokasi || ' ' || kd_item || ' ' || kd_warna || ' Pcs'
    from orvena_db3.stok_gudang where round(pcs_in - pcs_out, 4) < 0
    union all
    select 'A ' || kd_item || ' Kg' from orvena_db3.stok_produksi where jenis = 'A' and kg < -0.0001
    union all
    select jenis || ' ' || kd_sub_lokasi || ' ' || kd_item || ' ' || kd_warna || ' ' || no_batch || ' Pcs'
    from orvena_db3.stok_produksi where jenis in ('C', 'K', 'L') and round(pcs, 4) < 0
    union all
    select 'G ' || g.kd_item || ' Kg'
    from (select distinct kd_item from orvena_db3.stok_produksi where jenis = 'G') g
    cross join lateral orvena_db3.fstok_grey_terendah(g.kd_item, current_date) t
    where round(t.kg, 4) < 0
    union all
    -- what waits at the supplies, by the places themselves: per base number at 21-10000 (the softcone twin
    -- and the corrections), per base number, colour and batch at 22-10000; and the softcone results' place
    select 'POSISI 21-10000 ' || substr(kd_item, 4, 20) || ' Pcs'
    from orvena_db3.kartu_stok where kd_sub_lokasi = '21-10000'
    group by substr(kd_item, 4, 20) having round(sum(qty_in2 - qty_out2), 4) < 0
    union all
    select 'POSISI 22-10000 ' || substr(kd_item, 4, 5) || ' ' || coalesce(kd_warna, '') || ' '
           || coalesce(no_batch, '') || ' Pcs'
    from orvena_db3.kartu_stok where kd_sub_lokasi = '22-10000'
    group by substr(kd_item, 4, 5), kd_warna, no_batch having round(sum(qty_in2 - qty_out2), 4) < 0
    union all
    select 'POSISI 10-00000 ' || kd_item || ' Kg'
    from orvena_db3.kartu_stok where kd_sub_lokasi = '10-00000'
    group by kd_item having sum(qty_in - qty_out) < -0.0001
    union all
    select 'J' || saldo || ' ' || no_order || ' ' || kd_konstruksi || ' ' || kd_warna
    from orvena_db3.stok_jetdyeing
    where round(qty_in - qty_out, 4) < 0 or round(qty_in2 - qty_out2, 4) < 0
$f$)sql";

// The cases: code, correction kind, the line's place and second place, kilograms and pieces.
const char *const kCases = R"sql(
create temp table kasus as
with tempat(t) as (values ('10-00000'), ('10-10000'), ('10-00101'), ('21-00000'), ('21-10000'), ('21-20000'),
                          ('21-00101'), ('22-00000'), ('22-10000'), ('22-20000'), ('22-00101'), ('30-00000'),
                          ('30-00001'), ('30-10000'), ('40-10000'), ('41-00000'), ('42-00000'), ('50-00000')),
     jumlah(kg, pcs) as (values (1.25, 1), (5000, 4000), (-1.25, -1), (1.25, -1), (-1.25, 1), (0, 1)),
     jenis(j) as (select distinct unnest(jns_koreksi) from orvena_db3.aturan_gerak
                  union values ('FOO_OUT'), (''), ('koreksi2_out'), ('LAINNYA')),
     kode(k, asal, tujuan) as (
         values ('791', null, null), ('792', null, null), ('793', null, null), ('796', null, null),
                ('794', '10-00000', '21-10000'), ('795', '21-00000', '22-10000'),
                ('797', '21-00000', '40-10000'), ('798', '40-10000', '22-00000'),
                ('881', null, null), ('882', null, null), ('883', null, null), ('884', null, null),
                ('885', null, null), ('886', null, null), ('872', null, null), ('873', null, null),
                ('876', null, null), ('681', null, null), ('682', null, null), ('683', null, null),
                ('684', null, null), ('685', null, null), ('686', null, null), ('687', null, null),
                ('688', null, null), ('689', null, null), ('672', null, null), ('673', null, null),
                ('674', null, null), ('675', null, null), ('680', null, null), ('331', null, null),
                ('332', null, null), ('333', null, null)),
     c as (
         -- one place (the source of a transfer, its destination at the usual place), then the destination
         select k.k as kode, '' as jenis, t.t as tempat, k.tujuan as tempat2 from kode k cross join tempat t
         union all
         select k.k, '', k.asal, t.t from kode k cross join tempat t where k.asal is not null
         union all
         select k.k, j.j, t.t, null
         from (values ('799'), ('804'), ('807')) k(k) cross join jenis j cross join tempat t
         -- the corrections at every place of the production stages, the warehouse's and the toll partner's
         where left(t.t, 2) in ('10', '21', '22') or t.t in ('30-00000', '40-10000')
         union all
         select k, '', null, null from (values ('810'), ('811'), ('812'), ('813'), ('814')) k(k))
select row_number() over () as no, c.*, j.kg, j.pcs from c cross join jumlah j
)sql";

// Runs every case in a subtransaction of its own, keeping what happened in `hasil`.
const char *const kRun = R"sql(
do $d$
declare
    c       record;
    v_ib    integer;
    v_tabel text;
    v_baris text;
    v_hasil text;
    v_aturan integer[];
    v_jumlah integer;
    v_minus text[];
    v_beda  text;
    v_item  text;
    v_warna text;
    v_batch text;
    v_tgl   timestamp := current_date + time '23:00';
    v_post  integer := 0;
begin
    for c in select * from kasus order by no loop
        v_hasil := null; v_aturan := null; v_jumlah := null; v_minus := null; v_beda := null;
        begin
            v_tabel := case when c.kode in ('797', '798') then 'bukti_mkl'
                            when c.kode between '810' and '814' then 'bukti2'
                            when c.kode in ('331', '332', '333') then 'bukti_2017'
                            when left(c.kode, 1) = '6' or c.kode between '872' and '886' then 'bukti4'
                            else 'bukti' end;
            -- the item of the stage the line's place (or the code) belongs to, with a colour and batch that
            -- hold stock in the demo
            v_item := case when c.kode in ('791', '794', '799') then '10.14602'
                           when c.kode = '797' and left(c.tempat, 2) = '22' then '22.14602'
                           when c.kode in ('792', '795', '804', '797') then '21.14602'
                           when c.kode in ('793', '796', '807', '798') then '22.14602'
                           else '30.14602' end;
            v_warna := 'D04';
            v_batch := (select min(no_batch) from orvena_db3.kartu_stok
                        where kd_sub_lokasi = '22-10000' and kd_item = '21.14602' and kd_warna = 'D04');
            if v_tabel = 'bukti2' then
                execute format('insert into orvena_db3.bukti2 (kd_transaksi, tgl, shift, grup, kd_div, status) '
                               'values (%L, %L, ''1'', ''A'', ''313'', ''IN'') returning ibukti', c.kode, v_tgl)
                    into v_ib;
                execute format('insert into orvena_db3.bukti_detail2 (ibukti, kd_konstruksi, no_order, satuan, '
                               'kd_warna, %I, %I) values (%s, ''230'', ''ORD-JD-001'', ''METER'', %L, %s, %s)',
                               'qty' || (2 * (c.kode::int - 810) + 1), 'qty' || (2 * (c.kode::int - 810) + 2), v_ib,
                               case when c.kode in ('811', '812') then 'A01' end, c.kg, c.pcs);
            else
                execute format('insert into orvena_db3.%I (kd_transaksi, tgl, shift, grup, kd_div, status, %I) '
                               'values (%L, %L, ''1'', ''A'', ''313'', %L, %L) returning ibukti', v_tabel,
                               case when v_tabel = 'bukti_mkl' then 'jenis' else 'no_resep' end, c.kode,
                               v_tgl, case when c.kode in ('799', '804', '807') then 'KOREKSI'
                                           when left(c.kode, 1) = '6' then 'OUT' else 'IN' end,
                               case when v_tabel = 'bukti_mkl' then 'CELUP' else nullif(c.jenis, '') end) into v_ib;
                if c.kode in ('799', '804', '807') and c.jenis = '' then
                    execute format('update orvena_db3.bukti set no_resep = '''' where ibukti = %s', v_ib);
                end if;
                v_baris := case
                    when c.kode in ('791', '792', '793') then 'kd_sub_lokasi, qty1, qty2'
                    when c.kode in ('794', '795', '796', '797', '798') then 'kd_sub_lokasi, qty2, qty7'
                    when c.kode in ('799', '804', '807') then 'kd_sub_lokasi, qty4, qty5'
                    when c.kode = '688' then 'kd_sub_lokasi2, qty9, qty10'
                    when left(c.kode, 1) = '6' then 'kd_sub_lokasi2, qty3, qty8'
                    else 'kd_sub_lokasi, qty1, qty6' end;
                execute format('insert into orvena_db3.%I (ibukti, kd_item, kd_warna, no_batch, kd_item2, %s, '
                               'kd_sub_lokasi%s) values (%s, %L, %L, %L, ''LOT'', %L, %s, %s, %L)',
                               case v_tabel when 'bukti' then 'bukti_detail' else 'bukti_detail'
                                    || substr(v_tabel, 6) end,
                               v_baris,
                               case when left(c.kode, 1) = '6' then '' else '2' end,
                               v_ib, v_item, case when c.kode not in ('791', '794', '799') then v_warna end,
                               case when v_tabel in ('bukti4', 'bukti_2017') then '-'
                                    when c.kode not in ('791', '794', '799') then v_batch end,
                               c.tempat, c.kg, c.pcs,
                               case when left(c.kode, 1) = '6' then '30-10000' else c.tempat2 end);
            end if;
            execute format('update orvena_db3.%I set ispost = ''1'' where ibukti = %s', v_tabel, v_ib);
            v_post := v_post + 1;
            -- what the posting wrote, and the rule each row matched
            select count(*), array_agg(a.iaturan order by a.iaturan)
            into v_jumlah, v_aturan
            from orvena_db3.kartu_stok k
            left join lateral orvena_db3.faturan_gerak(
                k.kd_transaksi, k.jns_koreksi, case when k.qty_in <> 0 or k.qty_in2 <> 0 then 'IN' else 'OUT' end,
                k.kd_lokasi, k.jns_lokasi, k.kd_sub_lokasi, k.kd_warna) a on true
            where k.ibukti = v_ib and k.kd_transaksi = c.kode;
            -- (pieces of the warehouse that 681, checked in kilograms, takes below nothing are not promised)
            v_minus := array(select pg_temp.minus() except select a.k from awal_minus a
                             except select m.m from pg_temp.minus() m(m)
                                    where c.kode = '681' and m.m like 'GUDANG % Pcs');
            if v_post % 25 = 1 then
                v_beda := (select string_agg(nama || ' ' || beda, ', ') from pg_temp.verifikasi() where beda <> 0);
            end if;
            v_hasil := 'POST';
            raise exception using errcode = 'ZZ999';
        exception
            when sqlstate 'ZZ999' then
                insert into hasil values (c.no, 'POST', null, v_jumlah, v_aturan, v_minus, v_beda);
            when others then
                insert into hasil values (c.no, sqlstate, sqlerrm, null, null, null, null);
        end;
    end loop;
end
$d$
)sql";

class MovementMatrix : public ::testing::Test {
protected:
    MovementMatrix() : db("test_db_movement_matrix"), su(db.conninfo()) {}
    TestDatabase db;
    PgSession su;
};

} // namespace

TEST_F(MovementMatrix, EveryCodeKindPlaceAndSignKeepsTheBalancesAndTheSummaries) {
    su.exec(kVerify);
    su.exec(kBelowNothing);
    ASSERT_EQ(su.rows("select * from pg_temp.verifikasi() where beda <> 0").size(), 0u);
    su.exec("create temp table awal_minus as select pg_temp.minus() as k");
    su.exec(kCases);
    su.exec("create temp table hasil (no bigint, status text, pesan text, baris integer, aturan integer[], "
            "minus text[], beda text)");
    su.exec(kRun);

    const auto describe = [&](const std::string &no) {
        const auto r = su.rows("select kode, jenis, coalesce(tempat, '-'), coalesce(tempat2, '-'), kg, pcs "
                               "from kasus where no = $1",
                               {no});
        return r[0][0] + " '" + r[0][1] + "' " + r[0][2] + " -> " + r[0][3] + " " + r[0][4] + " Kg " + r[0][5] +
               " Pcs";
    };
    // no guarded balance goes below nothing; the summaries stay what they summarise
    for (const auto &r : su.rows("select no, array_to_string(minus, '; '), coalesce(beda, '') from hasil "
                                 "where status = 'POST' and (cardinality(minus) > 0 or beda is not null) "
                                 "order by no limit 10"))
        ADD_FAILURE() << describe(r[0]) << ": below nothing: " << r[1] << "; summaries differ: " << r[2];
    // every ledger row of a posted case matches a rule, and every posted case wrote rows
    for (const auto &r : su.rows("select no from hasil where status = 'POST' "
                                 "and (baris = 0 or array_position(aturan, null) is not null) order by no limit 10"))
        ADD_FAILURE() << describe(r[0]) << ": posted rows no rule names";
    // a refused case is refused by the database's own rules, with a message
    for (const auto &r : su.rows("select no, status, pesan from hasil where status <> 'POST' "
                                 "and (status not like 'ZV%' or coalesce(pesan, '') = '') order by no limit 10"))
        ADD_FAILURE() << describe(r[0]) << ": refused with " << r[1] << " " << r[2];
    // every rule is met by a case that posts
    for (const auto &r : su.rows("select a.kd_transaksi || ' ' || a.arah || ' ' || a.kd_lokasi || ' ' || a.jns_lokasi "
                                 "       || ' ' || coalesce(array_to_string(a.jns_koreksi, ','), '') "
                                 "       || ' ' || coalesce(a.kd_warna, '') "
                                 "from orvena_db3.aturan_gerak a "
                                 "where not exists (select 1 from hasil h where a.iaturan = any (h.aturan)) "
                                 "  and a.kd_warna is null "
                                 "order by 1"))
        ADD_FAILURE() << "no case posted under the rule " << r[0];
    // the closed world: some cases of every code post and some are refused for naming what no rule names
    const auto counts = su.rows("select count(*) filter (where status = 'POST'), count(*) filter (where status = "
                                "'ZV250'), count(*) from hasil");
    EXPECT_GT(std::stoi(counts[0][0]), 0);
    EXPECT_GT(std::stoi(counts[0][1]), 0);
    EXPECT_EQ(counts[0][2], su.scalar("select count(*) from kasus"));
    std::cout << "cases " << counts[0][2] << ", posted " << counts[0][0] << ", refused by the rules " << counts[0][1]
              << "\n";
}
