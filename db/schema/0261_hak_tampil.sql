-- The fifth right of a menu item, "Tampil": a menu entry the standard menu hides is shown to, and opened
-- by, a user only with it. Off unless an administrator sets it, per menu type and per user.
alter table orvena_db3.menu_tipe_detail add column if not exists hak_tampil varchar(1) not null default '0';
alter table orvena_db3.vuser_menu add column if not exists hak_tampil varchar(1) not null default '0';
