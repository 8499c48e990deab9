-- A colour's approval (ISFIXED) and its CW mark are ticks: "1" or "0". A colour with any other value would
-- vanish from every document's colour list, which offers approved colours only ('1'); the database keeps
-- such values out whatever writes the row. Older rows with other values are read as not ticked.
set client_min_messages = warning;

update orvena_db3.warna_baru set isfixed = '0' where isfixed is distinct from '1';
update orvena_db3.warna_baru set cw = '0' where cw is not null and cw <> '1';

alter table orvena_db3.warna_baru drop constraint if exists warna_baru_isfixed_check;
alter table orvena_db3.warna_baru add constraint warna_baru_isfixed_check check (isfixed in ('0', '1'));
alter table orvena_db3.warna_baru drop constraint if exists warna_baru_cw_check;
alter table orvena_db3.warna_baru add constraint warna_baru_cw_check check (cw in ('0', '1'));
