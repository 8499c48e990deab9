-- Menu rights the server enforces itself, for rows every user reads and only some may write. A user's
-- rights rows (vuser_menu) say per menu item whether the user may input and design; administrators (and the
-- installing superuser) may do everything.

-- True when the session's user has the right `p_hak` ('INPUT' or 'DESIGN') of the menu item `p_component`.
-- An entry the standard menu hides (menu_tersembunyi) grants its rights only with its "Tampil" right too:
-- a user it is not shown to cannot write through it what its screen writes.
create or replace function orvena_db3.fhak_menu(p_component varchar, p_hak varchar)
    returns boolean
    language sql
    stable
    set search_path = pg_catalog
as $$
    select pg_catalog.pg_has_role(current_user, 'velmar_admin', 'MEMBER')
        or exists (select 1
                   from orvena_db3.vuser_menu b
                   join orvena_db3.menu_tipe_detail a on a.imenu = b.imenu
                   where b.vuser = current_user::text
                     and a.nama_component = p_component
                     and case p_hak when 'INPUT' then b.hak_input when 'DESIGN' then b.hak_design end = '1'
                     and (b.hak_tampil = '1'
                          or not exists (select 1 from orvena_db3.menu_tersembunyi t
                                         where t.nama_component = p_component)))
$$;

-- True when the session's user may store the report layout `report_key` ("<screen>.<report>"): the design
-- right of the menu item the screen part names, or of a menu item that opens that screen
-- (layar_menu).
create or replace function orvena_db3.fhak_design_layout(report_key text)
    returns boolean
    language sql
    stable
    set search_path = pg_catalog
as $$
    select orvena_db3.fhak_menu(pg_catalog.split_part(report_key, '.', 1), 'DESIGN')
        or exists (select 1
                   from orvena_db3.layar_menu m
                   where m.layar = pg_catalog.split_part(report_key, '.', 1)
                     and orvena_db3.fhak_menu(m.nama_component, 'DESIGN'))
$$;

-- Refuses storing, replacing or removing a layout without the design right (SQLSTATE ZV061), and stamps a
-- stored layout with the session's user and the server's time, whatever the client sent.
create or replace function orvena_db3.report_layout_guard()
    returns trigger
    language plpgsql
    set search_path = pg_catalog
as $$
begin
    if (tg_op in ('UPDATE', 'DELETE') and not orvena_db3.fhak_design_layout(old.report_key))
       or (tg_op in ('INSERT', 'UPDATE') and not orvena_db3.fhak_design_layout(new.report_key)) then
        raise exception using errcode = 'ZV061',
            message = 'Maaf, anda tidak punya hak Design di layar ini, layout laporan tidak bisa disimpan !';
    end if;
    if tg_op = 'DELETE' then
        return old;
    end if;
    new.opr_update := current_user;
    new.tgl_update := localtimestamp(0);
    return new;
end
$$;

drop trigger if exists report_layout_guard on orvena_db3.report_layout;
create trigger report_layout_guard
    before insert or update or delete on orvena_db3.report_layout
    for each row execute function orvena_db3.report_layout_guard();

-- The banner row of the main window and the release date of the update check ("Info Aplikasi dan Banner"):
-- only the input right of that menu item changes them; the row records who changed it and when.
create or replace function orvena_db3.trg_myinfo_hak()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
begin
    if not orvena_db3.fhak_menu('InfoGlobal1', 'INPUT') then
        raise exception using
            errcode = '42501',
            message = 'Maaf, anda tidak berhak mengubah Info Aplikasi dan Banner !';
    end if;
    if tg_op = 'DELETE' then
        return old;
    end if;
    new.opr_insert := orvena_db3.fpengguna(new.opr_insert);
    new.tgl_insert := orvena_db3.fwaktu(new.tgl_insert);
    return new;
end
$$;

drop trigger if exists myinfo_hak on orvena_db3.myinfo;
create trigger myinfo_hak before insert or update or delete on orvena_db3.myinfo
    for each row execute function orvena_db3.trg_myinfo_hak();

