-- Receipts into the coloured-yarn warehouse that take their lines from a source document: the dried-yarn
-- hand-over 796 (receipt 881) or a cone-winding document 861 of the cone-winding department (receipt 886).
-- Each source number is taken by one receipt at most; the row goes with its receipt, so deleting an unposted
-- receipt frees the number. The unique key decides between two receipts fetching the same number at once.

set client_min_messages = warning;

create table if not exists orvena_db3.bukti4_ambil (
    ibukti  integer primary key references orvena_db3.bukti4 on delete cascade,
    sumber  varchar(3) not null,  -- the source's transaction code: '796' or '861'
    no_nota varchar(30) not null, -- the source document's number
    constraint bukti4_ambil_sumber_key unique (sumber, no_nota)
);
comment on table orvena_db3.bukti4_ambil is
    'The source document each fetching warehouse receipt took its lines from; one receipt per source number.';

-- The cone-winding department's documents belong to its own application; the installer creates
-- orvena_db4.kelos and kelos_detail with the masters where that application has not, and this application's
-- users only read them. The receipt 886 looks them up by number.
create index if not exists kelos_no_nota on orvena_db4.kelos (no_nota);
revoke insert, update, delete, truncate on orvena_db4.kelos, orvena_db4.kelos_detail
    from velmar_operator, velmar_supervisor, velmar_admin;

grant select, insert, delete on orvena_db3.bukti4_ambil to velmar_operator;
