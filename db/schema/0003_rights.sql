-- Users, menu types and per-user menu rights, and the group roles of the database accounts:
--   velmar_operator  every application user (granted by the account function);
--   velmar_admin     administrators: may change the rights tables and create accounts;
--   velmar_ledger    owns the unposting routine; only statements run as this role may return a posted
--                    document to unposted (no one logs in as it).
set client_min_messages = warning;

do $$
begin
    if not exists (select 1 from pg_roles where rolname = 'velmar_admin') then
        create role velmar_admin nologin;
    end if;
    if not exists (select 1 from pg_roles where rolname = 'velmar_ledger') then
        create role velmar_ledger nologin;
    end if;
end
$$;
grant velmar_operator to velmar_admin;

create sequence if not exists orvena_db3.no_register;

create table if not exists orvena_db3.menu_tipe (
    tipe       varchar(16) primary key,
    keterangan varchar(255)
);

create table if not exists orvena_db3.menu_tipe_detail (
    imenu          integer primary key,
    tipe           varchar(16) references orvena_db3.menu_tipe on update cascade on delete cascade,
    nama_component varchar(50),
    nama_menu      varchar(50),
    lvl            integer,
    hak_browse     varchar(1),
    hak_input      varchar(1),
    hak_export     varchar(1),
    hak_design     varchar(1)
);
create index if not exists menu_tipe_detail_tipe on orvena_db3.menu_tipe_detail (tipe, imenu);

create table if not exists orvena_db3.vuser (
    vuser   varchar(30) primary key,
    tipe    varchar(16),
    kd_div  varchar(5),
    isaktif varchar(1),
    iupdate varchar(1) not null default '0'
);

create table if not exists orvena_db3.vuser_menu (
    ivuser_menu integer primary key,
    vuser       varchar(30) references orvena_db3.vuser on update cascade on delete cascade,
    imenu       integer not null references orvena_db3.menu_tipe_detail on delete cascade,
    hak_browse  varchar(1),
    hak_input   varchar(1),
    hak_export  varchar(1),
    hak_design  varchar(1),
    unique (vuser, imenu)
);
create index if not exists vuser_menu_imenu on orvena_db3.vuser_menu (imenu);
