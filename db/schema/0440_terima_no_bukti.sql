-- The reference (NO_BUKTI) of a fetching warehouse receipt (881, 886) names the source document its lines
-- came from. Once the receipt holds lines or the claim of a source, its reference changes only through the
-- fetch (orvena_db3.fambil_terima, which runs as velmar_terima and moves reference, lines and claim
-- together): any other change is refused (ZV123), so a receipt never keeps one source's lines under another
-- source's number. A receipt without lines and claim takes any reference; blanks around it do not count.
-- A superuser's session (installation, transfer of older data) is not checked.
set client_min_messages = warning;

create or replace function orvena_db3.trg_bukti4_no_bukti()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
begin
    if btrim(coalesce(new.no_bukti, '')) = btrim(coalesce(old.no_bukti, ''))
       or current_user = 'velmar_terima'
       or exists (select 1 from pg_roles r where r.rolname = current_user and r.rolsuper) then
        return new;
    end if;
    if exists (select 1 from orvena_db3.bukti4_ambil a where a.ibukti = old.ibukti)
       or exists (select 1 from orvena_db3.bukti_detail4 d where d.ibukti = old.ibukti) then
        raise exception using errcode = 'ZV123',
            message = 'Maaf, No. Bukti hanya bisa diganti lewat Ambil Data ! (No. Bukti '
                      || coalesce(nullif(btrim(old.no_bukti), ''), '-') || ', diketik '
                      || coalesce(nullif(btrim(new.no_bukti), ''), '-') || ')';
    end if;
    return new;
end
$$;

drop trigger if exists bukti4_no_bukti on orvena_db3.bukti4;
create trigger bukti4_no_bukti before update of no_bukti on orvena_db3.bukti4
    for each row when (old.kd_transaksi in ('881', '886'))
    execute function orvena_db3.trg_bukti4_no_bukti();
