-- Report layouts changed in the report designer, kept for every user. A screen looks up its layout by key
-- ("792.browse", "792.document") and prints its own original when there is no row; resetting a layout to
-- the original removes its row.
create table if not exists orvena_db3.report_layout (
    report_key varchar(100) primary key,
    layout jsonb not null,
    opr_update varchar(30) not null default current_user,
    tgl_update timestamp(0) not null default localtimestamp(0)
);

grant select, insert, update, delete on orvena_db3.report_layout to velmar_operator;