-- Documents and master data: an application user writes the headers and lines of a transaction code, or the
-- rows of a master screen, only with the input right of a menu item that opens that screen (layar_menu: the
-- transaction code, or the master screen's form name); the routines' own roles (posting, unposting) and
-- administrators pass.
create or replace function orvena_db3.fhak_input_layar(p_layar varchar)
    returns boolean
    language plpgsql
    stable
    set search_path = pg_catalog
as $$
begin
    -- The routines' owner roles are no application users; they read no rights.
    if p_layar is null or not pg_catalog.pg_has_role(current_user, 'velmar_operator', 'MEMBER') then
        return true;
    end if;
    return pg_catalog.pg_has_role(current_user, 'velmar_admin', 'MEMBER')
        or exists (select 1
                   from orvena_db3.layar_menu m
                   where m.layar = p_layar
                     and orvena_db3.fhak_menu(m.nama_component, 'INPUT'));
end
$$;

-- Refuses (42501) without the input right of the screen `p_layar`, named `p_nama` in the message.
create or replace function orvena_db3.tolak_tanpa_hak_input(p_layar varchar, p_nama varchar)
    returns void
    language plpgsql
    stable
    set search_path = pg_catalog
as $$
begin
    if not orvena_db3.fhak_input_layar(p_layar) then
        raise exception using
            errcode = '42501',
            message = pg_catalog.format('Maaf, anda tidak punya hak input di %s !', p_nama);
    end if;
end
$$;

-- A dyeing order (a 687 warehouse header stored as an order) is changed, posted, deleted and given lines only
-- with the input right of "Order Celup" (a hidden entry: with its "Tampil" right too); the 687 issue's own
-- entry is not enough. Storing an order is checked where it is stored (bukti4_keluar).
create or replace function orvena_db3.tolak_order_tanpa_hak(p_ibukti integer)
    returns void
    language plpgsql
    stable
    set search_path = pg_catalog
as $$
begin
    -- The routines' owner roles read no rights (nor may they call the rights functions).
    if not pg_catalog.pg_has_role(current_user, 'velmar_operator', 'MEMBER') then
        return;
    end if;
    if exists (select 1 from orvena_db3.bukti4 h where h.ibukti = p_ibukti and h.order_celup)
       and not orvena_db3.fhak_menu('OrderCelup1', 'INPUT') then
        raise exception using errcode = '42501', message = 'Maaf, anda tidak punya hak input di Order Celup !';
    end if;
end
$$;

create or replace function orvena_db3.trg_dokumen_hak()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
begin
    if tg_op in ('UPDATE', 'DELETE') then
        perform orvena_db3.tolak_tanpa_hak_input(old.kd_transaksi, 'transaksi ' || old.kd_transaksi);
        if tg_table_name = 'bukti4' then
            perform orvena_db3.tolak_order_tanpa_hak(old.ibukti);
        end if;
    end if;
    if tg_op in ('INSERT', 'UPDATE') then
        if tg_op = 'INSERT' or new.kd_transaksi is distinct from old.kd_transaksi then
            perform orvena_db3.tolak_tanpa_hak_input(new.kd_transaksi, 'transaksi ' || new.kd_transaksi);
        end if;
        return new;
    end if;
    return old;
end
$$;

-- A line is checked by its header's code; a line going with its deleted header was checked with it.
do $do$
declare
    f record;
begin
    for f in select * from (values ('bukti', 'bukti_detail'), ('bukti_mkl', 'bukti_detail_mkl'),
                                   ('bukti4', 'bukti_detail4'), ('bukti2', 'bukti_detail2'),
                                   ('bukti_2017', 'bukti_detail_2017')) as v(kepala, baris)
    loop
        execute format('drop trigger if exists %1$s_hak on orvena_db3.%1$I', f.kepala);
        execute format('create trigger %1$s_hak before insert or update or delete on orvena_db3.%1$I '
                       'for each row execute function orvena_db3.trg_dokumen_hak()', f.kepala);
        execute format($f$
create or replace function orvena_db3.trg_%2$s_hak()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $b$
begin
    if tg_op in ('UPDATE', 'DELETE') then
        perform orvena_db3.tolak_tanpa_hak_input(v.kd, 'transaksi ' || v.kd)
        from (select h.kd_transaksi as kd from orvena_db3.%1$I h where h.ibukti = old.ibukti) v;
        %3$s
    end if;
    if tg_op = 'INSERT' or (tg_op = 'UPDATE' and new.ibukti is distinct from old.ibukti) then
        perform orvena_db3.tolak_tanpa_hak_input(v.kd, 'transaksi ' || v.kd)
        from (select h.kd_transaksi as kd from orvena_db3.%1$I h where h.ibukti = new.ibukti) v;
        %4$s
    end if;
    return case when tg_op = 'DELETE' then old else new end;
end
$b$$f$, f.kepala, f.baris,
                       case when f.kepala = 'bukti4' then 'perform orvena_db3.tolak_order_tanpa_hak(old.ibukti);' else '' end,
                       case when f.kepala = 'bukti4' then 'perform orvena_db3.tolak_order_tanpa_hak(new.ibukti);' else '' end);
        execute format('drop trigger if exists %1$s_hak on orvena_db3.%1$I', f.baris);
        execute format('create trigger %1$s_hak before insert or update or delete on orvena_db3.%1$I '
                       'for each row execute function orvena_db3.trg_%1$s_hak()', f.baris);
    end loop;
end
$do$;

-- Master rows, by the screen that keeps them (the trigger's argument) and its caption in the message.
create or replace function orvena_db3.trg_master_hak()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
begin
    perform orvena_db3.tolak_tanpa_hak_input(tg_argv[0], 'master ' || tg_argv[1]);
    return case when tg_op = 'DELETE' then old else new end;
end
$$;

do $do$
declare
    t record;
begin
    for t in select * from (values
        ('item', 'OrganisasiItemFrm', 'Item'), ('item_detail', 'OrganisasiItemFrm', 'Item'),
        ('kelompok', 'OrganisasiItemFrm', 'Item'), ('sub_kelompok', 'OrganisasiItemFrm', 'Item'),
        ('merk', 'OrganisasiItemFrm', 'Item'), ('satuan', 'OrganisasiItemFrm', 'Item'),
        ('konversi_kel_benang', 'OrganisasiItemFrm', 'Item'),
        ('sub_lokasi', 'OrganisasiLokasiFrm', 'Lokasi'), ('lokasi_proses', 'OrganisasiLokasiFrm', 'Lokasi'),
        ('divisi', 'OrganisasiFrm', 'Divisi'), ('transaksi', 'JenisTransaksiFrm', 'Jenis Transaksi'),
        ('rekanan', 'RekananFrm', 'Rekanan'), ('warna_baru', 'DaftarWarnaFrm', 'Warna')) as v(tabel, layar, nama)
    loop
        execute format('drop trigger if exists %1$s_hak on orvena_db3.%1$I', t.tabel);
        execute format('create trigger %1$s_hak before insert or update or delete on orvena_db3.%1$I '
                       'for each row execute function orvena_db3.trg_master_hak(%2$L, %3$L)',
                       t.tabel, t.layar, t.nama);
    end loop;
end
$do$;

grant execute on function orvena_db3.fhak_menu(varchar, varchar), orvena_db3.fhak_design_layout(text),
    orvena_db3.fhak_input_layar(varchar), orvena_db3.tolak_tanpa_hak_input(varchar, varchar),
    orvena_db3.tolak_order_tanpa_hak(integer) to velmar_operator;
-- Posting and unposting write the headers' posted flag as the ledger's owner.
grant execute on function orvena_db3.fhak_input_layar(varchar), orvena_db3.tolak_tanpa_hak_input(varchar, varchar)
    to velmar_ledger;
-- The routines' owners that write warehouse headers and lines pass the dyeing orders' check.
grant execute on function orvena_db3.tolak_order_tanpa_hak(integer) to velmar_ledger, velmar_nomor, velmar_terima;
