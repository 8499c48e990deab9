-- The receipts' fetch and posting look for the warehouse documents carrying a source number as their
-- reference, blanks trimmed.
create index if not exists bukti4_no_bukti_trim on orvena_db3.bukti4 (btrim(no_bukti));
